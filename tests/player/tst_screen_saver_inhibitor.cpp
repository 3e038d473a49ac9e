/*
 * Checks over a real session bus that ScreenSaverInhibitor takes one lock while active and gives
 * back the cookie it was granted. FakeScreenSaver plays the desktop's service and notes each
 * request, grant and release. It can hold its answers so that a test changes its mind while a
 * request is open. Calls reach it through the event loop, hence the repeated checks with a
 * timeout.
 */
#include "player/screen_saver_inhibitor.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QTest>
#include <memory>

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// The desktop's screen saver service, on a connection of its own so that calls to it go over
// the bus like calls to another program. Can hold its answers back.
class FakeScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    FakeScreenSaver()
        : _bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                             QStringLiteral("fake-screen-saver"))) {}
    // Gives up the name and the named connection, so the next test can publish again and the last
    // one finds no service.
    ~FakeScreenSaver() override {
        _bus.unregisterObject(kPath);
        _bus.unregisterService(kService);
        QDBusConnection::disconnectFromBus(_bus.name());
    }

    bool publish() {
        // The object comes first, so the path already answers once the name can be found.
        // Registering fails if another program owns the name.
        return _bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
               _bus.registerService(kService);
    }
    void answerHeld() {
        // The reply is built from the stored call, which ties it to the waiting caller. The cookie
        // keeps its unsigned type, as the caller expects.
        for (const auto& [call, cookie] : std::as_const(_held))
            _bus.send(call.createReply(QVariant::fromValue(cookie)));
        _held.clear();
    }

    bool holdAnswers = false;
    QStringList requests; // "app|reason" of every Inhibit
    QList<uint> granted;
    QList<uint> released;

public slots:
    uint Inhibit(const QString& app, const QString& reason) {
        requests << app + QLatin1Char('|') + reason;
        // Cookies count up from 40, so a first and a second lock can be told apart and neither
        // looks like an unset 0.
        const uint cookie = 40 + uint(granted.size());
        granted << cookie;
        if (holdAnswers) {
            // Stops Qt from sending the return value as the reply. The message is copied now
            // because message() is valid only during the call.
            setDelayedReply(true);
            _held.append({message(), cookie});
        }
        return cookie;
    }
    void UnInhibit(uint cookie) { released << cookie; }

private:
    QDBusConnection _bus;
    QList<std::pair<QDBusMessage, uint>> _held;
};

} // namespace

class TstScreenSaverInhibitor : public QObject {
    Q_OBJECT

private slots:
    // Skipping here skips the whole class.
    void initTestCase() {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus");
    }

    void inhibitsWhileActiveAndReleasesTheSameCookie() {
        FakeScreenSaver service;
        QVERIFY(service.publish());
        auto inhibitor = std::make_unique<ScreenSaverInhibitor>();

        inhibitor->setActive(true);
        QTRY_VERIFY(inhibitor->inhibited());
        QCOMPARE(service.requests, QStringList{"Ombrix|Playing video"});
        inhibitor->setActive(true); // no second lock
        inhibitor->setActive(false);
        // The state drops at once; the release still has to cross the bus.
        QVERIFY(!inhibitor->inhibited());
        QTRY_COMPARE(service.released, QList<uint>{40});

        // Destroyed while active: released too.
        inhibitor->setActive(true);
        QTRY_VERIFY(inhibitor->inhibited());
        inhibitor.reset();
        QTRY_COMPARE(service.released, (QList<uint>{40, 41}));
        QCOMPARE(service.requests.size(), 2);
    }

    void answerAfterTheWishChanged_data() {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QList<uint>>("released");
        QTest::addColumn<bool>("inhibited");
        // A cookie that arrives after the wish has gone must be released, or the lock would stay.
        // If the wish is back, the same cookie is kept.
        QTest::newRow("switched off") << "off" << QList<uint>{40} << false;
        QTest::newRow("destroyed") << "destroy" << QList<uint>{40} << false;
        QTest::newRow("off and on again") << "off-on" << QList<uint>{} << true;
    }
    void answerAfterTheWishChanged() {
        QFETCH(QString, then);
        QFETCH(QList<uint>, released);
        QFETCH(bool, inhibited);
        FakeScreenSaver service;
        QVERIFY(service.publish());
        service.holdAnswers = true;
        auto inhibitor = std::make_unique<ScreenSaverInhibitor>();

        inhibitor->setActive(true);
        // The grant shows the request has arrived, while its answer is still held.
        QTRY_COMPARE(service.granted.size(), 1);
        QVERIFY(inhibitor->pending());
        if (then == QLatin1String("destroy")) {
            inhibitor.reset();
        } else {
            inhibitor->setActive(false);
            if (then == QLatin1String("off-on"))
                inhibitor->setActive(true);
        }
        service.answerHeld();

        if (inhibitor) {
            QTRY_VERIFY(!inhibitor->pending());
            QCOMPARE(inhibitor->inhibited(), inhibited);
        }
        QTRY_COMPARE(service.released, released);
        QCOMPARE(service.granted.size(), 1); // one request throughout
    }

    void noServiceIsNoFailure() {
        // Needs a bus on which nobody offers the service: the request fails, which ends pending
        // without a lock.
        ScreenSaverInhibitor inhibitor;
        inhibitor.setActive(true);
        QVERIFY(inhibitor.pending());
        QTRY_VERIFY(!inhibitor.pending());
        QVERIFY(!inhibitor.inhibited());
        inhibitor.setActive(false);
        inhibitor.setActive(true); // asks again, in case the service has come since
        QTRY_VERIFY(!inhibitor.pending());
        QVERIFY(!inhibitor.inhibited());
    }
};

QTEST_GUILESS_MAIN(TstScreenSaverInhibitor)
#include "tst_screen_saver_inhibitor.moc"
