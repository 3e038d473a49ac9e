#include "fake_engine.h"
#include "player/overlay_controller.h"
#include "player/player_context.h"
#include "player/player_session.h"
#include "services/update/update_gate.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using Duration = PlaybackEngine::Duration;

namespace {

// 20:00:30 to 21:00:30 UTC: a start off the minute, as guides often have.
constexpr qint64 kStart = 1'714'593'630;
constexpr qint64 kEnd = kStart + 3600;

// Answers archive addresses as an Xtream server would: from the minute of the moment asked.
class ArchiveContext : public PlayerContext {
public:
    mutable QList<qint64> asked; // the moments addresses were asked from
    bool answers = true;

    QString rebase(const QString&) const override { return {}; }
    QFuture<void> probe() override { return QtFuture::makeReadyFuture(); }
    void addRecent(const SavedItem&) override { ++recents; }
    void saveProgress(const QString&, qint64, qint64) override {}
    QFuture<PlayDiagnosis> diagnose(const QString&, const QString&) override {
        return QtFuture::makeReadyFuture(PlayDiagnosis{});
    }
    std::optional<CatchupChannel::Opening> catchupFrom(const PlayItem& item,
                                                       qint64 from) const override {
        asked << from;
        if (!answers || !item.catchup)
            return std::nullopt;
        const qint64 minute = from - from % 60;
        return CatchupChannel::Opening{"http://a.test/timeshift/" + QString::number(minute),
                                       minute};
    }
    int recents = 0;
};

PlayItem channel(int n) {
    const QString id = QString::number(n);
    return {"Channel " + id,
            "http://a.test/live/u/p/" + id + ".ts",
            {},
            QString::number(n),
            {},
            SavedItem{"live", id, "Channel " + id, {}, {}},
            std::nullopt};
}

// Three channels, the second playing a past programme.
QList<PlayItem> listWithProgramme() {
    QList<PlayItem> items{channel(1), channel(2), channel(3)};
    items[1] = PlayItem::catchupOf(items[1], "2", "Evening news", kStart, kEnd,
                                   "http://a.test/timeshift/item");
    return items;
}

struct Player {
    FakeEngine engine;
    ArchiveContext context;
    UpdateGate gate;
    std::unique_ptr<PlayerSession> session;
    std::unique_ptr<OverlayController> overlay;

    explicit Player(bool answers = true, SessionTimings timings = {1h, 1h, 1h, 1h}) {
        context.answers = answers;
        session = std::make_unique<PlayerSession>(&engine, &context, &gate, listWithProgramme(), 1,
                                                  true, std::nullopt, timings);
        overlay = std::make_unique<OverlayController>(&engine, session.get(), nullptr, nullptr, 1h);
        session->start();
    }
    QString lastOpened() const { return engine.opens.last().address; }
};

} // namespace

class TestCatchupPlayback : public QObject {
    Q_OBJECT

private slots:
    void theItemKeepsItsProgrammeAndChannelThroughItsMapForm() {
        const PlayItem item = listWithProgramme().at(1);
        QCOMPARE(item.title, QString("Evening news"));
        QCOMPARE(PlayItem::fromVariant(item.toVariant()), item);
        const PlayItem live = item.liveItem();
        QCOMPARE(live, channel(2));
        // A plain channel is its own live item, and its map form has no catch-up part.
        QCOMPARE(channel(1).liveItem(), channel(1));
        QVERIFY(!channel(1).toVariant().contains("catchup"));
    }

    // The programme's own time line: the opening's minute plus what the engine has played.
    void theTimeLineRunsFromTheProgrammesStart() {
        Player p;
        QVERIFY(p.session->catchup());
        QVERIFY(!p.overlay->live());
        QCOMPARE(p.lastOpened(), QString("http://a.test/timeshift/%1").arg(kStart - 30));
        QCOMPARE(p.engine.opens.last().start, std::nullopt);
        QCOMPARE(p.overlay->seekMax(), 3600'000.0);
        // The address starts 30 s before the programme: those seconds are not part of it.
        p.engine.play(20s);
        QCOMPARE(p.overlay->seekValue(), 0.0);
        p.engine.play(90s);
        QCOMPARE(p.overlay->seekValue(), 60'000.0);
        QCOMPARE(p.overlay->positionText(), QString("01:00"));
        p.engine.play(2h);
        QCOMPARE(p.overlay->seekValue(), 3600'000.0);
    }

    // An archive streamed without a length cannot seek in place: the seek opens a new address
    // from the minute sought, and the time line counts from there.
    void seekingOpensTheArchiveAtTheSoughtMinute_data() {
        QTest::addColumn<qint64>("target"); // ms into the programme
        QTest::addColumn<qint64>("asked");  // the moment asked for
        QTest::addColumn<qint64>("opened"); // the minute the address starts at
        QTest::newRow("middle") << qint64(1800'500) << kStart + 1800 << kStart + 1770;
        QTest::newRow("before the start") << qint64(-60'000) << kStart << kStart - 30;
        // The last second still has an address; the end itself has none.
        QTest::newRow("past the end") << qint64(7200'000) << kEnd - 1 << kEnd - 30;
    }
    void seekingOpensTheArchiveAtTheSoughtMinute() {
        QFETCH(qint64, target);
        QFETCH(qint64, asked);
        QFETCH(qint64, opened);
        Player p;
        p.engine.play(60s);
        p.overlay->seekTo(double(target));
        QCOMPARE(p.context.asked.last(), asked);
        QCOMPARE(p.lastOpened(), QString("http://a.test/timeshift/%1").arg(opened));
        // Streamed without a length, it cannot skip the seconds before the moment either.
        QCOMPARE(p.engine.opens.last().start, std::nullopt);
        QVERIFY(p.engine.seeks.isEmpty());
        p.engine.play(40s);
        QCOMPARE(
            p.session->catchupPosition(),
            std::clamp(Duration((opened - kStart) * 1000 + 40'000), Duration(0), Duration(3600s)));
        // A seek is no new start: the channel is not put in the recents again.
        QCOMPARE(p.context.recents, 1);
    }

    // An archive served with a length seeks inside it; outside it a new address is asked for.
    void aStreamOfKnownLengthSeeksInPlace() {
        Player p;
        p.engine.setDuration(3630s);
        p.engine.play(60s);
        const auto opens = p.engine.opens.size();
        p.overlay->seekTo(600'000);
        QCOMPARE(p.engine.seeks, QList<Duration>{630s});
        QCOMPARE(p.engine.opens.size(), opens);

        // Beyond what the stream holds: a new address, the seconds before the moment skipped.
        p.engine.setDuration(1200s);
        p.overlay->seekTo(1800'500);
        QCOMPARE(p.lastOpened(), QString("http://a.test/timeshift/%1").arg(kStart + 1770));
        QCOMPARE(p.engine.opens.last().start, std::optional<Duration>(30'500ms));
    }

    void withoutAnAddressASeekStays() {
        Player p(false);
        // The item's own address plays the programme from its start.
        QCOMPARE(p.lastOpened(), QString("http://a.test/timeshift/item"));
        p.engine.play(100s);
        p.overlay->seekTo(1800'000);
        QCOMPARE(p.engine.opens.size(), 1);
        QCOMPARE(p.session->catchupPosition(), 100s);
    }

    void liveReturnsToTheChannelsStream() {
        Player p;
        QSignalSpy items(p.session.get(), &PlayerSession::itemChanged);
        p.overlay->goLive();
        QCOMPARE(p.lastOpened(), channel(2).url);
        QCOMPARE(items.size(), 1);
        QVERIFY(!p.session->catchup());
        QVERIFY(p.overlay->live());
        QCOMPARE(p.session->currentItem().value("title").toString(), QString("Channel 2"));
        QCOMPARE(p.session->index(), 1);
    }

    // Up and down zap through the list's channels, live; left and right seek in the programme.
    void keysZapToLiveChannelsAndSeekInTheProgramme() {
        Player p;
        p.engine.play(630s);
        QCOMPARE(p.overlay->key(Qt::Key_Left), OverlayController::Handled);
        QCOMPARE(p.context.asked.last(), kStart + 590);
        // The new opening starts at kStart + 570, its minute.
        p.overlay->key(Qt::Key_Right);
        QCOMPARE(p.context.asked.last(), kStart + 580);
        QCOMPARE(p.overlay->key(Qt::Key_Down), OverlayController::Handled);
        QCOMPARE(p.session->index(), 2);
        QCOMPARE(p.lastOpened(), channel(3).url);
        // Back on the channel of the programme: it plays live now.
        p.overlay->key(Qt::Key_Up);
        QCOMPARE(p.session->index(), 1);
        QCOMPARE(p.lastOpened(), channel(2).url);
        QVERIFY(!p.session->catchup());
    }

    // The programme's end goes on live; a stream that stops midway reconnects where it was.
    void theEndGoesLiveAndABreakReconnectsInThePlace() {
        {
            Player p;
            p.engine.play(3600s);
            p.engine.end();
            QCOMPARE(p.lastOpened(), channel(2).url);
        }
        {
            SessionTimings quick{1h, 1h, 1h, 1h};
            quick.retryStep = 1ms;
            Player p(true, quick);
            p.engine.play(1230s);
            p.engine.end();
            QVERIFY(p.session->reconnecting());
            QTRY_COMPARE_WITH_TIMEOUT(p.engine.opens.size(), 2, 5000);
            QCOMPARE(p.context.asked.last(), kStart + 1200);
            QCOMPARE(p.lastOpened(), QString("http://a.test/timeshift/%1").arg(kStart + 1170));
            QVERIFY(p.session->catchup());
        }
    }
};

QTEST_GUILESS_MAIN(TestCatchupPlayback)
#include "tst_catchup_playback.moc"
