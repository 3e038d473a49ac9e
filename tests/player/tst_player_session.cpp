/*
 * Drives a PlayerSession through a hand-moved engine and a recording context, and checks how it
 * stalls, reconnects, zaps, ends, saves positions and closes. Fixture wires the three together and
 * starts the session in its constructor, so a test begins with one opening already recorded. The
 * test then feeds engine events such as play(), fail() or end() and reads the result from the
 * session, from the engine's list of openings and from what the context was asked. Timers are real
 * but set per test: short where one must fire, an hour where it must not. The last test leaves the
 * fakes aside and checks AppPlayerContext on an app state with a test server.
 */
#include "accounts/app_state_fixture.h"
#include "fake_engine.h"
#include "player/app_player_context.h"
#include "player/player_context.h"
#include "player/player_session.h"
#include "services/accounts/personal_library.h"
#include "services/update/update_gate.h"

#include <QElapsedTimer>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

using namespace std::chrono_literals;
using Duration = PlaybackEngine::Duration;
using OptionalDuration = std::optional<Duration>;

namespace {

// Records what the session asks of the program. A probe can be held until answered by hand.
class RecordingContext : public PlayerContext {
public:
    // One saved resume position, in milliseconds. The defaulted equality lets QCOMPARE check whole
    // lists of saves, so an extra or reordered save fails a test as well as a wrong one.
    struct Save {
        QString key;
        qint64 position;
        qint64 duration;
        bool operator==(const Save&) const = default;
    };

    QHash<QString, QString> moves; // rebase answers; anything else: nothing to say
    // Mutable because rebase() is const, yet a test must see whether it was asked at all.
    mutable QStringList rebased;
    QList<SavedItem> recents;
    QList<Save> saves;
    int probes = 0;
    bool holdProbes = false;

    // An address that is not in moves gives a null string, which stands for no answer; the session
    // is then expected to open the address unchanged.
    QString rebase(const QString& url) const override {
        rebased << url;
        return moves.value(url);
    }
    // Counts the probe before choosing how to answer, so probes also includes those still held.
    // Without holdProbes the future is already finished and the reconnection can go on.
    QFuture<void> probe() override {
        ++probes;
        if (!holdProbes)
            return QtFuture::makeReadyFuture();
        // Held probes are kept in the order asked, so answerProbe(0) finishes the first one held
        // even after a second has gone out.
        _held.push_back(std::make_unique<QPromise<void>>());
        _held.back()->start();
        return _held.back()->future();
    }
    // The index counts held probes only, not those answered at once; at() throws if no such probe
    // was held.
    void answerProbe(int n) { _held.at(n)->finish(); }
    // Diagnoses asked for (url and title), each answered by hand.
    QList<QPair<QString, QString>> diagnosed;
    // Never answers by itself: the future stays open until answerDiagnosis(), which lets a test
    // move the session on in between.
    QFuture<PlayDiagnosis> diagnose(const QString& url, const QString& title) override {
        diagnosed.append({url, title});
        _diagnoses.push_back(std::make_unique<QPromise<PlayDiagnosis>>());
        _diagnoses.back()->start();
        return _diagnoses.back()->future();
    }
    void answerDiagnosis(int n, PlayDiagnosis answer) {
        // The result has to go in before finish(), because a finished promise takes no more
        // results.
        _diagnoses.at(n)->addResult(std::move(answer));
        _diagnoses.at(n)->finish();
    }
    void addRecent(const SavedItem& item) override { recents << item; }
    // Records each call without filtering or merging, so the tests see exactly what the session
    // chose to save and how often.
    void saveProgress(const QString& key, qint64 positionMs, qint64 durationMs) override {
        saves << Save{key, positionMs, durationMs};
    }

private:
    std::vector<std::unique_ptr<QPromise<void>>> _held;
    std::vector<std::unique_ptr<QPromise<PlayDiagnosis>>> _diagnoses;
};

// A film has a progress key, so its position can be saved, and a saved item, so it can enter the
// recents.
PlayItem movie(int n) {
    const QString id = QString::number(n);
    return {"Movie " + id, "http://a.test/movie/u/p/" + id + ".mp4",     {}, {},
            "movie:" + id, SavedItem{"movie", id, "Movie " + id, {}, {}}};
}

// The empty fifth field is the progress key: a channel has no position to resume. Its number is n
// + 1, so channel(0) carries "1".
PlayItem channel(int n) {
    const QString id = QString::number(n);
    return {"Channel " + id,
            "http://a.test/live/u/p/" + id + ".ts",
            "http://a.test/logo/" + id + ".png",
            QString::number(n + 1),
            {},
            SavedItem{"live", id, "Channel " + id, {}, {}}};
}

// Episodes differ in address and progress key but share one saved item, the series, so positions
// are kept per episode while the recents name the series.
PlayItem episode(int n) {
    const QString id = QString::number(n);
    return {"Episode " + id, "http://a.test/series/u/p/" + id + ".mp4", {}, {},
            "episode:" + id, SavedItem{"series", "9", "Series", {}, {}}};
}

// Episodes count from 1 and list indexes from 0: season(3) holds episodes 1, 2 and 3, and index 0
// is episode 1.
QList<PlayItem> season(int count) {
    QList<PlayItem> items;
    for (int i = 1; i <= count; ++i)
        items << episode(i);
    return items;
}

// A local path instead of a network address, and no saved item, so playing it adds nothing to the
// recents. It still has a progress key.
PlayItem download() {
    return {"Film", "/home/viewer/Downloads/film.mp4", {}, {}, "movie:7", std::nullopt};
}

// Nothing fires unless a test shortens it.
constexpr SessionTimings kNever{1h, 1h, 1h, 1h};

// A timer may fire up to a twentieth early (coarse timers).
bool waitedAtLeast(const QElapsedTimer& clock, Duration expected) {
    // Allows a tenth less than expected, rounded down: for 15 ms the bound is 135 / 10 = 13 ms.
    // Only the lower bound is checked, since a busy machine may delay a timer for long.
    return clock.elapsed() >= expected.count() * 9 / 10;
}

// The session holds pointers to the engine, the context and the gate, so it is declared last:
// members are destroyed in reverse order and the session goes first.
struct Fixture {
    FakeEngine engine;
    RecordingContext context;
    UpdateGate gate;
    std::unique_ptr<PlayerSession> session;

    // Starts the session at once, so opens[0] exists when the constructor returns. Whatever must
    // be in place before the first opening cannot be set through this fixture.
    Fixture(QList<PlayItem> items, bool live, SessionTimings timings, int index = 0,
            OptionalDuration start = {}) {
        session = std::make_unique<PlayerSession>(&engine, &context, &gate, std::move(items), index,
                                                  live, start, timings);
        session->start();
    }
    // Fails the current opening until the error view shows, letting each reconnection open.
    void failUntilErrorShown() {
        // Needs a short retryStep, since each round waits for a real reopening. A QTRY_COMPARE
        // that fails returns from this helper only, which is why callers check errorShown()
        // themselves.
        for (int i = 0; i < PlayerSession::kMaxRetries; ++i) {
            const auto before = engine.opens.size();
            engine.fail();
            QTRY_COMPARE(engine.opens.size(), before + 1);
        }
        // One failure more than the retries allowed: this one brings up the error view instead of
        // another reconnection.
        engine.fail();
    }
};

} // namespace

// No state is shared between the tests: each builds its own session, so they can run alone or in
// another order. A slot ending in _data supplies the rows for the test of the same name.
class TestPlayerSession : public QObject {
    Q_OBJECT

private slots:
    // The three items differ in what they leave empty: the film has no logo or number, the channel
    // no progress key, the download no saved item.
    void playItemVariantRoundTrip() {
        for (const PlayItem& item : {movie(3), channel(4), download()}) {
            QCOMPARE(PlayItem::fromVariant(item.toVariant()), item);
        }
        // A missing saved item leaves its key out of the map altogether, instead of writing an
        // empty one that would have to be told apart when read back.
        QVERIFY(!download().toVariant().contains("saved"));
    }

    // A close without an open is ignored and silent. After that the count must still be right: two
    // opens and one close leave 1, not 0.
    void updateGateNeverBelowZero() {
        UpdateGate gate;
        QSignalSpy spy(&gate, &UpdateGate::playerOpenChanged);
        gate.playerClosed();
        QCOMPARE(gate.playerOpen(), 0);
        QCOMPARE(spy.count(), 0);
        gate.playerOpened();
        gate.playerOpened();
        gate.playerClosed();
        QCOMPARE(gate.playerOpen(), 1);
    }

    // The two stall limits are far apart on purpose: 1 ms after the start, 200 ms before it. If
    // the session used the wrong one, the stall would show long before the 180 ms checked below.
    void streamThatNeverStarts() {
        Fixture f({movie(1)}, false,
                  {.stallBeforeStart = 200ms,
                   .stallAfterStart = 1ms,
                   .retryStep = 40ms,
                   .progressEvery = 1h});
        // When each step happened, taken as it happens.
        QElapsedTimer clock;
        // Minus one means not yet happened. The handlers keep only the first time, so later
        // signals cannot move the measurement.
        qint64 stalledAt = -1;
        qint64 reopenedAt = -1;
        connect(f.session.get(), &PlayerSession::reconnectingChanged, this,
                [&] { stalledAt = stalledAt < 0 ? clock.elapsed() : stalledAt; });
        connect(f.session.get(), &PlayerSession::opened, this,
                [&] { reopenedAt = reopenedAt < 0 ? clock.elapsed() : reopenedAt; });
        clock.start();
        f.engine.setBuffering(true);
        QVERIFY(!f.session->reconnecting());
        QTRY_VERIFY(reopenedAt >= 0);
        QVERIFY(stalledAt >= 200 * 9 / 10); // the watchdog before the first frame, not after
        // The reopening comes a full retry step after the stall was noticed: at least 36 ms of the
        // 40, with the timer's tolerance.
        QVERIFY(reopenedAt - stalledAt >= 40 * 9 / 10);
        QCOMPARE(f.engine.opens.size(), 2);
        // Nothing had played, so there is no position to go back to and the address is opened
        // without a start.
        QCOMPARE(f.engine.opens[1].start, OptionalDuration());
        QCOMPARE(f.session->retries(), 1);
        // Reopening alone does not end the reconnection; that takes playback, and the engine has
        // shown none yet.
        QVERIFY(f.session->reconnecting());
        QCOMPARE(f.context.probes, 1);
    }

    // The same stall at 42 s restarts a film where it stopped, but a channel without a position,
    // since its stream goes on without the viewer.
    void stallAfterPlayback_data() {
        QTest::addColumn<bool>("live");
        QTest::addColumn<OptionalDuration>("restart");
        QTest::newRow("movie: at the last position") << false << OptionalDuration(42s);
        QTest::newRow("channel: at the live point") << true << OptionalDuration();
    }
    void stallAfterPlayback() {
        QFETCH(bool, live);
        QFETCH(OptionalDuration, restart);
        const PlayItem item = live ? channel(0) : movie(1);
        // Only the watchdog after the start can fire here, because the other limit is an hour. The
        // 200 ms step leaves time to read the failure position before the reopening.
        Fixture f({item}, live,
                  {.stallBeforeStart = 1h,
                   .stallAfterStart = 30ms,
                   .retryStep = 200ms,
                   .progressEvery = 1h});
        f.engine.play(42s);
        QVERIFY(f.session->started());
        f.engine.setBuffering(true);
        QTRY_VERIFY(f.session->reconnecting());
        QCOMPARE(f.session->failurePosition(), Duration(42s));
        QTRY_COMPARE(f.engine.opens.size(), 2);
        QCOMPARE(f.engine.opens[1].address, item.url);
        QCOMPARE(f.engine.opens[1].start, restart);
        // The new opening counts as not started until it plays, so the longer limit for a first
        // frame applies to it again.
        QVERIFY(!f.session->started());
        QCOMPARE(f.context.recents.size(), 1); // a reconnection is no new viewing
    }

    // A stream may recover by itself during the wait before a reconnection. The session then has
    // to drop the reconnection, or it would interrupt a picture that is playing again.
    void recoveryCancelsPendingReconnection() {
        Fixture f({movie(1)}, false,
                  {.stallBeforeStart = 1h,
                   .stallAfterStart = 1h,
                   .retryStep = 30ms,
                   .progressEvery = 1h});
        QSignalSpy reconnecting(f.session.get(), &PlayerSession::reconnectingChanged);
        f.engine.play(10s);
        f.engine.fail();
        QVERIFY(f.session->reconnecting());
        f.engine.play(11s); // not yet past the failure point by more than a second
        QVERIFY(f.session->reconnecting());
        // Failed at 10 s, so 11 s is exactly one second on and not enough, while 11.2 s is more
        // than one second and counts as recovered.
        f.engine.play(11'200ms);
        QVERIFY(!f.session->reconnecting());
        // One signal when the reconnection was announced and one when it was called off; the step
        // to 11 s in between adds none.
        QCOMPARE(reconnecting.count(), 2);
        // More than three times the 30 ms step, so a timer left running would have fired by now.
        QTest::qWait(100);
        QCOMPARE(f.engine.opens.size(), 1);
        // The probe belongs to the end of the wait, not to the failure itself, so a recovery
        // during the wait leaves it unasked.
        QCOMPARE(f.context.probes, 0);
    }

    // The probe is answered asynchronously, so its answer can arrive when the failure it was asked
    // for is over. Only the answer to the latest failure may reopen the stream.
    void answerAfterRecoveryReopensNothing() {
        Fixture f(
            {movie(1)}, false,
            {.stallBeforeStart = 1h, .stallAfterStart = 1h, .retryStep = 1ms, .progressEvery = 1h});
        f.context.holdProbes = true;
        f.engine.play(10s);
        f.engine.fail();
        QTRY_COMPARE(f.context.probes, 1);
        QCOMPARE(f.session->retries(), 1);
        // 1.5 s past the failure at 10 s, so the session recovers while the first probe is still
        // out.
        f.engine.play(11'500ms);
        QVERIFY(!f.session->reconnecting());
        // A new failure while the first probe is still out: that probe's answer is stale.
        f.engine.fail();
        QTRY_COMPARE(f.context.probes, 2);
        f.context.answerProbe(0);
        // Gives the stale answer time to be delivered; without the wait the next check would pass
        // before the session had heard it.
        QTest::qWait(20);
        QCOMPARE(f.engine.opens.size(), 1);
        f.context.answerProbe(1);
        QTRY_COMPARE(f.engine.opens.size(), 2);
        // The start is the second failure's position, not the 10 s of the first.
        QCOMPARE(f.engine.opens[1].start, OptionalDuration(11'500ms));
    }

    void liveRecoveryCountsFromTheLivePoint() {
        // After a reconnection a channel's position starts again near zero: waiting for it to
        // pass the position it failed at would keep "reconnecting" up for as long as it played.
        Fixture f(
            {channel(0)}, true,
            {.stallBeforeStart = 1h, .stallAfterStart = 1h, .retryStep = 1ms, .progressEvery = 1h});
        // A position far above what the new opening will reach, so a session comparing against 300
        // s would still be reconnecting below.
        f.engine.play(300s);
        f.engine.fail();
        QTRY_COMPARE(f.engine.opens.size(), 2);
        f.engine.play(500ms);
        QVERIFY(f.session->reconnecting());
        // Measured from zero, 500 ms is less than a second and 1500 ms is more. Recovery also
        // clears the retry count, so the next break gets the full number of attempts.
        f.engine.play(1'500ms);
        QVERIFY(!f.session->reconnecting());
        QCOMPARE(f.session->retries(), 0);
    }

    // A local file is retried like a stream, but there is no server to ask about it, so no
    // diagnosis is requested.
    void fiveReconnectionsThenErrorView_data() {
        QTest::addColumn<PlayItem>("item");
        QTest::addColumn<int>("diagnoses");
        QTest::newRow("network stream") << movie(1) << 1;
        QTest::newRow("downloaded file") << download() << 0;
    }
    void fiveReconnectionsThenErrorView() {
        QFETCH(PlayItem, item);
        QFETCH(int, diagnoses);
        // The wait grows with each attempt: 15, 30, 45, 60 and 75 ms for the five reconnections.
        constexpr Duration step = 15ms;
        Fixture f({item}, false,
                  {.stallBeforeStart = 1h,
                   .stallAfterStart = 1h,
                   .retryStep = step,
                   .progressEvery = 1h});
        f.engine.play(40s);
        for (int i = 0; i < PlayerSession::kMaxRetries; ++i) {
            QElapsedTimer clock;
            clock.start();
            f.engine.fail();
            // The first opening plus i + 1 reconnections. The next failure may only be sent once
            // this has happened, or it would fall into a wait already running.
            QTRY_COMPARE(f.engine.opens.size(), i + 2);
            QVERIFY(waitedAtLeast(clock, step * (i + 1))); // 2, 4, 6, 8, 10 s at the real step
            // The engine reads position zero after every opening, and none of these attempts
            // plays. The 40 s must therefore be kept from the first failure and not read again at
            // each one.
            QCOMPARE(f.engine.opens.last().start, OptionalDuration(40s));
            QCOMPARE(f.session->retries(), i + 1);
        }
        QVERIFY(!f.session->errorShown());
        f.engine.fail();
        QVERIFY(f.session->errorShown());
        QVERIFY(!f.session->reconnecting());
        QCOMPARE(f.context.diagnosed.size(), diagnoses);
        f.engine.fail(); // the error view is up: no more retries, no second diagnosis
        QTest::qWait(int(step.count()) * 3);
        // One opening at the start and five reconnections; the failure on the error view adds
        // none.
        QCOMPARE(f.engine.opens.size(), 6);
        QCOMPARE(f.context.diagnosed.size(), diagnoses);
        QCOMPARE(f.context.recents.size(), item.saved ? 1 : 0);

        f.session->retry();
        // Checked without waiting: a retry by the viewer opens at once, with no delay, and still
        // goes back to the 40 s.
        QCOMPARE(f.engine.opens.size(), 7);
        QCOMPARE(f.engine.opens.last().start, OptionalDuration(40s));
        QVERIFY(!f.session->errorShown());
        QCOMPARE(f.session->retries(), 0);
        f.engine.fail(); // counts from the first reconnection again
        QVERIFY(f.session->reconnecting());
    }

    // The diagnosis is asked for the failed item under its title; its answer names the error
    // only on the error view it was asked for: after a retry, a zap or closing it is dropped.
    void diagnosisShownOnlyOnItsOwnErrorView_data() {
        // The empty string leaves the session on its error view; the other rows leave that view
        // before the answer comes.
        QTest::addColumn<QString>("moveOn");
        QTest::addColumn<QString>("shown");
        QTest::newRow("still on the error view") << ""
                                                 << "limit";
        QTest::newRow("retried") << "retry"
                                 << "";
        QTest::newRow("zapped") << "zap"
                                << "";
        QTest::newRow("closed") << "close"
                                << "";
    }
    void diagnosisShownOnlyOnItsOwnErrorView() {
        QFETCH(QString, moveOn);
        QFETCH(QString, shown);
        Fixture f(
            {channel(0), channel(1)}, true,
            {.stallBeforeStart = 1h, .stallAfterStart = 1h, .retryStep = 1ms, .progressEvery = 1h});
        f.failUntilErrorShown();
        QVERIFY(f.session->errorShown());
        QCOMPARE(f.context.diagnosed.size(), 1);
        QCOMPARE(f.context.diagnosed[0].first, channel(0).url);
        QCOMPARE(f.context.diagnosed[0].second, channel(0).title);
        // The error view is up before the diagnosis is answered, so it has to do without a reason
        // at first.
        QCOMPARE(f.session->errorReason(), QString());
        if (moveOn == "retry")
            f.session->retry();
        else if (moveOn == "zap")
            f.session->zap(1);
        else if (moveOn == "close")
            f.session->close();
        UserInfo info;
        info.maxConnections = 2;
        info.activeCons = 2;
        f.context.answerDiagnosis(0, {info, "limit"});
        // Delivers the answer before the comparison. Where no reason is expected, the next check
        // is true from the start and would pass without ever letting a late answer in.
        QCoreApplication::processEvents();
        QTRY_COMPARE(f.session->errorReason(), shown);
        // The account details that came with the answer follow the same rule as the reason: both
        // are kept or both dropped.
        QCOMPARE(f.session->diagnosis().info.has_value(), !shown.isEmpty());
        if (shown.isEmpty())
            return;
        f.session->retry(); // a fresh attempt starts without a reason
        QCOMPARE(f.session->errorReason(), QString());
    }

    // Closing must stop the pending reconnection, release the engine and the gate once, and still
    // save the position, even though the session is destroyed before the save arrives.
    void closingWhileReconnectionPending() {
        Fixture f({movie(1)}, false,
                  {.stallBeforeStart = 1h,
                   .stallAfterStart = 1h,
                   .retryStep = 20ms,
                   .progressEvery = 1h});
        // Attached after the fixture has opened the player, so the single change counted below is
        // the close.
        QSignalSpy gate(&f.gate, &UpdateGate::playerOpenChanged);
        QCOMPARE(f.gate.playerOpen(), 1);
        f.engine.setDuration(100min);
        f.engine.play(30min);
        f.engine.fail();
        QVERIFY(f.session->reconnecting());

        f.session->close();
        QCOMPARE(f.gate.playerOpen(), 0);
        QCOMPARE(f.engine.disposals, 1);
        QVERIFY(f.context.saves.isEmpty()); // handed over only after the teardown
        // The engine may still report after the close. Neither this position nor the failure may
        // have an effect: the save below must say 30 minutes, not 31.
        f.engine.play(31min);
        f.engine.fail();
        // A second close is harmless: no second disposal, no second change of the gate and no
        // second save.
        f.session->close();
        QCOMPARE(f.engine.disposals, 1);
        QCOMPARE(gate.count(), 1);
        f.session.reset(); // the screen is gone before the save arrives

        const RecordingContext::Save expected{"movie:1", 30 * 60'000, 100 * 60'000};
        // The save comes through the event loop after the session is gone, so it cannot depend on
        // the session. It reads 1'800'000 of 6'000'000 ms.
        QTRY_COMPARE(f.context.saves, QList<RecordingContext::Save>{expected});
        // Five times the retry step: a reconnection that outlived the close would show as a second
        // opening.
        QTest::qWait(100);
        QCOMPARE(f.engine.opens.size(), 1);
        QCOMPARE(f.context.saves.size(), 1);
        QCOMPARE(f.gate.playerOpen(), 0);
    }

    // Zapping wraps around at both ends: with three items, one step on from index 2 gives 0 and
    // one step back from 0 gives 2.
    void zapping_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("expected");
        QTest::newRow("next from the last goes to the first") << 3 << 2 << 1 << 0;
        QTest::newRow("previous from the first goes to the last") << 3 << 0 << -1 << 2;
        QTest::newRow("next") << 3 << 1 << 1 << 2;
        QTest::newRow("single item: next") << 1 << 0 << 1 << 0;
        QTest::newRow("single item: previous") << 1 << 0 << -1 << 0;
    }
    void zapping() {
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(int, step);
        QFETCH(int, expected);
        QList<PlayItem> items;
        for (int i = 0; i < count; ++i)
            items << movie(i);
        // The five minutes belong to the first opening only; an item reached by zapping must not
        // inherit them.
        Fixture f(items, false, kNever, index, 5min);
        QCOMPARE(f.engine.opens[0].start, OptionalDuration(5min));
        f.engine.setDuration(60min);
        f.engine.play(20min);
        QSignalSpy indexChanged(f.session.get(), &PlayerSession::indexChanged);

        f.session->zap(step);
        QCOMPARE(f.session->index(), expected);
        QCOMPARE(f.session->currentItem().value("title").toString(), items[expected].title);
        // With a single item the step leads back to the same one. It must keep playing untouched:
        // no reopening, no save and no index change.
        if (count < 2) {
            QCOMPARE(f.engine.opens.size(), 1);
            QVERIFY(f.context.saves.isEmpty());
            QCOMPARE(indexChanged.count(), 0);
            return;
        }
        QCOMPARE(indexChanged.count(), 1);
        QCOMPARE(f.engine.opens.size(), 2);
        QCOMPARE(f.engine.opens[1].address, items[expected].url);
        QCOMPARE(f.engine.opens[1].start, OptionalDuration()); // the next item from its start
        const RecordingContext::Save left{items[index].progressKey, 20 * 60'000, 60 * 60'000};
        // The item left behind is saved under its own key, 1'200'000 of 3'600'000 ms. Unlike on
        // closing, the save is there as soon as zap() returns.
        QCOMPARE(f.context.saves, QList<RecordingContext::Save>{left});
    }

    void zapLeavesTheErrorView() {
        Fixture f(
            {channel(0), channel(1)}, true,
            {.stallBeforeStart = 1h, .stallAfterStart = 1h, .retryStep = 1ms, .progressEvery = 1h});
        f.failUntilErrorShown();
        QVERIFY(f.session->errorShown());
        f.session->zap(1);
        QVERIFY(!f.session->errorShown());
        // The new item starts with its own full set of retries; otherwise the failure below would
        // go straight back to the error view.
        QCOMPARE(f.session->retries(), 0);
        f.engine.fail();
        QVERIFY(f.session->reconnecting());
    }

    void recentsAndResumePositions() {
        // A channel goes to the recents but keeps no position; a movie's is saved periodically.
        Fixture live(
            {channel(0), channel(1)}, true,
            {.stallBeforeStart = 1h, .stallAfterStart = 1h, .retryStep = 1h, .progressEvery = 5ms});
        // Position and length are both known, so nothing but its being a channel keeps the save
        // away.
        live.engine.setDuration(10min);
        live.engine.play(10min);
        live.session->zap(1);
        live.engine.play(20s);
        // Several periods of the 5 ms save timer, and the short wait after close() leaves room for
        // a save handed over late.
        QTest::qWait(30);
        live.session->close();
        QTest::qWait(10);
        QVERIFY(live.context.saves.isEmpty());
        QCOMPARE(live.context.recents, (QList<SavedItem>{*channel(0).saved, *channel(1).saved}));

        Fixture film(
            {movie(1)}, false,
            {.stallBeforeStart = 1h, .stallAfterStart = 1h, .retryStep = 1h, .progressEvery = 5ms});
        film.engine.setDuration(90min);
        // The timer has had time to run, but with no frame shown a save would replace the film's
        // stored position with zero.
        QTest::qWait(20);
        QVERIFY(film.context.saves.isEmpty()); // not started: nothing of this item to keep
        film.engine.play(20min);
        QTRY_VERIFY(!film.context.saves.isEmpty());
        QCOMPARE(film.context.saves.first().key, QString("movie:1"));
        QCOMPARE(film.context.saves.first().position, 20 * 60'000);
        QCOMPARE(film.context.recents, QList<SavedItem>{*movie(1).saved});
    }

    void addressRebasedUnlessLocal_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("asked");
        QTest::newRow("moved onto the address in use") << "http://a.test/live/u/p/1.ts"
                                                       << "http://b.test/live/u/p/1.ts"
                                                       << "http://b.test/live/u/p/1.ts" << true;
        QTest::newRow("nothing to say: unchanged") << "http://a.test/live/u/p/1.ts"
                                                   << ""
                                                   << "http://a.test/live/u/p/1.ts" << true;
        // An answer is registered for the local path too, so opening the file unchanged proves
        // that the session never asked for it.
        QTest::newRow("local file as it is") << "/home/viewer/Downloads/film.mp4"
                                             << "http://b.test/x"
                                             << "/home/viewer/Downloads/film.mp4" << false;
    }
    // Built without Fixture, because the answers must be in the context before start() opens the
    // first address. The session is declared last here as well, so it is destroyed before what it
    // points to.
    void addressRebasedUnlessLocal() {
        QFETCH(QString, url);
        QFETCH(QString, answer);
        QFETCH(QString, opened);
        QFETCH(bool, asked);
        FakeEngine engine;
        RecordingContext context;
        UpdateGate gate;
        context.moves.insert(url, answer);
        PlayItem item = movie(1);
        item.url = url;
        PlayerSession session(&engine, &context, &gate, {item}, 0, false, {}, kNever);
        session.start();
        QCOMPARE(engine.opens.size(), 1);
        QCOMPARE(engine.opens[0].address, opened);
        QCOMPARE(context.rebased.contains(url), asked);
    }

    // The spinner's rule: the engine waits for data or a reconnection is pending; a pause and
    // the end are no wait.
    void waitingOnlyForData_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("waiting");
        QTest::newRow("opening") << "opening" << true;
        QTest::newRow("playing") << "playing" << false;
        QTest::newRow("paused") << "paused" << false;
        QTest::newRow("buffering after the start") << "buffering" << true;
        QTest::newRow("reconnecting") << "reconnecting" << true;
        QTest::newRow("played to its end") << "ended" << false;
        QTest::newRow("error shown") << "error" << false;
    }
    void waitingOnlyForData() {
        QFETCH(QString, state);
        QFETCH(bool, waiting);
        Fixture f({movie(1)}, false,
                  {.stallBeforeStart = 1h,
                   .stallAfterStart = 1h,
                   .retryStep = state == "error" ? 1ms : 1h,
                   .progressEvery = 1h});
        if (state == "opening") {
            f.engine.setBuffering(true);
        } else if (state == "error") {
            f.failUntilErrorShown();
        } else {
            f.engine.setDuration(60s);
            // The remaining rows all start from a film that plays at 20 s and change one thing, so
            // the result can be put down to that change.
            f.engine.play(20s);
            if (state == "paused")
                f.engine.setPlaying(false);
            else if (state == "buffering")
                f.engine.setBuffering(true);
            else if (state == "reconnecting")
                f.engine.fail();
            else if (state == "ended")
                f.engine.end();
        }
        QCOMPARE(f.session->waiting(), waiting);
    }

    void waitingAnnouncesItsChanges() {
        Fixture f({movie(1)}, false, kNever);
        QSignalSpy changes(f.session.get(), &PlayerSession::waitingChanged);
        f.engine.setBuffering(true);
        f.engine.play(1s);
        f.engine.setPlaying(false);
        // Buffering turns waiting on and playing turns it off. The pause changes nothing and must
        // not be announced, so there are two signals for three events.
        QCOMPARE(changes.count(), 2);
        QVERIFY(!f.session->waiting());
    }

    // The end of an item: a film or the season's last episode closes the player with its
    // resume position forgotten, an episode with another after it starts the count, and a
    // channel, which has no end, reconnects.
    void theEndOfAnItem_data() {
        QTest::addColumn<QList<PlayItem>>("items");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("live");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<int>("nextIn");
        QTest::addColumn<bool>("forgotten");
        QTest::newRow("film") << QList<PlayItem>{movie(1)} << 0 << false << true << 0 << true;
        QTest::newRow("the season's last episode") << season(3) << 2 << false << true << 0 << true;
        QTest::newRow("an episode with a next") << season(3) << 0 << false << false << 4 << true;
        QTest::newRow("channel") << QList<PlayItem>{channel(1), channel(2)} << 0 << true << false
                                 << 0 << false;
    }
    void theEndOfAnItem() {
        QFETCH(QList<PlayItem>, items);
        QFETCH(int, index);
        QFETCH(bool, live);
        QFETCH(bool, finished);
        QFETCH(int, nextIn);
        QFETCH(bool, forgotten);
        // The count starts at 4 and its step lasts an hour, so nextIn() can be read before it
        // moves.
        SessionTimings timings = kNever;
        timings.nextEpisodeCount = 4;
        timings.countStep = 1h;
        Fixture f(items, live, timings, index, 50s);
        QSignalSpy ends(f.session.get(), &PlayerSession::finished);
        f.engine.setDuration(live ? 0s : 60s);
        // One second short of the end, so that the save at 60'000 shows the length being used and
        // not the last position seen.
        f.engine.play(59s);
        f.engine.end();

        QCOMPARE(ends.count(), finished ? 1 : 0);
        QCOMPARE(f.session->nextIn(), nextIn);
        QCOMPARE(f.session->reconnecting(), live);
        // The count does not move the index: until it runs out, the ended episode is still the
        // current one.
        QCOMPARE(f.session->index(), index);
        const QString key = items[index].progressKey;
        // An item that ended is saved with its position equal to its length, and this is how the
        // tests recognise a forgotten resume position.
        const auto atTheEnd = QList<RecordingContext::Save>{{key, 60'000, 60'000}};
        QCOMPARE(f.context.saves, forgotten ? atTheEnd : QList<RecordingContext::Save>{});
        // Closing afterwards keeps the end's word: no position from the ended item.
        f.session->close();
        QTest::qWait(10);
        QCOMPARE(f.context.saves, forgotten ? atTheEnd : QList<RecordingContext::Save>{});
    }

    // A film served without byte ranges has no length the engine can seek in: its end is
    // where it stopped.
    void anEndWithoutAKnownLengthIsForgottenAtItsLastPosition() {
        Fixture f({movie(1)}, false, kNever);
        QSignalSpy ends(f.session.get(), &PlayerSession::finished);
        f.engine.play(42s);
        f.engine.end();
        QCOMPARE(ends.count(), 1);
        // With no length from the engine, the last position serves as both numbers, so the save
        // still reads as a finished film.
        QCOMPARE(f.context.saves, (QList<RecordingContext::Save>{{"movie:1", 42'000, 42'000}}));
        QVERIFY(!f.session->reconnecting());
    }

    void theCountPlaysTheNextEpisodeFromItsStart() {
        SessionTimings timings = kNever;
        timings.nextEpisodeCount = 3;
        timings.countStep = 5ms;
        Fixture f(season(3), false, timings, 0, 30s);
        QList<int> counts;
        // Connected before the end, so that the first value, 3, is recorded too.
        connect(f.session.get(), &PlayerSession::nextInChanged, this,
                [&] { counts << f.session->nextIn(); });
        QSignalSpy ends(f.session.get(), &PlayerSession::finished);
        f.engine.setDuration(60s);
        f.engine.play(60s);
        f.engine.end();
        QCOMPARE(f.session->nextIn(), 3);
        QTRY_COMPARE(f.engine.opens.size(), 2);
        QCOMPARE(f.engine.opens[1].address, episode(2).url);
        // The 30 s given to the fixture were for the first episode; the next one opens from its
        // start.
        QCOMPARE(f.engine.opens[1].start, OptionalDuration());
        QCOMPARE(f.session->index(), 1);
        QCOMPARE(f.session->nextIn(), 0);
        QCOMPARE(counts, (QList<int>{3, 2, 1, 0}));
        QCOMPARE(ends.count(), 0);
        // Going on to the next episode is a new viewing and enters the recents again, which a
        // reconnection does not.
        QCOMPARE(f.context.recents.size(), 2);
        // The next one's own position is kept again.
        f.engine.play(20s);
        f.session->close();
        // The first save is the end of episode 1, the second the position of episode 2 on closing.
        // That second one shows that the mark left by the end does not carry over.
        QTRY_COMPARE(f.context.saves.size(), 2);
        QCOMPARE(f.context.saves.last().key, episode(2).progressKey);
    }

    void theCardPlaysNowOrGivesUp_data() {
        QTest::addColumn<bool>("playNow");
        QTest::newRow("play now") << true;
        QTest::newRow("cancel") << false;
    }
    void theCardPlaysNowOrGivesUp() {
        QFETCH(bool, playNow);
        SessionTimings timings = kNever;
        // The count cannot run down by itself, so what happens below comes from the call alone.
        timings.countStep = 1h;
        Fixture f(season(2), false, timings);
        QSignalSpy ends(f.session.get(), &PlayerSession::finished);
        f.engine.setDuration(60s);
        f.engine.play(60s);
        f.engine.end();
        // The count was not set in the timings, so this is its default.
        QCOMPARE(f.session->nextIn(), 10);
        if (playNow)
            f.session->playNext();
        else
            f.session->cancelNext();
        QCOMPARE(f.session->nextIn(), 0);
        QCOMPARE(f.engine.opens.size(), playNow ? 2 : 1);
        QCOMPARE(f.session->index(), playNow ? 1 : 0);
        // Giving up the count finishes the player, as the end of a last episode does; playing on
        // does not.
        QCOMPARE(ends.count(), playNow ? 0 : 1);
        // Without a count neither does anything.
        f.session->playNext();
        f.session->cancelNext();
        // The count is already over, so a late or repeated press neither skips an episode nor
        // finishes a second time.
        QCOMPARE(f.engine.opens.size(), playNow ? 2 : 1);
        QCOMPARE(ends.count(), playNow ? 0 : 1);
    }

    void zappingCallsTheCountOff() {
        SessionTimings timings = kNever;
        timings.countStep = 1h;
        Fixture f(season(3), false, timings);
        f.engine.play(60s);
        f.engine.end();
        QVERIFY(f.session->nextIn() > 0);
        f.session->zap(-1);
        QCOMPARE(f.session->nextIn(), 0);
        // One step back from index 0 wraps to 2. Index 1 would mean that the counted episode had
        // won over the viewer's choice.
        QCOMPARE(f.session->index(), 2);
    }

    // Going to the background pauses; asked again before the engine has answered, it stays
    // paused rather than toggling back, and nothing resumes it afterwards.
    void theBackgroundPausesAndNothingResumes_data() {
        QTest::addColumn<bool>("live");
        QTest::newRow("film") << false;
        QTest::newRow("channel") << true;
    }
    void theBackgroundPausesAndNothingResumes() {
        QFETCH(bool, live);
        Fixture f({live ? channel(1) : movie(1)}, live, kNever);
        f.engine.play(10s);
        // The fake's pause() changes its state without emitting changed(), so the session has
        // heard nothing when it is asked the second time. A toggle would start playback again
        // there.
        f.session->pauseForBackground();
        QVERIFY(!f.engine.playing());
        f.session->pauseForBackground();
        QVERIFY(!f.engine.playing());
        QVERIFY(!f.session->waiting());
    }

    // Before a login there is no account to follow: an address gets no answer and a probe is
    // finished at once, so playback is not held up.
    void appContextFollowsTheCurrentAccount() {
        AppStateFixture f;
        AppPlayerContext context(f.state->session(), f.state->faults());
        QCOMPARE(context.rebase("http://x.test/live/u/p/1.ts"), QString());
        QVERIFY(context.probe().isFinished());

        // The server in use is address(1), and address(0) is a backup of the same account.
        const Account account({.id = "a",
                               .name = "a",
                               .server = f.server.address(1),
                               .username = "alice",
                               .password = "secret",
                               .backups = {f.server.address(0)}});
        f.wait(f.state->session()->login(account).future());
        // An address on the backup is moved onto the server in use, with its path kept as it was.
        QCOMPARE(context.rebase(f.server.address(0) + "/live/alice/secret/1.ts"),
                 f.server.address(1) + "/live/alice/secret/1.ts");
        f.wait(context.probe());

        context.addRecent(*movie(9).saved);
        // The context passes recents and positions on to the library of the account logged in, so
        // they are read back from there.
        QCOMPARE(f.state->session()->library()->recents().first(), *movie(9).saved);
        context.saveProgress("movie:9", 20 * 60'000, 90 * 60'000);
        QVERIFY(f.state->session()->library()->progressOf("movie:9").has_value());
    }
};

// No window is needed, only an event loop: the session's timers and the futures of its context are
// delivered through it.
QTEST_GUILESS_MAIN(TestPlayerSession)
#include "tst_player_session.moc"
