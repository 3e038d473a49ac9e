#include "../accounts/app_state_fixture.h"
#include "services/reminders/reminders.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr qint64 kNow = 1'780'000'000;

Reminder programme(const QString& stream, qint64 start, const QString& title = "News") {
    return {stream, "Channel " + stream, title, start, start + 1800};
}

// A signed-in session and reminders on it whose clock and wake-ups the test drives.
struct Fixture {
    AppStateFixture f;
    qint64 clock = kNow;
    QList<qint64> wakes; // the delays asked for, in ms
    std::unique_ptr<Reminders> reminders;

    Fixture() {
        f.server.addAccount("bob", "other");
        f.wait(f.state->session()->login(f.account("a1")).future());
        make();
    }
    void make() {
        reminders = std::make_unique<Reminders>(
            f.prefs.get(), f.state->session(),
            RemindersOptions{.clock = [this] { return clock; },
                             .wake = [this](std::chrono::milliseconds d) { wakes << d.count(); }});
    }
    QStringList titles(const QList<Reminder>& list) const {
        QStringList out;
        for (const Reminder& r : list)
            out << r.title;
        return out;
    }
};

} // namespace

// Reminders of coming programmes: fired when the clock reaches their start, kept per account
// across runs, cancelled, and never set for a programme that has begun.
class TestReminders : public QObject {
    Q_OBJECT

private slots:
    void firesAtTheStartInOrderAndWakesForTheNext() {
        Fixture x;
        QSignalSpy fired(x.reminders.get(), &Reminders::fired);
        QVERIFY(x.reminders->add(programme("7", kNow + 600, "Later")));
        QVERIFY(x.reminders->add(programme("5", kNow + 60, "Sooner")));
        QVERIFY(x.reminders->add(programme("5", kNow + 60, "Sooner"))); // the same: kept once
        QCOMPARE(x.titles(x.reminders->upcoming()), (QStringList{"Sooner", "Later"}));
        QCOMPARE(x.wakes.last(), 60'000);

        x.clock = kNow + 59;
        x.reminders->check();
        QCOMPARE(fired.size(), 0);
        x.clock = kNow + 60;
        x.reminders->check();
        QCOMPARE(fired.size(), 1);
        QCOMPARE(fired.first().first().value<Reminder>().title, QString("Sooner"));
        QCOMPARE(x.reminders->dueList().size(), 1);
        QCOMPARE(x.wakes.last(), 540'000);
        QCOMPARE(x.titles(x.reminders->upcoming()), QStringList{"Later"});

        const QString key = x.reminders->dueList().first().toMap().value("key").toString();
        x.reminders->dismiss(key);
        QVERIFY(x.reminders->dueList().isEmpty());
    }

    void refusesWhatHasStartedAndDropsWhatWasMissedLongAgo() {
        Fixture x;
        QSignalSpy fired(x.reminders.get(), &Reminders::fired);
        QVERIFY(!x.reminders->add(programme("1", kNow)));
        QVERIFY(!x.reminders->add(QVariantMap{{"title", "no channel"}, {"start", kNow + 60}}));
        QVERIFY(x.reminders->add(programme("1", kNow + 60, "Missed")));
        QVERIFY(x.reminders->add(programme("2", kNow + 3600, "Just now")));
        // The program was not running: woken an hour later, the first is stale, the second due.
        x.clock = kNow + 3600 + 5;
        x.reminders->check();
        QCOMPARE(fired.size(), 1);
        QCOMPARE(fired.first().first().value<Reminder>().title, QString("Just now"));
        QVERIFY(x.reminders->upcoming().isEmpty());
    }

    void keptPerAccountAcrossANewServiceAndCancelled() {
        Fixture x;
        QVERIFY(x.reminders->add(programme("1", kNow + 600, "Kept")));
        QVERIFY(x.reminders->add(programme("2", kNow + 900, "Cancelled")));
        x.reminders->cancel("2", kNow + 900);
        QVERIFY(!x.reminders->has("2", kNow + 900));
        QVERIFY(x.f.prefs->flush());

        x.reminders.reset();
        x.make(); // the next run
        QCOMPARE(x.titles(x.reminders->upcoming()), QStringList{"Kept"});
        QVERIFY(x.reminders->has("1", kNow + 600));

        // Another account has its own; coming back brings these again.
        x.f.wait(x.f.state->session()->login(x.f.account("a2", 0, "bob", "other")).future());
        QVERIFY(x.reminders->upcoming().isEmpty());
        QVERIFY(x.reminders->add(programme("9", kNow + 60, "Bob's")));
        x.f.wait(x.f.state->session()->switchTo(x.f.account("a1")).future());
        QCOMPARE(x.titles(x.reminders->upcoming()), QStringList{"Kept"});
    }
};

QTEST_GUILESS_MAIN(TestReminders)
#include "tst_reminders.moc"
