/*
 * Exercises the fault service of the application state: how it explains a failed playback, and
 * what it tells the panel about stream faults and crashes. Each test with a service builds its own
 * AppStateFixture, which brings a fake streaming server and a fake panel, and mostly logs in
 * first. Diagnoses are read from the returned future, while reports go out without a result and
 * are looked up among the requests the panel received. The cleaning of crash texts is tested
 * directly, as a plain function from texts to text.
 */
#include "../accounts/app_state_fixture.h"
#include "services/faults/fault_report.h"

#include <QDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// The stream address of the fixture's account, credentials and all.
QString streamOf(const AppStateFixture& f, const QString& id) {
    // The password written here is the word that passwordNeverSent() searches for, so the two have
    // to change together.
    return f.server.address(0) + "/live/alice/secret/" + id + ".ts";
}

// Picks the fault reports out of everything the panel was asked, login included, in the order they
// arrived.
QList<FakePanel::Request> faultsAt(const FakePanel& panel) {
    QList<FakePanel::Request> found;
    for (const FakePanel::Request& r : panel.requests())
        if (r.field("action") == "fault")
            found << r;
    return found;
}

// No field of a fault report holds the password.
bool passwordNeverSent(const FakePanel& panel) {
    // Looks inside every value, so a password within a longer address is found too. Without any
    // reports the answer is also true, so callers first check that some arrived.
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
        // One of two connections in use: the account is in order and has room, so a row with it
        // differs from the first only in how the server or the network behaves.
        const QJsonObject active{
            {"status", "Active"}, {"max_connections", "2"}, {"active_cons", "1"}};
        QTest::newRow("works: the stream itself") << B::Answer << active << true << "stream";
        QTest::newRow("expired") << B::Answer
                                 << QJsonObject{{"status", "Expired"}, {"exp_date", "1600000000"}}
                                 << true << "expired";
        // The status still says Active, but 1600000000 lies in September 2020; the date alone is
        // enough for "expired".
        QTest::newRow("expiry date passed")
            << B::Answer << QJsonObject{{"status", "Active"}, {"exp_date", "1600000000"}} << true
            << "expired";
        QTest::newRow("disabled") << B::Answer << QJsonObject{{"status", "Disabled"}} << true
                                  << "banned";
        QTest::newRow("401") << B::Unauthorized << active << true << "banned";
        QTest::newRow("200 with a web page") << B::Html << active << true << "blocked";
        QTest::newRow("500") << B::ServerError << active << true << "server";
        // A server that hangs and one that refuses both leave the diagnosis without an answer.
        // Whether the panel can be reached then separates "blocked" from "offline".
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
        // The login comes before the server and panel are made to fail, so that the failure meets
        // the diagnosis and not the login.
        f.wait(f.state->session()->login(f.account("a")).future());
        f.server.addAccount("alice", "secret", status);
        f.server.setBehaviourAll(server);
        // The panel stands in for the rest of the network: when it refuses as well, nothing can be
        // reached.
        if (!networkUp)
            f.panel.setBehaviour(0, FakePanel::Behaviour::Refuse);
        const PlayDiagnosis d = f.wait(f.state->faults()->diagnosePlay().future());
        QCOMPARE(d.reason, reason);
        // Account details are there exactly when the server gave a proper answer, also for an
        // expired or disabled account. An error, a web page or silence leaves them empty.
        QCOMPARE(d.info.has_value(), server == FakeXtreamServer::Behaviour::Answer);
    }

    // An account at its limit is asked again after the pause; the second answer decides.
    void limitIsCheckedTwice_data() {
        // The number of connections in use that the second check finds; the maximum is 2 in both
        // rows.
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
        // A short pause keeps the test quick; the smallest gap checked below is the same 80 ms.
        f.timing.limitRecheck = 80ms;
        f.restart();
        f.wait(f.state->session()->login(f.account("a")).future());
        f.server.addAccount("alice", "secret",
                            {{"status", "Active"}, {"max_connections", "2"}, {"active_cons", "2"}});
        QList<qint64> checks;
        QElapsedTimer clock;
        clock.start();
        connect(&f.server, &FakeXtreamServer::received, this,
                [&](const FakeXtreamServer::Request& r) {
                    // Only a player_api.php request without an action asks for the account's
                    // status. Others, such as those for lists, must not count as checks.
                    if (!r.path.endsWith("player_api.php") || !r.action().isEmpty())
                        return;
                    checks << clock.elapsed();
                    if (checks.size() == 2) // before the second answer is written
                        f.server.addAccount("alice", "secret",
                                            {{"status", "Active"},
                                             {"max_connections", "2"},
                                             {"active_cons", secondActive}});
                });
        const PlayDiagnosis d = f.wait(f.state->faults()->diagnosePlay().future());
        // Exactly two: an account still at its limit is not asked a third time.
        QCOMPARE(checks.size(), 2);
        QVERIFY(checks[1] - checks[0] >= 80);
        QCOMPARE(d.reason, reason);
        // The details are those of the second answer, so they agree with the reason given.
        QCOMPARE(d.info->activeCons, secondActive.toLongLong());
        QCOMPARE(d.info->maxConnections, 2);
    }

    // Nobody has logged in, yet the future still has to finish, with an empty reason and no
    // details, or the wait would not get its result.
    void withoutAnAccountNothingToSay() {
        AppStateFixture f;
        const PlayDiagnosis d = f.wait(f.state->faults()->diagnosePlay().future());
        QCOMPARE(d.reason, QString());
        QVERIFY(!d.info);
    }

    // The panel gets what failed and why, never the address with its credentials.
    void streamFaultReport() {
        AppStateFixture f;
        f.wait(f.state->session()->login(f.account("a")).future());
        f.panel.clearRequests();
        // 200 characters, of which the report keeps the first 150: all 140 of the one letter and
        // 10 of the other. The change of letter shows that the cut is made at the end.
        const QString title = QString(140, 'T') + QString(60, 'x');
        f.state->faults()->reportStreamFault(streamOf(f, "1234"), title, "limit");
        // Text that is no address still gives a report, with an empty stream id, and an empty
        // reason is left out instead of being sent as an empty field.
        f.state->faults()->reportStreamFault("not an address", "Plain", "");
        // The reports are sent asynchronously, so this polls until both have reached the panel.
        QTRY_COMPARE(faultsAt(f.panel).size(), 2);
        const FakePanel::Request first = faultsAt(f.panel)[0];
        QCOMPARE(first.field("kind"), QString("stream"));
        QCOMPARE(first.field("type"), QString("live"));
        QCOMPARE(first.field("sid"), QString("1234"));
        QCOMPARE(first.field("name"), title.left(150));
        // Only the server's base address is sent, without the path that holds the user name and
        // password.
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
        // Eight reports go in and three come out. The repeat and the three that are filtered out
        // do not use up the limit, or the two after them would be missing.
        AppStateFixture f;
        f.wait(f.state->session()->login(f.account("a")).future());
        f.panel.clearRequests();
        // The password appears twice, in the address and after "password=", and each place is
        // cleaned by itself.
        const QString leaking = "GET " + streamOf(f, "9") + " failed; password=secret";
        f.state->faults()->reportCrash({"SIGSEGV", leaking}, "#0 main\n#1 start");
        f.state->faults()->reportCrash({"SIGSEGV", leaking}, "#0 main\n#1 start"); // a repeat
        f.state->faults()->reportCrash({"SocketException", "reset"}, {});          // not ours
        // The same kind of error can be a real fault; here the context in the third argument marks
        // it as one about images, and it is dropped.
        f.state->faults()->reportCrash({"QmlError", "x"}, {}, "image resource service");
        // A poster that answers 404, as the QML engine words it: a warning, not a crash.
        f.state->faults()->reportCrash({"QmlError",
                                        "Error transferring http://h/p.jpg - server replied: "
                                        "Not Found"},
                                       "qrc:/Ombrix/widgets/NetImage.qml:52:5", "qml");
        f.state->faults()->reportCrash({"QtCritical", "two"}, {});
        f.state->faults()->reportCrash({"std::terminate", "three"}, {});
        f.state->faults()->reportCrash({"SIGABRT", "four"}, {}); // over the limit
        QTRY_COMPARE(faultsAt(f.panel).size(), 3);
        // The check above passes as soon as three have arrived. The extra time lets a wrongly sent
        // fourth one show up before the final count.
        QTest::qWait(50);
        const QList<FakePanel::Request> sent = faultsAt(f.panel);
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[0].field("kind"), QString("crash"));
        // The form is type, colon, message, then each line of the backtrace after a bar.
        QCOMPARE(sent[0].field("error"),
                 QString("SIGSEGV: GET <url> failed; password=… | #0 main | #1 start"));
        QCOMPARE(sent[0].field("server"), f.server.address(0));
        QCOMPARE(sent[1].field("error"), QString("QtCritical: two"));
        QCOMPARE(sent[2].field("error"), QString("std::terminate: three"));
        QVERIFY(passwordNeverSent(f.panel));
    }

    // What a crash text keeps of a backtrace and a message: module base names and offsets, no
    // folder (the home folder names the user), no absolute address, no C library frame, no
    // credentials.
    void crashTextCleaning_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stack");
        QTest::addColumn<QString>("expected");
        // The absolute address goes whether or not a space stands before its bracket, while a
        // frame number such as "#1" stays. An empty message leaves just "SIGSEGV:" before the
        // first bar.
        QTest::newRow("frames under the home folder")
            << "SIGSEGV"
            << ""
            << "/home/alice/apps/Ombrix/lib/libombrixcore.so(_ZN8AppState4loadEv+0x1f) "
               "[0x7f12a4c3b2e1]\n"
               "#1 /home/alice/apps/Ombrix/bin/ombrix(+0x1234)[0x55d0c0de1234]" // as glibc writes
            << "SIGSEGV: | libombrixcore.so(_ZN8AppState4loadEv+0x1f) | #1 ombrix(+0x1234)";
        // Two of eight frames remain. Qt's library lies in a system folder as well and is kept, so
        // frames have to be told apart by module name and not by folder.
        QTest::newRow("the C library's own frames")
            << "SIGABRT"
            << ""
            << "/lib/x86_64-linux-gnu/libc.so.6(+0x3c050) [0x7f3a1c03c050]\n"
               "linux-vdso.so.1(__kernel_rt_sigreturn+0x0) [0x7ffd1c1f0000]\n"
               "/lib/x86_64-linux-gnu/libc.so.6(gsignal+0x12) [0x7f3a1c08ae8c]\n"
               "/lib/x86_64-linux-gnu/libpthread.so.0(+0x8ea7) [0x7f3a1c0a8ea7]\n"
               "/lib64/ld-linux-x86-64.so.2(+0x1c2a) [0x7f3a1c2ccc2a]\n"
               "/usr/lib/x86_64-linux-gnu/libQt6Core.so.6(_ZN7QObject5eventEP6QEvent+0x2a) "
               "[0x7f3a1c5e4a2a]\n"
               "/opt/ombrix/ombrix(+0x1234) [0x55d0c0de1234]\n"
               "/lib/x86_64-linux-gnu/libc.so.6(__libc_start_main+0x85) [0x7f3a1c027d8a]"
            << "SIGABRT: | libQt6Core.so.6(_ZN7QObject5eventEP6QEvent+0x2a) | ombrix(+0x1234)";
        // Neither the space nor the brackets in the folder names end the path. Cutting at either
        // would leave part of the home folder in the text.
        QTest::newRow("a home folder with a space and brackets")
            << "SIGBUS"
            << ""
            << "/home/Jo Smith/My (old) apps/ombrix(+0x10) [0x55d0c0de0010]"
            << "SIGBUS: | ombrix(+0x10)";
        // An address is replaced only up to the next space, so "failed;" survives and the password
        // after it needs its own replacement.
        QTest::newRow("addresses with credentials in the message and a frame")
            << "std::runtime_error"
            << "GET http://tv.example:8080/live/alice/s3cret/7.ts failed; password=s3cret"
            << "/srv/ombrix(_Z4playPKc+0x5) [0x401005] http://tv.example/get.php?username=alice"
            << "std::runtime_error: GET <url> failed; password=… | ombrix(_Z4playPKc+0x5) <url>";
        // Uses the home folder of whoever runs the test, so the expected text must not depend on
        // it. For source places the file name and line, ":120", are kept.
        QTest::newRow("data files and source places in a critical message")
            << "QtCritical"
            << QDir::homePath() + "/.local/share/Ombrix/download_tasks.sqlite is locked"
            << "/home/builder/ombrix/src/services/downloads/downloads.cpp:120 void Downloads::f()"
            << "QtCritical: download_tasks.sqlite is locked | downloads.cpp:120 void "
               "Downloads::f()";
        // A bare pointer is removed along with the spare space, but the brackets around one
        // remain. Offsets such as "+0x1f" in the rows above are kept. An empty backtrace adds no
        // bar.
        QTest::newRow("raw pointers") << "QtCritical"
                                      << "QObject 0x55d0c0de1234 destroyed by (0x7f3a1c5e4a2a)"
                                      << ""
                                      << "QtCritical: QObject destroyed by ()";
    }
    void crashTextCleaning() {
        QFETCH(QString, type);
        QFETCH(QString, message);
        QFETCH(QString, stack);
        QFETCH(QString, expected);
        const QString text = FaultReport::clean({type, message}, stack);
        QCOMPARE(text, expected);
    }

    void nothingSentWithoutAPanel() {
        // The same fixture without a panel configured; both kinds of report are then dropped
        // quietly, although the login has gone through.
        AppStateFixture f(false);
        f.wait(f.state->session()->login(f.account("a")).future());
        f.state->faults()->reportStreamFault(streamOf(f, "1"), "One", "stream");
        f.state->faults()->reportCrash({"SIGSEGV", "x"}, {});
        // There is no arrival to wait for when nothing should come, so a fixed time gives a stray
        // report the chance to appear.
        QTest::qWait(50);
        QVERIFY(faultsAt(f.panel).isEmpty());
    }
};

// The services need an event loop for their network traffic but no window, so a QCoreApplication
// is enough.
QTEST_GUILESS_MAIN(TestFaultReports)
#include "tst_fault_reports.moc"
