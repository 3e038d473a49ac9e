#include "fakes/media_maker.h"
#include "l10n/tr.h"
#include "services/downloads/download_store.h"
#include "services/recording/connection_budget.h"
#include "services/recording/recording_rules.h"
#include "services/recording/recordings.h"
#include "services/settings/preferences.h"
#include "stream_server.h"
#include "ts_clock.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QDateTime kNoon = QDateTime(QDate(2027, 1, 4), QTime(12, 0), Qt::UTC);

QDateTime at(int minutes) {
    return kNoon.addSecs(minutes * 60);
}

GuideProgramme programme(const QString& title, int fromMinute, int toMinute) {
    GuideProgramme p;
    p.channelId = QStringLiteral("ch1");
    p.title = title;
    p.start = at(fromMinute).toSecsSinceEpoch();
    p.stop = at(toMinute).toSecsSinceEpoch();
    return p;
}

Recording scheduled(int fromMinute, int toMinute) {
    Recording r;
    r.state = RecordingState::Scheduled;
    r.start = at(fromMinute);
    r.end = at(toMinute);
    return r;
}

} // namespace

class TstRecordings : public QObject {
    Q_OBJECT

    QTemporaryDir _media;
    QByteArray _segment;
    std::unique_ptr<StreamServer> _server;

    QTemporaryDir _root;
    std::unique_ptr<Preferences> _prefs;
    QDateTime _now = kNoon;

    RecordingsOptions _options() {
        RecordingsOptions o;
        o.clock = [this] { return _now; };
        o.tick = 10ms;
        o.saveEvery = 0ms;
        o.recorder.retryDelay = 10ms;
        o.recorder.retryMax = 40ms;
        o.recorder.hlsReloadMin = 10ms;
        o.recorder.freeSpace = [](const QString&) { return qint64(1) << 40; };
        return o;
    }
    std::unique_ptr<Recordings> _make(RecordingsOptions o) {
        auto r = std::make_unique<Recordings>(_root.path(), _prefs.get(), std::move(o));
        r->start();
        return r;
    }
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        MediaMaker maker(_media.path(), 4);
        const QString segment = maker.liveSegment();
        QVERIFY2(!segment.isEmpty(), qPrintable(maker.error()));
        _segment = contents(segment);
        _server = std::make_unique<StreamServer>(_segment,
                                                 std::chrono::seconds(MediaMaker::kLiveSeconds));
    }
    void init() {
        _root.~QTemporaryDir();
        new (&_root) QTemporaryDir();
        _prefs = std::make_unique<Preferences>(_root.filePath("prefs.ini"));
        _now = kNoon;
    }

    // The window of a programme: the margins around it, a running one from now, none once over.
    void window_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("nowMinute");
        QTest::addColumn<int>("from"); // programme 10 … 40
        QTest::addColumn<int>("to");   // −1: no window
        QTest::newRow("default margins") << 1 << 2 << 0 << 9 << 42;
        QTest::newRow("settable margins") << 5 << 10 << 0 << 5 << 50;
        QTest::newRow("no margins") << 0 << 0 << 0 << 10 << 40;
        QTest::newRow("already started: now to the planned end") << 1 << 2 << 25 << 25 << 42;
        QTest::newRow("ended, inside the after margin") << 1 << 2 << 41 << 41 << 42;
        QTest::newRow("over, margins and all") << 1 << 2 << 42 << -1 << -1;
    }
    void window() {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(int, nowMinute);
        QFETCH(int, from);
        QFETCH(int, to);
        const auto w = RecordingRules::windowOf(
            at(10), at(40), {std::chrono::minutes(before), std::chrono::minutes(after)},
            at(nowMinute));
        QCOMPARE(w.has_value(), to >= 0);
        if (w) {
            QCOMPARE(w->start, at(from));
            QCOMPARE(w->end, at(to));
        }
        QVERIFY(!RecordingRules::windowOf(at(40), at(10), {}, at(0)));
    }

    // Overlapping recordings: the most at once over a window, back-to-back ones not counted.
    void overlaps() {
        const QList<Recording> list{scheduled(0, 30), scheduled(20, 50), scheduled(50, 60)};
        QCOMPARE(RecordingRules::mostAtOnce(list, at(25), at(35)), 3);
        QCOMPARE(RecordingRules::mostAtOnce(list, at(30), at(50)), 2);
        QCOMPARE(RecordingRules::mostAtOnce(list, at(60), at(70)), 1);
        QCOMPARE(RecordingRules::mostAtOnce(list, at(-10), at(55)), 3);
    }

    // A refresh of the guide: the same title nearest its old start, never one too far off.
    void follow() {
        Recording r = scheduled(9, 42);
        r.channelId = QStringLiteral("ch1");
        r.programme = QStringLiteral("Match");
        r.programmeStart = at(10);
        const auto moved =
            RecordingRules::follow(r, {programme("News", 10, 20), programme("Match", 25, 60),
                                       programme("Match", 200, 230)});
        QVERIFY(moved);
        QCOMPARE(moved->start, at(25).toSecsSinceEpoch());
        QVERIFY(!RecordingRules::follow(r, {programme("News", 10, 40)}));
        QVERIFY(!RecordingRules::follow(r, {programme("Match", 300, 330)}));
        GuideProgramme other = programme("Match", 10, 40);
        other.channelId = QStringLiteral("ch2");
        QVERIFY(!RecordingRules::follow(r, {other}));
    }

    // Scheduled from the guide: nothing before its start, writing from it whatever screen is
    // shown, closed at its end; kept across a restart, and one for the same programme only.
    void scheduledProgramme() {
        auto recordings = _make(_options());
        const QString id = recordings->schedule({}, _server->url("/live.ts"), "ch1", "Channel One",
                                                "Match", at(10), at(20));
        QVERIFY(!id.isEmpty());
        QCOMPARE(recordings->schedule({}, _server->url("/live.ts"), "ch1", "Channel One", "Match",
                                      at(10), at(20)),
                 id);
        QVERIFY(recordings
                    ->schedule({}, _server->url("/live.ts"), "ch1", "Channel One", "Old", at(-30),
                               at(-5))
                    .isEmpty());
        QCOMPARE(recordings->byId(id)->start, at(9));
        QCOMPARE(recordings->byId(id)->end, at(22));

        // A restart before it begins keeps it.
        recordings.reset();
        recordings = _make(_options());
        QCOMPARE(recordings->count(), 1);
        QCOMPARE(recordings->byId(id)->state, RecordingState::Scheduled);

        _now = at(9);
        QTRY_COMPARE(recordings->byId(id)->state, RecordingState::Recording);
        const QString path = recordings->filePath(*recordings->byId(id));
        QTRY_VERIFY(QFileInfo(path + ".part").size() > 0);
        _now = at(22);
        QTRY_COMPARE(recordings->byId(id)->state, RecordingState::Done);
        QVERIFY(QFileInfo(path).size() > 0);
        QVERIFY(!QFileInfo::exists(path + ".part"));
        QVERIFY(path.startsWith(_root.filePath("recordings/")));

        // The store holds it as the download service's records do.
        DownloadStore store(_root.filePath("download_tasks.sqlite"));
        const QList<DownloadRecord> records = store.records(Recording::kGroup);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].state, DownloadState::Complete);
        QCOMPARE(Recording::fromRecord(records[0])->programme, QStringLiteral("Match"));
    }

    // A programme that moves in a guide refresh is followed; once writing, only its end moves.
    void movedInRefresh() {
        auto recordings = _make(_options());
        const QString later = recordings->schedule({}, _server->url("/live.ts"), "ch1", "One",
                                                   "Match", at(30), at(60));
        const QString running = recordings->schedule({}, _server->url("/live.ts"), "ch1", "One",
                                                     "News", at(-5), at(10));
        QTRY_COMPARE(recordings->byId(running)->state, RecordingState::Recording);
        recordings->updateProgrammes("ch1",
                                     {programme("Match", 45, 75), programme("News", -5, 15)});
        QCOMPARE(recordings->byId(later)->start, at(44));
        QCOMPARE(recordings->byId(later)->end, at(77));
        QCOMPARE(recordings->byId(running)->end, at(17));
        QCOMPARE(recordings->byId(running)->state, RecordingState::Recording);
        // A guide that no longer has it leaves it where it was.
        recordings->updateProgrammes("ch1", {programme("Film", 45, 75)});
        QCOMPARE(recordings->byId(later)->start, at(44));
    }

    // The connection cap: a recording is a connection, so recording and watching another
    // channel on a one-connection subscription is said before the second starts.
    void connectionLimit_data() {
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("recording");
        QTest::addColumn<bool>("watching");
        QTest::addColumn<bool>("exceeds");
        QTest::newRow("one, recording, opening the player") << 1 << 1 << false << true;
        QTest::newRow("one, watching, recording now") << 1 << 0 << true << true;
        QTest::newRow("two, watching, recording now") << 2 << 0 << true << false;
        QTest::newRow("two, recording and watching, one more") << 2 << 1 << true << true;
        QTest::newRow("no cap from the server") << 0 << 3 << true << false;
    }
    void connectionLimit() {
        QFETCH(int, max);
        QFETCH(int, recording);
        QFETCH(bool, watching);
        QFETCH(bool, exceeds);
        QCOMPARE(ConnectionBudget::exceeds(max, recording, watching), exceeds);
    }
    void connectionMessage() {
        QVERIFY(ConnectionBudget::warning("en", 3).contains("3 connections"));
        QVERIFY(ConnectionBudget::warning("ar", 3).contains("3"));
        QVERIFY(ConnectionBudget::warning("en", 1).contains("only connection"));
        QVERIFY(ConnectionBudget::warning("ar", 1) != ConnectionBudget::warning("en", 1));

        // A scheduled one that begins while the player is open, past the cap, says so.
        auto recordings = _make(_options());
        recordings->setConnectionLimit([] { return 1; });
        recordings->setWatching(true);
        QSignalSpy warned(recordings.get(), &Recordings::connectionWarning);
        const QString id = recordings->schedule({}, _server->url("/live.ts"), "ch1", "One", "Match",
                                                at(0), at(10));
        QCOMPARE(warned.size(), 1);
        QCOMPARE(warned[0][0].toString(), id);
        QVERIFY(recordings->oneMoreExceeds(false));
    }

    // The file holds the stream as received and plays for as long as it was recorded.
    void lengthOfTheFile() {
        RecordingsOptions o = _options();
        o.clock = {};
        auto recordings = _make(o);
        QElapsedTimer clock;
        clock.start();
        const QString id = recordings->recordNow({}, _server->url("/live.ts"), "7", "Seven");
        QCOMPARE(recordings->activeCount(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(clock.elapsed() >= 3000, 5000); // the recording itself
        recordings->stop(id);
        const double recorded = clock.elapsed() / 1000.0;
        QTRY_COMPARE(recordings->byId(id)->state, RecordingState::Done);
        const std::optional<double> span =
            TsClock::seconds(recordings->filePath(*recordings->byId(id)));
        QVERIFY(span);
        // The server sends its first second at once, as live servers fill a player's buffer.
        QVERIFY2(
            std::abs(*span - (recorded + 1.0)) <= 1.0,
            qPrintable(QStringLiteral("%1 s in the file, %2 s recorded").arg(*span).arg(recorded)));
    }

    // An HLS channel: its segments, each whole, one after the other.
    void hlsSegmentsInOrder() {
        auto recordings = _make(_options());
        const QString id = recordings->recordNow({}, _server->url("/list.m3u8"), "8", "Eight");
        QTRY_COMPARE(recordings->byId(id)->state, RecordingState::Done);
        QByteArray expected;
        for (int i = 0; i < StreamServer::kSegments; ++i)
            expected += _server->pass(i);
        QCOMPARE(contents(recordings->filePath(*recordings->byId(id))), expected);
    }

    // A live HLS channel: from its newest segment on, each new one once, as the list moves.
    void hlsLive() {
        auto recordings = _make(_options());
        const QString id = recordings->recordNow({}, _server->url("/live.m3u8"), "8", "Eight");
        QTRY_VERIFY(_server->requests("/live.m3u8") >= 4);
        recordings->stop(id);
        QTRY_COMPARE(recordings->byId(id)->state, RecordingState::Done);
        const QByteArray written = contents(recordings->filePath(*recordings->byId(id)));
        QByteArray expected;
        for (int n = StreamServer::kSegments - 1; expected.size() < written.size(); ++n)
            expected += _server->pass(n);
        QCOMPARE(written.size(), expected.size());
        QVERIFY(written == expected);
        QVERIFY(written.size() >= 3 * _server->pass(0).size());
    }

    // A full disk stops the recording with its message and keeps what was written.
    void fullDisk() {
        RecordingsOptions o = _options();
        auto free = std::make_shared<qint64>(qint64(1) << 40);
        o.recorder.minFreeBytes = 1000;
        o.recorder.freeSpace = [free](const QString&) { return *free; };
        auto recordings = _make(o);
        QSignalSpy failed(recordings.get(), &Recordings::failed);
        const QString id = recordings->recordNow({}, _server->url("/live.ts"), "7", "Seven");
        const QString path = recordings->filePath(*recordings->byId(id));
        QTRY_VERIFY(QFileInfo(path + ".part").size() > 100 * 1024);
        *free = 1500;
        QTRY_COMPARE(recordings->byId(id)->state, RecordingState::Failed);
        QCOMPARE(recordings->byId(id)->error, QStringLiteral("recordingDiskFull"));
        QCOMPARE(failed.size(), 1);
        QVERIFY(QFileInfo(path).size() > 100 * 1024);
        QVERIFY(TsClock::seconds(path));
        QVERIFY(!Tr::text("en", "recordingDiskFull").isEmpty());
    }

    // A stream that keeps hanging up is reconnected, with growing waits, while the recording
    // lasts.
    void droppedConnection() {
        auto recordings = _make(_options());
        const QString id = recordings->recordNow({}, _server->url("/drop.ts"), "9", "Nine");
        QTRY_VERIFY(_server->requests("/drop.ts") >= 4);
        QCOMPARE(recordings->byId(id)->state, RecordingState::Recording);
        recordings->stop(id);
        QTRY_COMPARE(recordings->byId(id)->state, RecordingState::Done);
        QVERIFY(QFileInfo(recordings->filePath(*recordings->byId(id))).size() >=
                4 * 100 * TransportStreamLoop::kPacket);
    }

    // Killed while recording: the part written plays, the list is whole, and the next run
    // closes that part and goes on in a second one.
    void killedMidway() {
        QProcess child;
        child.start(RECORDING_CHILD, {_root.path(), _server->url("/live.ts")});
        QVERIFY(child.waitForStarted());
        const QString folder = _root.filePath("recordings");
        QString part;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QStringList parts = QDir(folder).entryList({"*.part"}, QDir::Files);
                part = parts.isEmpty() ? QString() : QDir(folder).filePath(parts.first());
                return !part.isEmpty() && QFileInfo(part).size() > 1024 * 1024;
            }(),
            10000);
        child.kill();
        QVERIFY(child.waitForFinished());
        const std::optional<double> span = TsClock::seconds(part);
        QVERIFY(span && *span > 0.5);

        // The recordings had not been started here: a new run reads the killed one's records.
        RecordingsOptions o = _options();
        o.clock = {};
        auto recordings = _make(o);
        QCOMPARE(recordings->count(), 2);
        const Recording second = recordings->list().at(0);
        const Recording first = recordings->list().at(1);
        QCOMPARE(first.part, 1);
        QCOMPARE(first.state, RecordingState::Done);
        QCOMPARE(second.part, 2);
        QCOMPARE(second.end, first.end);
        QVERIFY(second.id != first.id);
        QVERIFY(!QFileInfo::exists(part));
        QCOMPARE(TsClock::seconds(recordings->filePath(first)), span);
        QTRY_COMPARE(recordings->byId(second.id)->state, RecordingState::Recording);
        QTRY_VERIFY(QFileInfo(recordings->filePath(second) + ".part").size() > 0);
    }

    // Deleting one: the scheduled is called off, the written one goes with its file.
    void removal() {
        auto recordings = _make(_options());
        const QString later = recordings->schedule({}, _server->url("/live.ts"), "ch1", "One",
                                                   "Match", at(30), at(60));
        const QString now = recordings->recordNow({}, _server->url("/live.ts"), "7", "Seven");
        const QString path = recordings->filePath(*recordings->byId(now));
        QTRY_VERIFY(QFileInfo(path + ".part").size() > 0);
        recordings->remove(later);
        recordings->remove(now);
        QCOMPARE(recordings->count(), 0);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(path + ".part"));
        recordings.reset();
        QCOMPARE(_make(_options())->count(), 0);
    }
};

QTEST_GUILESS_MAIN(TstRecordings)
#include "tst_recordings.moc"
