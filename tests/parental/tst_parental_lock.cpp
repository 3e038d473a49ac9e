/*
 * Checks ParentalLock on its own: which PINs it takes, what it stores, which categories it counts
 * as locked, how long an unlock lasts and how wrong guesses slow the next one. Each test talks to
 * one lock over a real Preferences file in a temporary directory, and the lock reads its time from
 * a clock the test moves by hand, so hours pass without waiting. A simulated restart flushes the
 * store and rebuilds both objects from the file, which separates what must persist (hash,
 * failures, hand locks) from what must not (the unlock).
 */
#include "services/accounts/personal_library.h"
#include "services/parental/parental_lock.h"
#include "services/settings/preferences.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Few rounds keep the tests quick; the hash is the same function at any count.
constexpr int kTestIterations = 8;
const QString kPin = QStringLiteral("4821");

// With adult left false, the category can still be locked by its name or by hand, so plain rows
// need a neutral name.
Category category(const QString& id, const QString& name, bool adult = false) {
    return Category{id, name, adult};
}

} // namespace

// The store, the lock and the clock are shared by all tests and renewed by init() before each test
// and each data row, so no failure count or stored PIN leaks from one to the next. _lock is
// declared after _prefs and so destroyed first, as it holds a raw pointer to the store.
class TestParentalLock : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;
    // The lock's only source of time here. It outlives _restart(), so time goes on across a
    // restart unless a test moves it.
    QDateTime _now;
    std::unique_ptr<Preferences> _prefs;
    std::unique_ptr<ParentalLock> _lock;

    QString _path() const { return _dir.filePath("ombrix.ini"); }
    // As after a restart of the program: the store read again from its file.
    void _restart() {
        // Flushed first, because the new Preferences sees only what has reached the file. On the
        // call from init() there is no store yet and nothing to flush.
        if (_prefs)
            QVERIFY(_prefs->flush());
        // The old lock goes before the store it points to is replaced.
        _lock.reset();
        _prefs = std::make_unique<Preferences>(_path());
        // The lambda reads _now at each call, so a later change to _now reaches the lock without
        // building it again.
        _lock = std::make_unique<ParentalLock>(_prefs.get(), [this] { return _now; });
        _lock->setIterations(kTestIterations);
    }
    // Each round must really be checked as a guess: a call made during a wait would return Waiting
    // and fail here. From a count of zero, that allows at most three rounds without moving the
    // clock.
    void _wrong(int times) {
        for (int i = 0; i < times; ++i)
            QCOMPARE(_lock->verify("0000").outcome, PinCheck::Wrong);
    }

private slots:
    void init() {
        // Both are dropped before the file is removed. Otherwise _restart() would flush the old
        // store and bring the previous test's PIN back.
        _lock.reset();
        _prefs.reset();
        QFile::remove(_path());
        _now = QDateTime(QDate(2026, 3, 1), QTime(20, 0), Qt::UTC);
        _restart();
    }

    // The last two rows are digits to Unicode but not ASCII, so a check built on QChar::isDigit()
    // would wrongly let them through.
    void onlyFourAsciiDigits_data() {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("four digits") << "4821" << true;
        QTest::newRow("zeros") << "0000" << true;
        QTest::newRow("three") << "482" << false;
        QTest::newRow("five") << "48210" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letter") << "48a1" << false;
        QTest::newRow("space") << "482 " << false;
        QTest::newRow("sign") << "-482" << false;
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("٤٨٢١") << false;
        QTest::newRow("full-width digits") << QStringLiteral("４８２１") << false;
    }
    void onlyFourAsciiDigits() {
        QFETCH(QString, pin);
        QFETCH(bool, accepted);
        QSignalSpy pinSet(_lock.get(), &ParentalLock::pinSetChanged);
        QCOMPARE(_lock->set(pin), accepted);
        QCOMPARE(_lock->pinSet(), accepted);
        QCOMPARE(pinSet.count(), accepted ? 1 : 0);
        // After a refused set() the answer is NoPin even for "482", so the lock looks for a stored
        // PIN before it judges the form of the entry.
        if (!accepted)
            QCOMPARE(_lock->verify(pin).outcome, PinCheck::NoPin);
    }

    void hashRoundTripsAndSurvivesRestart() {
        QVERIFY(_lock->set(kPin));
        QVERIFY(!_lock->set("1111")); // only when none is set
        QCOMPARE(_lock->verify(kPin).outcome, PinCheck::Accepted);
        QCOMPARE(_lock->verify("4822").outcome, PinCheck::Wrong);
        QCOMPARE(_lock->verify("48210").outcome, PinCheck::Malformed);
        QCOMPARE(_lock->failures(), 1); // a malformed entry is no guess
        _restart();
        QVERIFY(_lock->pinSet());
        // This is the second counted failure, after "4822" above. Two carry no wait, so the right
        // PIN on the next line is checked at once.
        QVERIFY(!_lock->verify("1111").accepted());
        QVERIFY(_lock->verify(kPin).accepted());

        // The same PIN twice gets two salts, so two hashes.
        const QString firstHash = _prefs->value("parentalPinHash").toString();
        QVERIFY(_lock->change(kPin, kPin));
        QVERIFY(_prefs->value("parentalPinHash").toString() != firstHash);
        QVERIFY(_lock->verify(kPin).accepted());
    }

    // Searches the raw file for both the replaced PIN and the current one, as plain digits, and
    // for the current one also as Base64 and hex. The flush comes first so that the file holds the
    // latest values.
    void settingsFileNeverHoldsThePin() {
        QVERIFY(_lock->set("4821"));
        QVERIFY(_lock->change("4821", "7390"));
        QVERIFY(_prefs->flush());
        QFile file(_path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("parentalPinHash"));
        for (const char* pin : {"4821", "7390"})
            QVERIFY2(!text.contains(pin), pin);
        QVERIFY(!text.contains(QStringLiteral("7390").toUtf8().toBase64()));
        QVERIFY(!text.contains(QByteArray("7390").toHex()));
    }

    void changeAndClearNeedTheOldPin() {
        QVERIFY(_lock->set(kPin));
        QVERIFY(!_lock->change("1111", "2222"));
        QVERIFY(!_lock->change(kPin, "22")); // a bad new PIN leaves the old one
        QVERIFY(_lock->verify(kPin).accepted());
        QVERIFY(_lock->change(kPin, "2222"));
        // With the refused clear() below, this makes two wrong entries since the last accepted
        // one. A third would start a wait, and clear("2222") would then be refused as well.
        QVERIFY(!_lock->verify(kPin).accepted());

        QSignalSpy pinSet(_lock.get(), &ParentalLock::pinSetChanged);
        QSignalSpy unlocked(_lock.get(), &ParentalLock::unlockedChanged);
        QVERIFY(!_lock->clear(kPin));
        QVERIFY(_lock->pinSet());
        QVERIFY(_lock->clear("2222"));
        QVERIFY(!_lock->pinSet());
        // Only the successful clear() signals; the refused one before it must stay silent. The
        // lock was open from the change of PIN, so clearing it also has to announce the end of the
        // unlock.
        QCOMPARE(pinSet.count(), 1);
        QVERIFY(!_lock->unlocked());
        QVERIFY(!unlocked.isEmpty());
        // Matches by prefix, so salt, hash, iteration count or any later key of that family left
        // behind fails the test.
        for (const QString& key : _prefs->keys())
            QVERIFY2(!key.startsWith("parentalPin"), qPrintable(key));
        QVERIFY(_lock->set("3333")); // a new PIN may be set once the old one is gone
    }

    // Each row varies the PIN, the category's own marks, the hand lock and hiding. Without a PIN
    // nothing is locked, whatever the marks say, and hiding alone never locks.
    void lockRules_data() {
        QTest::addColumn<bool>("withPin");
        QTest::addColumn<Category>("category");
        QTest::addColumn<QString>("handLockedIn"); // "account/section" locking id 5 by hand
        QTest::addColumn<bool>("hidden");          // hidden by the viewer in the library
        QTest::addColumn<bool>("locked");          // for account a, section live

        const Category plain = category("5", "News");
        QTest::newRow("plain") << true << plain << "" << false << false;
        QTest::newRow("adult flag") << true << category("5", "Films", true) << "" << false << true;
        QTest::newRow("adult name") << true << category("5", "XXX Night") << "" << false << true;
        QTest::newRow("adult name, Arabic")
            << true << category("5", QStringLiteral("قنوات للكبار")) << "" << false << true;
        QTest::newRow("by hand") << true << plain << "a/live" << false << true;
        QTest::newRow("by hand, other account") << true << plain << "b/live" << false << false;
        QTest::newRow("by hand, other section") << true << plain << "a/movie" << false << false;
        QTest::newRow("hidden and by hand") << true << plain << "a/live" << true << true;
        QTest::newRow("hidden only") << true << plain << "" << true << false;
        QTest::newRow("no PIN: adult flag")
            << false << category("5", "Films", true) << "" << false << false;
        QTest::newRow("no PIN: adult name")
            << false << category("5", "Adult") << "" << false << false;
        QTest::newRow("no PIN: by hand") << false << plain << "a/live" << false << false;
    }
    void lockRules() {
        QFETCH(bool, withPin);
        QFETCH(Category, category);
        QFETCH(QString, handLockedIn);
        QFETCH(bool, hidden);
        QFETCH(bool, locked);

        if (withPin)
            QVERIFY(_lock->set(kPin));
        // "a/live" splits into account "a" and section "live". The hand lock is placed even in the
        // row without a PIN, to show that it has no effect there.
        if (!handLockedIn.isEmpty())
            _lock->lockByHand(handLockedIn.section('/', 0, 0), handLockedIn.section('/', 1),
                              category.id);
        PersonalLibrary library(_prefs.get());
        library.load("a");
        // Hiding goes through the same store for the same account, so this also shows that the two
        // settings do not disturb each other.
        library.setHidden("live", {category},
                          hidden ? QSet<QString>{category.id} : QSet<QString>{});
        QCOMPARE(library.isHidden("live", category), hidden);

        QCOMPARE(_lock->isLocked("a", "live", category), locked);
        QCOMPARE(_lock->lockedIds("a", "live", {category}),
                 locked ? QSet<QString>{category.id} : QSet<QString>{});
        // The unlock lets locked categories be shown; it does not change the rules.
        if (withPin)
            QVERIFY(_lock->unlocked());
        QCOMPARE(_lock->isLocked("a", "live", category), locked);
    }

    // Ids 10 and 20 are locked by their own flag and name, so they count in every section asked;
    // 30 and 40 are locked by hand in "movie" only, so "series" gives just 10 and 20.
    void lockedIdsAmongManyAndHandLocksKept() {
        QVERIFY(_lock->set(kPin));
        QList<Category> list;
        for (int i = 0; i < 1000; ++i)
            list << category(QString::number(i), QStringLiteral("Channel %1").arg(i));
        list[10].adult = true;
        list[20].name = "Adult 24/7";
        QSignalSpy changed(_lock.get(), &ParentalLock::lockedCategoriesChanged);
        _lock->lockByHand("a", "movie", "30");
        _lock->lockByHand("a", "movie", "30"); // already locked: nothing changes
        _lock->lockByHand("a", "movie", "40");
        QCOMPARE(changed.count(), 2);
        QCOMPARE(_lock->lockedIds("a", "movie", list), (QSet<QString>{"10", "20", "30", "40"}));
        QCOMPARE(_lock->lockedIds("a", "series", list), (QSet<QString>{"10", "20"}));

        _lock->unlockByHand("a", "movie", "40");
        _lock->unlockByHand("a", "movie", "20"); // an adult name stays locked by its rule
        // Two signals from locking 30 and 40, one from unlocking 40. Unlocking 20 removes nothing,
        // as it was never locked by hand, and so stays silent.
        QCOMPARE(changed.count(), 3);
        _restart();
        QCOMPARE(_lock->lockedByHand("a", "movie"), QSet<QString>{"30"});
        QCOMPARE(_lock->lockedIds("a", "movie", list), (QSet<QString>{"10", "20", "30"}));
        QCOMPARE(ParentalLock::keysFor("a"), QStringList{"locked_a"});
        QVERIFY(_prefs->contains("locked_a"));
    }

    void unlockEndsAfterFourHoursOrARestart() {
        QVERIFY(!_lock->unlocked()); // no PIN, no unlock
        QSignalSpy unlocked(_lock.get(), &ParentalLock::unlockedChanged);
        QVERIFY(_lock->set(kPin));
        QVERIFY(_lock->unlocked());
        _lock->relock();
        QVERIFY(!_lock->unlocked());
        // One signal for the unlock that set() brings, one for relock().
        QCOMPARE(unlocked.count(), 2);

        QVERIFY(!_lock->verify("1111").accepted());
        QVERIFY(!_lock->unlocked());
        QVERIFY(_lock->verify(kPin).accepted());
        QVERIFY(_lock->unlocked());
        _now = _now.addSecs(4 * 3600 - 1);
        QVERIFY(_lock->unlocked());
        // Now exactly four hours after the PIN was accepted: the end itself no longer counts as
        // unlocked.
        _now = _now.addSecs(1);
        QVERIFY(!_lock->unlocked());

        QVERIFY(_lock->verify(kPin).accepted());
        _now = _now.addSecs(-24 * 3600); // a clock put back does not stretch the unlock
        QVERIFY(!_lock->unlocked());
        // This lands 60 seconds after the PIN was accepted, so the unlock holds again: asking
        // while the clock stood too early did not end it for good.
        _now = _now.addSecs(24 * 3600 + 60);
        QVERIFY(_lock->unlocked());
        _restart();
        QVERIFY(!_lock->unlocked());
    }

    // From the third failure the wait is 30 seconds and doubles each time: 9 failures give 30 * 64
    // = 1920, and 10 would give 3840 but stop at 3600. The row for 1000 covers counts where plain
    // doubling would overflow an int.
    void waitAfter_data() {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("seconds");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("2") << 2 << 0;
        QTest::newRow("3") << 3 << 30;
        QTest::newRow("4") << 4 << 60;
        QTest::newRow("5") << 5 << 120;
        QTest::newRow("9") << 9 << 1920;
        QTest::newRow("10: capped") << 10 << 3600;
        QTest::newRow("1000: capped") << 1000 << 3600;
    }
    void waitAfter() {
        QFETCH(int, failures);
        QFETCH(int, seconds);
        QCOMPARE(ParentalLock::waitAfter(failures), seconds);
    }

    void waitAfterFailuresSurvivesRestart() {
        QVERIFY(_lock->set(kPin));
        _lock->relock();
        QSignalSpy wait(_lock.get(), &ParentalLock::waitChanged);
        _wrong(2);
        QCOMPARE(_lock->waitSeconds(), 0);
        QCOMPARE(wait.count(), 0);
        const PinCheck third = _lock->verify("0000");
        QCOMPARE(third.outcome, PinCheck::Wrong);
        QCOMPARE(third.waitSeconds, 30);
        QCOMPARE(wait.count(), 1);

        // During the wait even the right PIN is refused unchecked, and not counted.
        _now = _now.addSecs(10);
        const PinCheck waiting = _lock->verify(kPin);
        QCOMPARE(waiting.outcome, PinCheck::Waiting);
        QCOMPARE(waiting.waitSeconds, 20);
        QVERIFY(!_lock->unlocked());
        QVERIFY(!_lock->change(kPin, "1111"));
        QVERIFY(!_lock->clear(kPin));
        QCOMPARE(_lock->failures(), 3);

        // 29.5 of the 30 seconds have now passed, and the half second left reads as 1.
        _now = _now.addMSecs(19500);
        QCOMPARE(_lock->waitSeconds(), 1); // rounded up: 0 means over
        _now = _now.addMSecs(500);
        QCOMPARE(_lock->waitSeconds(), 0);
        QCOMPARE(_lock->verify("0000").waitSeconds, 60);
        _now = _now.addSecs(60);
        QCOMPARE(_lock->verify("0000").waitSeconds, 120);

        _now = _now.addSecs(5);
        _restart();
        QCOMPARE(_lock->failures(), 5);
        QCOMPARE(_lock->waitSeconds(), 115);
        QCOMPARE(_lock->verify(kPin).outcome, PinCheck::Waiting);
        _now = _now.addSecs(-3 * 3600); // a clock put back waits no longer than earned
        QCOMPARE(_lock->waitSeconds(), 120);
        // Undoes the step back and adds 115 to the 5 seconds spent before the restart, which ends
        // the 120-second wait exactly.
        _now = _now.addSecs(3 * 3600 + 115);

        // A new spy is needed, since the restart destroyed the lock the first one watched.
        QSignalSpy waitAfterRestart(_lock.get(), &ParentalLock::waitChanged);
        QCOMPARE(_lock->verify(kPin).outcome, PinCheck::Accepted);
        QCOMPARE(_lock->failures(), 0);
        QCOMPARE(waitAfterRestart.count(), 1);
        _wrong(2); // the count starts again
        QCOMPARE(_lock->waitSeconds(), 0);
        QCOMPARE(_lock->verify("0000").waitSeconds, 30);
    }

    // change() and clear() share one failure count with verify(), so three wrong old PINs spread
    // over them start the 30-second wait.
    void wrongOldPinCountsTowardsTheWait() {
        QVERIFY(_lock->set(kPin));
        QVERIFY(!_lock->change("0000", "1111"));
        QVERIFY(!_lock->clear("0000"));
        QVERIFY(!_lock->change("0000", "1111"));
        QCOMPARE(_lock->waitSeconds(), 30);
        QCOMPARE(_lock->verify(kPin).outcome, PinCheck::Waiting);
    }

    // The iteration count is stored beside the hash, and a check uses the stored one. Raising the
    // setting from 8 to 16 therefore changes nothing until the right PIN is entered, the only
    // moment its digits are at hand to hash again; a wrong guess leaves 8 in place.
    void growingIterationCountRehashesOnUse() {
        QVERIFY(_lock->set(kPin));
        QCOMPARE(_prefs->value("parentalPinIterations").toInt(), kTestIterations);
        _lock->setIterations(kTestIterations * 2);
        QVERIFY(!_lock->verify("1111").accepted());
        QCOMPARE(_prefs->value("parentalPinIterations").toInt(), kTestIterations);
        QVERIFY(_lock->verify(kPin).accepted());
        QCOMPARE(_prefs->value("parentalPinIterations").toInt(), kTestIterations * 2);
        _restart(); // back to the smaller count for new hashes: the stored one still reads
        QVERIFY(_lock->verify(kPin).accepted());
    }
};

// Runs on QCoreApplication, so no display is needed. The .moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestParentalLock)
#include "tst_parental_lock.moc"
