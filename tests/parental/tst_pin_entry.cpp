#include "controllers/settings/parental_settings_controller.h"
#include "controllers/settings/pin_entry_controller.h"
#include "services/parental/parental_lock.h"
#include "services/settings/preferences.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The PIN dialog's digits and the parental control settings' steps, over a real lock on a
// throw-away store with a clock the test moves.
class TestPinEntry : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;
    QDateTime _now;
    std::unique_ptr<Preferences> _prefs;
    std::unique_ptr<ParentalLock> _lock;

    QString _path() const { return _dir.filePath("ombrix.ini"); }
    static void type(PinEntryController& entry, const QString& digits) {
        for (QChar c : digits)
            entry.press(c.digitValue());
    }

private slots:
    void init() {
        _lock.reset();
        _prefs.reset();
        QFile::remove(_path());
        _now = QDateTime(QDate(2026, 5, 2), QTime(21, 0), Qt::UTC);
        _prefs = std::make_unique<Preferences>(_path());
        _lock = std::make_unique<ParentalLock>(_prefs.get(), [this] { return _now; });
        _lock->setIterations(8);
    }

    void digitsFillTheBoxesAndNothingElseDoes() {
        PinEntryController entry;
        entry.setLock(_lock.get());
        QVERIFY(entry.press(1));
        QVERIFY(entry.press(9));
        QVERIFY(!entry.press(10));
        QVERIFY(!entry.press(-1));
        QCOMPARE(entry.filled(), 2);
        entry.backspace();
        QCOMPARE(entry.filled(), 1);
        entry.backspace();
        entry.backspace(); // nothing left to take
        QCOMPARE(entry.filled(), 0);
    }

    // Checking, the fourth digit asks the lock; a wrong PIN empties the boxes and says so, and
    // the next digit clears the message.
    void theFourthDigitChecksThePin() {
        QVERIFY(_lock->set("4821"));
        _lock->relock();
        PinEntryController entry;
        entry.setLock(_lock.get());
        QSignalSpy accepted(&entry, &PinEntryController::accepted);
        type(entry, "4822");
        QCOMPARE(entry.error(), QString("wrongPin"));
        QCOMPARE(entry.filled(), 0);
        QCOMPARE(accepted.count(), 0);
        QVERIFY(!_lock->unlocked());
        entry.press(4);
        QCOMPARE(entry.error(), QString());
        type(entry, "821");
        QCOMPARE(accepted.count(), 1);
        QVERIFY(_lock->unlocked());
    }

    // Collecting, the four digits go out as they are and nothing is checked.
    void collectingHandsTheDigitsOn() {
        PinEntryController entry;
        entry.setLock(_lock.get());
        entry.setChecks(false);
        QSignalSpy entered(&entry, &PinEntryController::entered);
        type(entry, "0071");
        QCOMPARE(entered.count(), 1);
        QCOMPARE(entered.at(0).at(0).toString(), QString("0071"));
        QCOMPARE(entry.filled(), 0);
    }

    // After three wrong PINs the boxes take nothing while the wait counts down; when it is
    // over the right PIN opens.
    void theWaitRefusesDigitsAndCountsDown() {
        QVERIFY(_lock->set("4821"));
        _lock->relock();
        PinEntryController entry;
        entry.setLock(_lock.get());
        QSignalSpy accepted(&entry, &PinEntryController::accepted);
        for (int i = 0; i < ParentalLock::kFreeAttempts; ++i)
            type(entry, "1111");
        QCOMPARE(entry.waitSeconds(), ParentalLock::kFirstWaitSeconds);
        QVERIFY(!entry.press(4));
        QCOMPARE(entry.filled(), 0);

        _now = _now.addSecs(10);
        QCOMPARE(entry.waitSeconds(), ParentalLock::kFirstWaitSeconds - 10);
        type(entry, "4821");
        QCOMPARE(accepted.count(), 0);

        _now = _now.addSecs(ParentalLock::kFirstWaitSeconds);
        QCOMPARE(entry.waitSeconds(), 0);
        type(entry, "4821");
        QCOMPARE(accepted.count(), 1);
    }

    // Each flow of the settings as the digits are typed: the step it ends on, its message,
    // the PIN the lock holds then, and the settings file never holding a typed PIN.
    void settingsFlows_data() {
        QTest::addColumn<QString>("existing"); // the PIN set before, if any
        QTest::addColumn<QString>("flow");     // "set", "change" or "off"
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("pinAfter"); // empty: none set

        using S = ParentalSettingsController;
        QTest::newRow("set, typed twice")
            << ""
            << "set" << QStringList{"3907", "3907"} << int(S::Idle) << ""
            << "pinSaved"
            << "3907";
        QTest::newRow("set, the second differs")
            << ""
            << "set" << QStringList{"3907", "3970"} << int(S::NewPin) << "pinsDoNotMatch"
            << ""
            << "";
        QTest::newRow("set, while one is set")
            << "5512"
            << "set" << QStringList{"3907", "3907"} << int(S::Idle) << ""
            << ""
            << "5512";
        QTest::newRow("change, the old one first")
            << "5512"
            << "change" << QStringList{"5512", "3907", "3907"} << int(S::Idle) << ""
            << "pinChanged"
            << "3907";
        QTest::newRow("change, a wrong old one")
            << "5512"
            << "change" << QStringList{"5521"} << int(S::OldPin) << "wrongPin"
            << ""
            << "5512";
        QTest::newRow("change, the new one mistyped")
            << "5512"
            << "change" << QStringList{"5512", "3907", "3908"} << int(S::NewPin) << "pinsDoNotMatch"
            << ""
            << "5512";
        QTest::newRow("off with the PIN") << "5512"
                                          << "off" << QStringList{"5512"} << int(S::Idle) << ""
                                          << "parentalOff"
                                          << "";
        QTest::newRow("off, a wrong PIN")
            << "5512"
            << "off" << QStringList{"5521"} << int(S::OffPin) << "wrongPin"
            << ""
            << "5512";
        QTest::newRow("off without a PIN") << ""
                                           << "off" << QStringList{"5512"} << int(S::Idle) << ""
                                           << ""
                                           << "";
    }
    void settingsFlows() {
        QFETCH(QString, existing);
        QFETCH(QString, flow);
        QFETCH(QStringList, typed);
        QFETCH(int, step);
        QFETCH(QString, error);
        QFETCH(QString, notice);
        QFETCH(QString, pinAfter);
        if (!existing.isEmpty())
            QVERIFY(_lock->set(existing));
        ParentalSettingsController settings;
        settings.setLock(_lock.get());
        if (flow == "set")
            settings.setPin();
        else if (flow == "change")
            settings.changePin();
        else
            settings.switchOff();
        for (const QString& pin : typed)
            type(*settings.entry(), pin);

        QCOMPARE(int(settings.step()), step);
        QCOMPARE(settings.entry()->error(), error);
        QCOMPARE(settings.notice(), notice);
        QCOMPARE(settings.pinSet(), !pinAfter.isEmpty());
        // A new PIN closes the lock at once, so its categories are locked from now on.
        if (notice == "pinSaved" || notice == "pinChanged")
            QVERIFY(!_lock->unlocked());
        if (!pinAfter.isEmpty())
            QVERIFY(_lock->verify(pinAfter).accepted());

        QVERIFY(_prefs->flush());
        QFile file(_path());
        QVERIFY(!file.exists() || file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        for (const QString& pin : typed + QStringList{existing})
            if (!pin.isEmpty())
                QVERIFY2(!stored.contains(pin.toLatin1()), qPrintable(pin));
    }

    // Leaving a flow forgets where it was and closes what its PIN opened: the next one starts
    // from its own first step.
    void cancelStartsOver() {
        QVERIFY(_lock->set("5512"));
        _lock->relock();
        ParentalSettingsController settings;
        settings.setLock(_lock.get());
        settings.changePin();
        type(*settings.entry(), "5512");
        QCOMPARE(settings.step(), ParentalSettingsController::NewPin);
        settings.cancel();
        QCOMPARE(settings.step(), ParentalSettingsController::Idle);
        QVERIFY(!_lock->unlocked()); // the old PIN opened it only for the change
        settings.changePin();
        QCOMPARE(settings.step(), ParentalSettingsController::OldPin);
        QCOMPARE(settings.prompt(), QString("enterCurrentPin"));
    }
};

QTEST_GUILESS_MAIN(TestPinEntry)
#include "tst_pin_entry.moc"
