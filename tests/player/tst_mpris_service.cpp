/*
 * Tests the MPRIS service through a real session bus while a fake engine stands in for playback.
 * Each test builds a Player, registers its service on the shared session connection, and calls it
 * from a second connection owned by the test class. Caller and service live on the same thread, so
 * calls are sent asynchronously and the event loop runs until the reply arrives. Results are then
 * checked on both sides: in bus properties and in what the engine or session recorded.
 */
#include "fake_engine.h"
#include "player/info_panel.h"
#include "player/mpris_service.h"
#include "player/overlay_controller.h"
#include "player/player_session.h"
#include "player/track_chooser.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace std::chrono_literals;

namespace {

const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

// A player of three channels on the fake engine, with its MPRIS service.
struct Player {
    // Order matters: each member takes pointers to those above it, and destruction runs in
    // reverse, so the service goes first and the engine last.
    FakeEngine engine;
    PlayerSession session{&engine, nullptr, nullptr, items(), 0, false, std::nullopt};
    InfoPanel info{&engine, 1s};
    TrackChooser tracks{&engine};
    OverlayController overlay{&engine, &session, &info, &tracks, 5s};
    MprisService mpris{&overlay};

    Player() { session.start(); }

    static QList<PlayItem> items() {
        QList<PlayItem> list;
        for (const char* title : {"One", "Two", "Three"}) {
            PlayItem item;
            item.title = title;
            // The size is read before the item is appended, so the addresses number 1, 2, 3.
            item.url = QString("http://tv/%1.ts").arg(list.size() + 1);
            list << item;
        }
        list[0].logo = "http://tv/1.png";
        return list;
    }
};

// Waits for a call's answer without blocking the event loop the service answers from.
bool answered(const QDBusPendingCall& reply) {
    // An error reply counts as a failure just like no reply within five seconds.
    return QTest::qWaitFor([&] { return reply.isFinished(); }, 5000) && !reply.isError();
}

} // namespace

// The player on the session bus, as the desktop's media controls see it: a second connection
// (another program) calls it through the bus daemon.
class TestMprisService : public QObject {
    Q_OBJECT

    std::unique_ptr<QDBusConnection> _client;

    QDBusPendingReply<> call(const QString& name, const QString& method,
                             const QVariantList& args = {}) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(name, MprisService::kPath, kPlayer, method);
        message.setArguments(args);
        return _client->asyncCall(message);
    }
    // Properties.Get wraps its result in a D-Bus variant, unwrapped here. A failed read gives an
    // invalid QVariant, which converts to an empty string or false and so fails the comparisons
    // below.
    QVariant property(const QString& name, const QString& property) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            name, MprisService::kPath, "org.freedesktop.DBus.Properties", "Get");
        message << kPlayer << property;
        QDBusPendingReply<QDBusVariant> reply = _client->asyncCall(message);
        if (!answered(reply))
            return {};
        return reply.value().variant();
    }

private slots:
    void initTestCase() {
        // Skipping in initTestCase() skips the tests of the whole class.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus");
        // A connection opened under its own name gets a separate identity on the bus, distinct
        // from the shared sessionBus() the service registers on.
        _client = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, "mpris-client"));
        QVERIFY(_client->isConnected());
    }

    void playPauseNextAndTheTitleOverTheBus() {
        Player p;
        QVERIFY(p.mpris.registerOn(QDBusConnection::sessionBus()));
        const QString name = p.mpris.name();
        QCOMPARE(name, MprisService::kName);
        QVERIFY(_client->interface()->isServiceRegistered(name));

        QCOMPARE(property(name, "PlaybackStatus").toString(), QString("Paused"));
        QVERIFY(answered(call(name, "PlayPause")));
        QVERIFY(p.engine.playing());
        // The fake's playOrPause() flips its flag without emitting changed(); this setter emits it
        // before the status is read again.
        p.engine.setPlaying(true); // the engine says so
        QCOMPARE(property(name, "PlaybackStatus").toString(), QString("Playing"));

        QVERIFY(answered(call(name, "Next")));
        QCOMPARE(p.session.index(), 1);
        QCOMPARE(p.engine.opens.last().address, QString("http://tv/2.ts"));
        QVERIFY(answered(call(name, "Previous")));
        QVERIFY(answered(call(name, "Previous")));
        // Two steps back from index 1 go to 0 and then wrap round to 2, the last channel.
        QCOMPARE(p.session.index(), 2);

        const auto metadata = qdbus_cast<QVariantMap>(property(name, "Metadata"));
        QCOMPARE(metadata.value("xesam:title").toString(), QString("Three"));
        QVERIFY(!metadata.contains("mpris:length")); // not known yet
        // The last channel is current, yet Next stays available because the list wraps.
        QCOMPARE(property(name, "CanGoNext").toBool(), true);
    }

    void metadataCarriesArtworkAndLength() {
        Player p;
        QVERIFY(p.mpris.registerOn(QDBusConnection::sessionBus()));
        p.engine.setDuration(90s);
        const auto metadata = qdbus_cast<QVariantMap>(property(p.mpris.name(), "Metadata"));
        QCOMPARE(metadata.value("xesam:title").toString(), QString("One"));
        QCOMPARE(metadata.value("mpris:artUrl").toString(), QString("http://tv/1.png"));
        // MPRIS counts in microseconds: 90 s is 90,000,000.
        QCOMPARE(metadata.value("mpris:length").toLongLong(), 90'000'000LL);
    }

    void pausePlaySeekAndStop() {
        Player p;
        QVERIFY(p.mpris.registerOn(QDBusConnection::sessionBus()));
        const QString name = p.mpris.name();
        QVERIFY(answered(call(name, "Play")));
        // The second Play must leave playback running, where a toggle would pause it.
        QVERIFY(answered(call(name, "Play")));
        QVERIFY(p.engine.playing());
        QVERIFY(answered(call(name, "Pause")));
        QVERIFY(!p.engine.playing());

        // The length is set first so that the seeks have an upper bound.
        p.engine.setDuration(60s);
        p.engine.play(4s);
        // Microseconds, clamped like the overlay's own seeks.
        QVERIFY(answered(call(name, "Seek", {QVariant::fromValue(qlonglong(-10'000'000))})));
        // Seek is relative: 4 s minus 10 s is -6 s, held at zero.
        QCOMPARE(p.engine.seeks.last(), 0ms);
        QVERIFY(answered(call(name, "Seek", {QVariant::fromValue(qlonglong(20'000'000))})));
        // The fake moved to zero at once, so 20 s forward lands on 20 s, inside the 60 s length.
        QCOMPARE(p.engine.seeks.last(), 20s);

        // Stop is passed on as a signal for the owner to act on.
        QSignalSpy stop(&p.mpris, &MprisService::stopRequested);
        QVERIFY(answered(call(name, "Stop")));
        QCOMPARE(stop.count(), 1);
    }

    void goneFromTheBusOnceUnregistered() {
        auto p = std::make_unique<Player>();
        QVERIFY(p->mpris.registerOn(QDBusConnection::sessionBus()));
        // Copied out, as the name is still needed after the player is destroyed.
        const QString name = p->mpris.name();
        p->mpris.unregister();
        QVERIFY(!_client->interface()->isServiceRegistered(name));
        // Registered again, then gone with the player.
        QVERIFY(p->mpris.registerOn(QDBusConnection::sessionBus()));
        p.reset();
        QVERIFY(!_client->interface()->isServiceRegistered(name));
    }

    void aSecondPlayerOnTheSameConnectionStaysOff() {
        Player first;
        QVERIFY(first.mpris.registerOn(QDBusConnection::sessionBus()));
        Player second;
        // One object path per connection: a second player on the same connection stays off
        // the bus rather than answering for the first.
        QVERIFY(!second.mpris.registerOn(QDBusConnection::sessionBus()));
        QVERIFY(first.mpris.registered());
    }

    void withoutABusNothingFails() {
        Player p;
        // Naming an unknown connection yields a disconnected object and does not open one.
        QDBusConnection none("no-such-connection");
        QVERIFY(!none.isConnected());
        QVERIFY(!p.mpris.registerOn(none));
        QVERIFY(!p.mpris.registered());
        // Unregistering must also be harmless when registration did not succeed.
        p.mpris.unregister();
    }
};

QTEST_GUILESS_MAIN(TestMprisService)
#include "tst_mpris_service.moc"
