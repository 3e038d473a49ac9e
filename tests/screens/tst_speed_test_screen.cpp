/*
 * Drives the speed-test screen with real key presses against a local server held to a fixed byte
 * rate, so the figure on screen can be checked against a known answer. `_open` does the shared
 * work: it fills in the deployment and shortened limits, signs in, waits for home and pushes the
 * screen, and returns null when a wait runs out. The tests then read the page by object name and
 * the traffic from the server's own counters. Where a server is used it is declared before the
 * harness, so it outlives the program that talks to it.
 */
#include "fakes/fake_speed_server.h"
#include "l10n/tr.h"
#include "screen_harness.h"

#include <QDir>

using namespace std::chrono_literals;

// The speed-test screen of the real program against a local, throttled speed-test service:
// a whole run with its verdict, back in the middle stopping every transfer, and a deployment
// without a speed-test host offering only the external site.
class TestSpeedTestScreen : public QObject {
    Q_OBJECT

private:
    // A null `server` leaves the host key out of the deployment, which is how the test without a
    // host gets its page.
    static std::unique_ptr<ScreenHarness> _open(FakeSpeedServer* server,
                                                const QString& language = "en",
                                                const QString& appearance = "light") {
        auto h = std::make_unique<ScreenHarness>();
        if (server)
            h->deploymentExtra.insert("speedTestHost", server->address());
        h->deploymentExtra.insert("speedTestSite", "https://www.speed.example.com/");
        // Two windows of 1.5 s keep the timed part of a run near 3 s, well inside the waits below.
        h->speedTestLimits.downloadWindow = 1500ms;
        h->speedTestLimits.uploadWindow = 1500ms;
        h->speedTestLimits.uploadBytes = 256 * 1024;
        h->seed({h->account("a1")}, "a1");
        h->start(false, language);
        h->startup->settings()->setAppearance(appearance);
        // A failed check inside start() returns from start() alone, so the failure has to be asked
        // for here.
        if (QTest::currentTestFailed() || !h->showApp() ||
            !QTest::qWaitFor([&] { return h->item("tab_live"); }))
            return nullptr;
        h->push("settings/SpeedTestScreen");
        if (!QTest::qWaitFor([&] { return h->topName() == "speedTestScreen"; }))
            return nullptr;
        return h;
    }
    // The tile must already be on the page: the value is looked up inside it and read without a
    // null check.
    static QString statOf(ScreenHarness& h, const QString& tile) {
        return ScreenHarness::find(h.anywhere(tile), "statValue")->property("text").toString();
    }

private slots:

    // Start: the phases run, then the download figure, its verdict and the three results;
    // the button now offers another test. With OMBRIX_SCREENSHOTS set, the result is saved.
    void aRunShowsTheResultAndVerdict_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("appearance");
        QTest::newRow("en") << "en"
                            << "light";
        QTest::newRow("ar") << "ar"
                            << "dark";
    }
    void aRunShowsTheResultAndVerdict() {
        QFETCH(QString, language);
        QFETCH(QString, appearance);
        FakeSpeedServer server;
        server.setRate(2'000'000); // 16 Mbps: good for HD
        auto h = _open(&server, language, appearance);
        QVERIFY(h);
        const bool en = language == "en";
        QCOMPARE(h->text("phaseLabel"), en ? QString("Press start to test your internet speed")
                                           : Tr::text("ar", "speedIdle"));
        QCOMPARE(h->text("bigNumber"), QString("—"));
        QTRY_COMPARE(h->focusName(), QString("startButton"));
        h->key(Qt::Key_Return);
        QTRY_VERIFY(h->anywhere("progress"));
        QTRY_COMPARE_WITH_TIMEOUT(h->text("phaseLabel"), Tr::text(language, "download"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(h->anywhere("verdict"), 15'000);
        QVERIFY(!h->anywhere("progress"));
        QCOMPARE(h->text("verdict"), Tr::text(language, "speedHd"));
        // The comparison above follows the text table; this literal also pins the English wording
        // itself.
        if (en)
            QCOMPARE(h->text("verdict"), QString("Good: enough for FHD/HD"));
        const double shown = h->text("bigNumber").toDouble();
        // 2,000,000 bytes/s × 8 is 16 Mbps; the bounds are 20 % either side, 12.8 and 19.2.
        QVERIFY2(shown > 12.8 && shown < 19.2, qPrintable(h->text("bigNumber")));
        QVERIFY(statOf(*h, "pingTile").endsWith(" ms"));
        QVERIFY(statOf(*h, "downloadTile").endsWith(h->text("bigNumber") + " Mbps"));
        QVERIFY(statOf(*h, "uploadTile").endsWith(" Mbps"));
        QCOMPARE(h->text("startText"), Tr::text(language, "testAgain"));
        const QString shots = qEnvironmentVariable("OMBRIX_SCREENSHOTS");
        if (shots.isEmpty())
            return;
        QDir().mkpath(shots);
        QVERIFY(h->view.grabWindow().save(
            QString("%1/speedtest-%2-%3.png").arg(shots, language, appearance)));
    }

    // Back during the download: the screen goes and every transfer ends at once.
    void backStopsEveryTransfer() {
        FakeSpeedServer server;
        server.setRate(2'000'000);
        auto h = _open(&server);
        QVERIFY(h);
        QTRY_COMPARE(h->focusName(), QString("startButton"));
        h->key(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(h->text("phaseLabel"), QString("Download"), 10'000);
        // Waiting for four open connections makes sure back interrupts parallel transfers, not a
        // single one.
        QTRY_VERIFY(server.openConnections() >= 4);
        h->key(Qt::Key_Escape);
        QTRY_COMPARE(server.openConnections(), 0);
        // The count is taken once no connection is open; 300 ms later it must not have grown.
        const qint64 sent = server.bytesSent();
        QTest::qWait(300);
        QCOMPARE(server.bytesSent(), sent);
        // Leaving during the download must not let the run go on to a later phase.
        QCOMPARE(server.requestsTo("/__up"), 0);
        QTRY_VERIFY(h->topName() != "speedTestScreen");
    }

    // No host configured: the screen says so and offers only the external site.
    void withoutAHostOnlyTheSite() {
        auto h = _open(nullptr);
        QVERIFY(h);
        QCOMPARE(h->text("phaseLabel"), Tr::text("en", "speedNoHost"));
        QVERIFY(!h->anywhere("startButton"));
        QVERIFY(!h->anywhere("bigNumber"));
        QTRY_COMPARE(h->focusName(), QString("siteButton"));
        QCOMPARE(h->text("siteName"), QString("speed.example.com"));
        h->key(Qt::Key_Return);
        QCOMPARE(h->opened, QList<QUrl>{QUrl("https://www.speed.example.com/")});
    }
};

QTEST_MAIN(TestSpeedTestScreen)
#include "tst_speed_test_screen.moc"
