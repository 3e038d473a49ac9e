#include "fakes/fake_speed_server.h"
#include "services/speedtest/speed_test.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace std::chrono_literals;

// The speed test against a local service that moves a known number of bytes a second, and
// against services that refuse, never answer, answer a web page or go away in the middle.
class TestSpeedTest : public QObject {
    Q_OBJECT

    static constexpr qint64 kRate = 2'000'000; // bytes a second: 16 Mbps

    // Short phases; the per-request limit stays long enough for a loaded machine.
    static SpeedTestLimits quick() {
        SpeedTestLimits l;
        l.requestTimeout = 3s;
        l.downloadWindow = 1500ms;
        l.downloadWait = 4s;
        l.uploadBytes = 256 * 1024;
        l.uploadWindow = 1500ms;
        l.uploadWait = 4s;
        l.liveTick = 50ms;
        return l;
    }
    static std::unique_ptr<SpeedTest> testOf(const FakeSpeedServer& server,
                                             SpeedTestLimits limits = quick()) {
        auto test = std::make_unique<SpeedTest>();
        test->setBase(SpeedTest::baseFor(server.address()));
        test->setLimits(limits);
        return test;
    }

private slots:
    void figures() {
        QCOMPARE(SpeedTest::medianPing({80, 30, 25, 40, 35, 28}), 30.0); // the 80 is dropped
        QCOMPARE(SpeedTest::rateMbps(12'500'000, 8'000'000), 12.5);
        QCOMPARE(SpeedTest::rateMbps(100, 0), 0.0);
    }

    void verdicts_data() {
        QTest::addColumn<double>("mbps");
        QTest::addColumn<QString>("key");
        QTest::newRow("35.0") << 35.0 << "speed4k";
        QTest::newRow("34.99") << 34.99 << "speedHd";
        QTest::newRow("12.5") << 12.5 << "speedHd";
        QTest::newRow("9.99") << 9.99 << "speedSd";
        QTest::newRow("5.0") << 5.0 << "speedSd";
        QTest::newRow("4.99") << 4.99 << "speedLow";
    }
    void verdicts() {
        QFETCH(double, mbps);
        QFETCH(QString, key);
        QCOMPARE(SpeedTest::verdictKey(mbps), key);
    }

    void bases_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("base");
        QTest::newRow("bare host is https") << "speed.example.com"
                                            << "https://speed.example.com";
        QTest::newRow("scheme kept, slash dropped") << "http://127.0.0.1:81/"
                                                    << "http://127.0.0.1:81";
        QTest::newRow("empty") << "  "
                               << "";
    }
    void bases() {
        QFETCH(QString, host);
        QFETCH(QString, base);
        QCOMPARE(SpeedTest::baseFor(host).toString(), base);
    }

    // Ping, download and upload against a throttled service: both rates within 20 % of it, a
    // running rate while transferring, and the six pings sent.
    void ratesFollowTheThrottle() {
        FakeSpeedServer server;
        server.setRate(kRate);
        auto test = testOf(server);
        QList<QString> phases;
        int liveUpdates = 0;
        connect(test.get(), &SpeedTest::phaseChanged, this, [&] { phases << test->phaseName(); });
        connect(test.get(), &SpeedTest::liveChanged, this,
                [&] { liveUpdates += test->live() > 0; });
        test->start();
        QTRY_VERIFY_WITH_TIMEOUT(!test->running(), 15'000);
        QCOMPARE(test->phase(), SpeedTest::Done);
        QCOMPARE(phases, (QList<QString>{"ping", "download", "upload", "done"}));
        QCOMPARE(server.requestsTo("/__down?bytes=0"), 6);
        QVERIFY(test->ping().has_value() && *test->ping() >= 0);
        const double expected = kRate * 8 / 1e6;
        qInfo() << "download" << *test->download() << "upload" << *test->upload() << "of"
                << expected << "Mbps; ping" << *test->ping() << "ms";
        QVERIFY2(qAbs(*test->download() - expected) <= 0.2 * expected,
                 qPrintable(QString::number(*test->download())));
        QVERIFY2(qAbs(*test->upload() - expected) <= 0.2 * expected,
                 qPrintable(QString::number(*test->upload())));
        QVERIFY(liveUpdates > 2);
        QCOMPARE(test->live(), 0.0);
        QVERIFY(!test->busy());
        QCOMPARE(server.requestsTo("/__down?bytes=25000000") >= 4, true);
    }

    // A service that cannot be measured fails the test with its reason, in the time limit.
    void failures_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("error");
        QTest::newRow("refuses") << "off"
                                 << "speedUnreachable";
        QTest::newRow("never answers") << "hang"
                                       << "speedTimeout";
        QTest::newRow("answers a web page") << "html"
                                            << "speedBadAnswer";
        QTest::newRow("sends no bytes") << "empty"
                                        << "speedNoData";
        QTest::newRow("no host configured") << "nohost"
                                            << "speedNoHost";
        // A ping whose body never ends: stopped at its size, or, sent slowly, at its time.
        QTest::newRow("endless answer") << "endless"
                                        << "speedBadAnswer";
        QTest::newRow("endless slow answer") << "trickle"
                                             << "speedTimeout";
    }
    void failures() {
        QFETCH(QString, how);
        QFETCH(QString, error);
        FakeSpeedServer server;
        SpeedTestLimits limits = quick();
        limits.requestTimeout = 300ms;
        limits.downloadWindow = 200ms;
        if (how == "off")
            server.switchOff();
        if (how == "hang")
            server.setBehaviour(FakeSpeedServer::Behaviour::Hang);
        if (how == "html")
            server.setBehaviour(FakeSpeedServer::Behaviour::Html);
        if (how == "empty")
            limits.downloadBytes = 0;
        if (how == "endless" || how == "trickle")
            server.setBehaviour(FakeSpeedServer::Behaviour::Endless);
        if (how == "trickle")
            server.setRate(2000); // bytes a second: far below the answer's size cap in its time
        auto test = testOf(server, limits);
        if (how == "nohost")
            test->setBase(SpeedTest::baseFor(""));
        QElapsedTimer clock;
        clock.start();
        test->start();
        QTRY_VERIFY_WITH_TIMEOUT(!test->running(), 5000);
        QCOMPARE(test->phaseName(), QString("failed"));
        QCOMPARE(test->error(), error);
        QVERIFY(clock.elapsed() < 3000);
        QCOMPARE(test->ping().has_value(), how == "empty");
        QVERIFY(!test->download() && !test->upload());
        QVERIFY(!test->busy());
    }

    // The service goes away in the middle of a transfer: the test fails, keeping what it had.
    void switchedOffMidPhase_data() {
        QTest::addColumn<int>("phase");
        QTest::newRow("download") << int(SpeedTest::Download);
        QTest::newRow("upload") << int(SpeedTest::Upload);
    }
    void switchedOffMidPhase() {
        QFETCH(int, phase);
        FakeSpeedServer server;
        server.setRate(kRate);
        auto test = testOf(server);
        test->start();
        QTRY_VERIFY_WITH_TIMEOUT(test->phase() == phase, 10'000);
        QTRY_VERIFY(server.bytesSent() + server.bytesReceived() > 0);
        QTest::qWait(100);
        server.switchOff();
        QTRY_VERIFY_WITH_TIMEOUT(!test->running(), 5000);
        QCOMPARE(test->phase(), SpeedTest::Failed);
        QCOMPARE(test->error(), QString("speedUnreachable"));
        QVERIFY(test->ping().has_value());
        QCOMPARE(test->download().has_value(), phase == SpeedTest::Upload);
        QVERIFY(!test->upload());
        QVERIFY(!test->busy());
    }

    // Stopping (the screen closes) or destroying the test ends every transfer and timer at once
    // and reports nothing more.
    void stoppingEndsEveryLoop_data() {
        QTest::addColumn<bool>("destroy");
        QTest::addColumn<int>("phase");
        QTest::newRow("stop while downloading") << false << int(SpeedTest::Download);
        QTest::newRow("stop while uploading") << false << int(SpeedTest::Upload);
        QTest::newRow("destroyed while downloading") << true << int(SpeedTest::Download);
    }
    void stoppingEndsEveryLoop() {
        QFETCH(bool, destroy);
        QFETCH(int, phase);
        FakeSpeedServer server;
        server.setRate(kRate);
        auto test = testOf(server);
        test->start();
        QTRY_VERIFY_WITH_TIMEOUT(test->phase() == phase, 10'000);
        QTRY_VERIFY(server.openConnections() >= 3);
        QSignalSpy phases(test.get(), &SpeedTest::phaseChanged);
        QSignalSpy lives(test.get(), &SpeedTest::liveChanged);
        if (destroy)
            test.reset();
        else
            test->stop();
        QTRY_COMPARE(server.openConnections(), 0);
        const qint64 moved = server.bytesSent() + server.bytesReceived();
        QTest::qWait(300);
        QCOMPARE(server.bytesSent() + server.bytesReceived(), moved);
        if (destroy)
            return;
        QVERIFY(!test->busy());
        QCOMPARE(phases.count(), 0);
        QCOMPARE(lives.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSpeedTest)
#include "tst_speed_test.moc"
