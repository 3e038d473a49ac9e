/*
 * Runs ProgrammeListController against a guide answered by hand and a clock the tests move,
 * checking row order, marks, day stepping and what activating a row returns. List wires these
 * together: setChannel asks the Guide's source for a day, the question waits as a promise, and
 * answering it fills the model. Marks depend on the clock, which is looked at again on tick(). The
 * last test instead takes guide and archive from a signed-in playlist session with files on disk.
 */
#include "../screens/screen_harness.h"
#include "controllers/live/programme_list_controller.h"
#include "models/play_item.h"
#include "services/catchup/xtream_catchup.h"

#include <QAbstractItemModelTester>
#include <QPromise>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Noon today: every programme below lies within the day.
const qint64 kNoon = QDate::currentDate().startOfDay().addSecs(12 * 3600).toSecsSinceEpoch();
constexpr qint64 kHour = 3600;

GuideProgramme programme(const QString& title, qint64 start, qint64 stop) {
    GuideProgramme p;
    p.channelId = "news.guide";
    p.title = title;
    p.description = title + " described";
    p.start = start;
    p.stop = stop;
    return p;
}

// Ended two hours ago, on now, coming: and a repeat overlapping the one on now, dropped.
const QList<GuideProgramme> kDay = {
    programme("Coming", kNoon + 1800, kNoon + 5400),
    programme("Morning", kNoon - 3 * kHour, kNoon - 2 * kHour),
    programme("On now", kNoon - kHour, kNoon + 1800),
    programme("Repeat", kNoon - 1800, kNoon),
};

const Account kAccount({.id = "a1", .server = "tv.example:8080", .username = "u", .password = "p"});

PlayItem liveChannel() {
    return {"News", "http://tv.example:8080/live/u/p/101.ts", {},          "4",
            {},     SavedItem{"live", "101", "News", {}, {}}, std::nullopt};
}

// A guide that answers each day's question when told, recording what was asked.
struct Guide {
    QList<QPair<qint64, qint64>> asked;
    std::vector<std::unique_ptr<QPromise<QList<GuideProgramme>>>> pending;

    // The returned function keeps a pointer to this Guide, so the Guide must stay in place and
    // outlive the controller that calls it.
    ProgrammeListController::Source source() {
        return [this](qint64 from, qint64 to) {
            asked.append({from, to});
            pending.push_back(std::make_unique<QPromise<QList<GuideProgramme>>>());
            pending.back()->start();
            return pending.back()->future();
        };
    }
    void answer(int n, const QList<GuideProgramme>& programmes) {
        pending.at(n)->addResult(programmes);
        pending.at(n)->finish();
    }
};

// Member order matters: members are destroyed in reverse, so the tester goes before the
// controller, and the controller before the guide and the clock value that its callbacks point to.
struct List {
    Guide guide;
    qint64 now = kNoon;
    ProgrammeListController controller;
    QAbstractItemModelTester tester{controller.programmes(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest};

    // Clock, stream id and live item are in place before setChannel, which asks its first question
    // before returning. The answer goes to the newest pending promise; had nothing been asked, the
    // index would be -1 and at() would throw.
    explicit List(std::optional<CatchupChannel> archive) {
        controller.setClock([this] { return now; });
        controller.setStreamId("101");
        controller.setProperty("channelItem", liveChannel().toVariant());
        controller.setChannel("News", guide.source(), std::move(archive));
        answer(int(guide.pending.size()) - 1, kDay);
    }
    // Answers the question and lets the answer arrive.
    void answer(int n, const QList<GuideProgramme>& programmes) {
        guide.answer(n, programmes);
        QCoreApplication::processEvents();
    }
    ProgrammeListModel* model() { return controller.programmes(); }
    QStringList titles() {
        QStringList out;
        for (int i = 0; i < model()->rowCount(); ++i)
            out << model()->index(i).data(ProgrammeListModel::TitleRole).toString();
        return out;
    }
    // "current", "past", "catchup" or "coming" for each row.
    QStringList marks() {
        // The order of the checks decides: a row that is both over and in the archive reads
        // "catchup", so "past" here means ended with nothing to replay.
        QStringList out;
        for (int i = 0; i < model()->rowCount(); ++i)
            out << (model()->isCurrent(i)   ? "current"
                    : model()->isCatchup(i) ? "catchup"
                    : model()->isPast(i)    ? "past"
                                            : "coming");
        return out;
    }
};

CatchupChannel xtream(qint64 days) {
    return CatchupChannel::xtream(kAccount, XtreamCatchup::serverZone("Asia/Riyadh"), "101", days);
}

// Counts calendar days rather than adding 86400 seconds, so the result stays at the day's start
// even across a day of 23 or 25 hours.
qint64 midnight(int days) {
    return QDateTime::fromSecsSinceEpoch(kNoon)
        .date()
        .addDays(days)
        .startOfDay()
        .toSecsSinceEpoch();
}

} // namespace

class TestProgrammeList : public QObject {
    Q_OBJECT

private slots:
    void theDayIsMarkedAgainstThePresent() {
        // kDay is handed over unsorted, and the rows come out by start time. Repeat runs from
        // 11:30 to 12:00, inside On now's 11:00 to 12:30, so three rows remain of four.
        List l(xtream(3));
        QCOMPARE(l.titles(), (QStringList{"Morning", "On now", "Coming"}));
        QCOMPARE(l.marks(), (QStringList{"catchup", "current", "coming"}));
        QCOMPARE(l.model()->currentRow(), 1);
        QCOMPARE(l.model()->index(0).data(ProgrammeListModel::StartTextRole).toString(),
                 QDateTime::fromSecsSinceEpoch(kNoon - 3 * kHour).toString("HH:mm"));

        // Half an hour on: the one on now has ended into the archive.
        QSignalSpy changed(l.model(), &QAbstractItemModel::dataChanged);
        // At 12:30 On now's stop and Coming's start both equal the clock: a programme is over at
        // its stop second and current from its start second.
        l.now += 1800;
        l.controller.tick();
        QCOMPARE(l.marks(), (QStringList{"catchup", "catchup", "current"}));
        // One signal for each row whose mark moved, rows 1 and 2; Morning was in the archive
        // before and stays silent.
        QCOMPARE(changed.size(), 2);
    }

    void withoutAnArchiveThePastIsOnlyPast() {
        List l(xtream(0));
        QCOMPARE(l.marks(), (QStringList{"past", "current", "coming"}));
        QCOMPARE(l.controller.activate(0).value("action").toString(), QString("details"));
        QCOMPARE(l.controller.earliestDay(), 0);
    }

    // Back as far as the archive goes, a week ahead; each day is asked from midnight to
    // midnight, and only the latest question's answer is shown.
    void daysRunFromTheArchiveToAWeekAhead() {
        List l(xtream(3));
        QCOMPARE(l.guide.asked.last(), qMakePair(midnight(0), midnight(1)));
        // Five steps back against three archive days: the day stops at -3, and the two surplus
        // steps ask nothing, so the questions are the opening one plus three.
        for (int i = 0; i < 5; ++i)
            l.controller.earlier();
        QCOMPARE(l.controller.day(), -3);
        QCOMPARE(l.guide.asked.size(), 4);
        QCOMPARE(l.guide.asked.last(), qMakePair(midnight(-3), midnight(-2)));
        // Twelve steps from -3 would reach day 9; the list stops at day 6, which makes seven days
        // counting today.
        for (int i = 0; i < 12; ++i)
            l.controller.later();
        QCOMPARE(l.controller.day(), ProgrammeListController::kDaysAhead);
        QCOMPARE(l.guide.asked.last(), qMakePair(midnight(6), midnight(7)));

        // The newest question is answered first and the one before it afterwards, so a controller
        // that showed whatever arrived last would end up with kDay's titles.
        const int last = int(l.guide.pending.size()) - 1;
        l.answer(last, {programme("Next week", midnight(6) + 60, midnight(6) + 120)});
        l.answer(last - 1, kDay); // an older day's answer, late
        QCOMPARE(l.titles(), QStringList{"Next week"});
        QCOMPARE(l.marks(), QStringList{"coming"});
        QVERIFY(!l.controller.loading());
    }

    void selectingPlaysTheChannelTheArchiveOrShowsDetails() {
        List l(xtream(3));
        QCOMPARE(l.controller.activate(1).value("action").toString(), QString("play"));
        const QVariantMap details = l.controller.activate(2);
        QCOMPARE(details.value("action").toString(), QString("details"));
        QCOMPARE(details.value("title").toString(), QString("Coming"));
        QCOMPARE(details.value("channel").toString(), QString("News"));
        QCOMPARE(l.controller.activate(3).value("action").toString(), QString("none"));

        const QVariantMap what = l.controller.activate(0);
        QCOMPARE(what.value("action").toString(), QString("catchup"));
        const PlayItem item = PlayItem::fromVariant(what.value("item").toMap());
        QCOMPARE(item.title, QString("Morning"));
        QCOMPARE(item.catchup->start, kNoon - 3 * kHour);
        QCOMPARE(item.catchup->end, kNoon - 2 * kHour);
        QCOMPARE(item.liveItem(), liveChannel());
        // The start is written in the server's zone whatever zone the machine uses, and the 60 in
        // the address is the length in minutes: from 3 hours to 2 hours before noon.
        const QString start =
            QDateTime::fromSecsSinceEpoch(kNoon - 3 * kHour, QTimeZone("Asia/Riyadh"))
                .toString("yyyy-MM-dd:HH-mm");
        QCOMPARE(item.url, "http://tv.example:8080/timeshift/u/p/60/" + start + "/101.ts");
    }

    void aPlaylistChannelPlaysFromItsTemplate() {
        PlaylistEntry entry;
        entry.id = "101";
        entry.url = "http://a.test/live/101.ts";
        entry.catchup = "default";
        entry.catchupDays = 1;
        // {utc} becomes the programme's start in epoch seconds and {duration} its length in
        // seconds, so the one-hour Morning gives 3600 where the timeshift address has 60.
        entry.catchupSource = "http://a.test/archive/101/{utc}-{duration}.ts";
        List l(CatchupChannel::playlist(entry));
        QCOMPARE(l.controller.earliestDay(), -1);
        QCOMPARE(l.marks(), (QStringList{"catchup", "current", "coming"}));
        const PlayItem item = PlayItem::fromVariant(l.controller.activate(0).value("item").toMap());
        QCOMPARE(item.url, QString("http://a.test/archive/101/%1-3600.ts").arg(kNoon - 3 * kHour));

        // Two days on the archive holds nothing of today's morning.
        l.now += 2 * 86400;
        // Even Coming, which ended 90 minutes after noon, is 46.5 hours old by now and beyond the
        // one-day archive, so no row stays on catch-up.
        l.controller.tick();
        QCOMPARE(l.marks(), (QStringList{"past", "past", "past"}));
    }

    // Signed in with a playlist: the entry's guide channel comes from the playlist's own guide
    // (by tvg-id), its archive from its catch-up attributes.
    void aPlaylistAccountListsFromItsOwnGuide() {
        ScreenHarness h;
        const qint64 now = kNoon;
        // Writes the time in UTC with an explicit +0000, so the guide means the same instants in
        // whatever zone the test runs.
        const auto at = [](qint64 seconds) {
            return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())
                       .toString("yyyyMMddHHmmss") +
                   " +0000";
        };
        QFile guide(h.dir.filePath("guide.xml"));
        QVERIFY(guide.open(QIODevice::WriteOnly));
        // %2 is used twice: Earlier stops at the second Now on starts, one minute before noon, so
        // the two programmes neither overlap nor leave a gap.
        guide.write(QString("<tv><channel id=\"n1.guide\"><display-name>News</display-name>"
                            "</channel>"
                            "<programme channel=\"n1.guide\" start=\"%1\" stop=\"%2\">"
                            "<title>Earlier</title></programme>"
                            "<programme channel=\"n1.guide\" start=\"%2\" stop=\"%3\">"
                            "<title>Now on</title></programme></tv>")
                        .arg(at(now - 120), at(now - 60), at(now + 3600))
                        .toUtf8());
        guide.close();
        QFile list(h.dir.filePath("list.m3u"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("#EXTM3U\n"
                   "#EXTINF:-1 tvg-id=\"n1.guide\" catchup=\"default\" catchup-days=\"2\" "
                   "catchup-source=\"http://s.example/arch/{utc}-{duration}.ts\","
                   "News One\nhttp://s.example/n1.ts\n");
        list.close();
        h.seed({Account({.id = "m",
                         .kind = Account::kM3u,
                         .playlist = list.fileName(),
                         .guide = guide.fileName()})},
               "m");
        h.start(false);
        const auto entries = h.state()->session()->playlist()->playlist();
        QVERIFY(h.wait(entries));
        const QString id = entries.result()->catalogue.live.first().id;

        ProgrammeListController controller;
        controller.setClock([] { return kNoon; });
        QAbstractItemModelTester tester(controller.programmes(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        controller.setStreamId(id);
        controller.setSession(h.state()->session());
        // The rows arrive through the event loop, hence the retrying check. The channel name that
        // follows is the playlist's "News One", not the guide's display name "News".
        QTRY_COMPARE(controller.programmes()->rowCount(), 2);
        QCOMPARE(controller.channelName(), QString("News One"));
        QCOMPARE(controller.earliestDay(), -2);
        QVERIFY(controller.programmes()->isCatchup(0));
        QVERIFY(controller.programmes()->isCurrent(1));
        controller.setProperty("channelItem", liveChannel().toVariant());
        const PlayItem item = PlayItem::fromVariant(controller.activate(0).value("item").toMap());
        QCOMPARE(item.url, QString("http://s.example/arch/%1-60.ts").arg(now - 120));
    }
};

QTEST_MAIN(TestProgrammeList)
#include "tst_programme_list.moc"
