#include "../accounts/app_state_fixture.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

// The stream address of the fixture's account, credentials and all.
QString streamOf(const AppStateFixture& f, const QString& id) {
    return f.server.address(0) + "/live/alice/secret/" + id + ".ts";
}

QList<FakePanel::Request> faultsAt(const FakePanel& panel) {
    QList<FakePanel::Request> found;
    for (const FakePanel::Request& r : panel.requests())
        if (r.field("action") == "fault")
            found << r;
    return found;
}

// No field of a fault report holds the password.
bool passwordNeverSent(const FakePanel& panel) {
    for (const FakePanel::Request& r : faultsAt(panel))
        for (const auto& [name, value] : r.fields)
            if (value.contains("secret"))
                return false;
    return true;
}

} // namespace

class TestFaultReports : public QObject {
    Q_OBJECT

private slots:
    // The diagnosis against a real client, server and panel: each way the server fails, and
    // the network check when it does not answer at all.
    void diagnosis_data() {
        QTest::addColumn<FakeXtreamServer::Behaviour>("server");
        QTest::addColumn<QJsonObject>("status");
        QTest::addColumn<bool>("networkUp");
        QTest::addColumn<QString>("reason");
        using B = FakeXtreamServer::Behaviour;
        const QJsonObject active{
            {"status", "Active"}, {"max_connections", "2"}, {"active_cons", "1"}};
        QTest::newRow("works: the stream itself") << B::Answer << active << true << "stream";
        QTest::newRow("expired") << B::Answer
                                 << QJsonObject{{"status", "Expired"}, {"exp_date", "1600000000"}}
                                 << true << "expired";
        QTest::newRow("expiry date passed")
            << B::Answer << QJsonObject{{"status", "Active"}, {"exp_date", "1600000000"}} << true
            << "expired";
        QTest::newRow("disabled") << B::Answer << QJsonObject{{"status", "Disabled"}} << true
                                  << "banned";
        QTest::newRow("401") << B::Unauthorized << active << true << "banned";
        QTest::newRow("200 with a web page") << B::Html << active << true << "blocked";
        QTest::newRow("500") << B::ServerError << active << true << "server";
        QTest::newRow("slow past its limit, network up") << B::Hang << active << true << "blocked";
        QTest::newRow("nothing, network down") << B::Refuse << active << false << "offline";
    }
    void diagnosis() {
        QFETCH(FakeXtreamServer::Behaviour, server);
        QFETCH(QJsonObject, status);
        QFETCH(bool, networkUp);
        QFETCH(QString, reason);
        AppStateFixture f;
        f.panel.setAnswer("matches", QJsonObject{{"on", true}, {"matches", QJsonArray()}});
        f.wait(f.state->login(f.account("a")).future());
        f.server.addAccount("alice", "secret", status);
        f.server.setBehaviourAll(server);
        if (!networkUp)
            f.panel.setBehaviour(0, FakePanel::Behaviour::Refuse);
        const PlayDiagnosis d = f.wait(f.state->diagnosePlay().future());
        QCOMPARE(d.reason, reason);
        QCOMPARE(d.info.has_value(), server == FakeXtreamServer::Behaviour::Answer);
    }

    // An account at its limit is asked again after the pause; the second answer decides.
    void limitIsCheckedTwice_data() {
        QTest::addColumn<QString>("secondActive");
        QTest::addColumn<QString>("reason");
        QTest::newRow("still 2 of 2") << "2"
                                      << "limit";
        QTest::newRow("a place came free") << "1"
                                           << "stream";
    }
    void limitIsCheckedTwice() {
        QFETCH(QString, secondActive);
        QFETCH(QString, reason);
        AppStateFixture f;
        f.timing.limitRecheck = 80ms;
        f.restart();
        f.wait(f.state->login(f.account("a")).future());
        f.server.addAccount("alice", "secret",
                            {{"status", "Active"}, {"max_connections", "2"}, {"active_cons", "2"}});
        QList<qint64> checks;
        QElapsedTimer clock;
        clock.start();
        connect(&f.server, &FakeXtreamServer::received, this,
                [&](const FakeXtreamServer::Request& r) {
                    if (!r.path.endsWith("player_api.php") || !r.action().isEmpty())
                        return;
                    checks << clock.elapsed();
                    if (checks.size() == 2) // before the second answer is written
                        f.server.addAccount("alice", "secret",
                                            {{"status", "Active"},
                                             {"max_connections", "2"},
                                             {"active_cons", secondActive}});
                });
        const PlayDiagnosis d = f.wait(f.state->diagnosePlay().future());
        QCOMPARE(checks.size(), 2);
        QVERIFY(checks[1] - checks[0] >= 80);
        QCOMPARE(d.reason, reason);
        QCOMPARE(d.info->activeCons, secondActive.toLongLong());
        QCOMPARE(d.info->maxConnections, 2);
    }

    void withoutAnAccountNothingToSay() {
        AppStateFixture f;
        const PlayDiagnosis d = f.wait(f.state->diagnosePlay().future());
        QCOMPARE(d.reason, QString());
        QVERIFY(!d.info);
    }

    // The panel gets what failed and why, never the address with its credentials.
    void streamFaultReport() {
        AppStateFixture f;
        f.wait(f.state->login(f.account("a")).future());
        f.panel.clearRequests();
        const QString title = QString(140, 'T') + QString(60, 'x');
        f.state->reportStreamFault(streamOf(f, "1234"), title, "limit");
        f.state->reportStreamFault("not an address", "Plain", "");
        QTRY_COMPARE(faultsAt(f.panel).size(), 2);
        const FakePanel::Request first = faultsAt(f.panel)[0];
        QCOMPARE(first.field("kind"), QString("stream"));
        QCOMPARE(first.field("type"), QString("live"));
        QCOMPARE(first.field("sid"), QString("1234"));
        QCOMPARE(first.field("name"), title.left(150));
        QCOMPARE(first.field("server"), f.server.address(0));
        QCOMPARE(first.field("reason"), QString("limit"));
        QVERIFY(!first.field("mac").isEmpty());
        const FakePanel::Request second = faultsAt(f.panel)[1];
        QCOMPARE(second.field("sid"), QString());
        QVERIFY(!second.names().contains("reason"));
        QVERIFY(passwordNeverSent(f.panel));
    }

    // Crash reports are cleaned, sent once per text and at most three times a run.
    void crashReports() {
        AppStateFixture f;
        f.wait(f.state->login(f.account("a")).future());
        f.panel.clearRequests();
        const QString leaking = "GET " + streamOf(f, "9") + " failed; password=secret";
        f.state->reportCrash({"SIGSEGV", leaking}, "#0 main\n#1 start");
        f.state->reportCrash({"SIGSEGV", leaking}, "#0 main\n#1 start"); // a repeat
        f.state->reportCrash({"SocketException", "reset"}, {});          // not ours
        f.state->reportCrash({"QmlError", "x"}, {}, "image resource service");
        f.state->reportCrash({"QmlError", "two"}, {}, "qml");
        f.state->reportCrash({"QtCritical", "three"}, {});
        f.state->reportCrash({"SIGABRT", "four"}, {}); // over the limit
        QTRY_COMPARE(faultsAt(f.panel).size(), 3);
        QTest::qWait(50);
        const QList<FakePanel::Request> sent = faultsAt(f.panel);
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[0].field("kind"), QString("crash"));
        QCOMPARE(sent[0].field("error"),
                 QString("SIGSEGV: GET <url> failed; password=… | #0 main | #1 start"));
        QCOMPARE(sent[0].field("server"), f.server.address(0));
        QCOMPARE(sent[1].field("error"), QString("QmlError: two"));
        QCOMPARE(sent[2].field("error"), QString("QtCritical: three"));
        QVERIFY(passwordNeverSent(f.panel));
    }

    void nothingSentWithoutAPanel() {
        AppStateFixture f(false);
        f.wait(f.state->login(f.account("a")).future());
        f.state->reportStreamFault(streamOf(f, "1"), "One", "stream");
        f.state->reportCrash({"SIGSEGV", "x"}, {});
        QTest::qWait(50);
        QVERIFY(faultsAt(f.panel).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFaultReports)
#include "tst_fault_reports.moc"
