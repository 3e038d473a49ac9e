/*
 * Pins down what FaultReport makes of an error: the one-line text built from its type, message and
 * stack, the choice of which errors count as crashes, and the limit on texts one instance accepts.
 * The first two are static calls, so their cases are plain table rows: each _data slot feeds the
 * slot of the same name, which runs once per row. The third depends on what the instance has
 * already seen, so the order of its calls matters.
 */
#include "services/faults/fault_report.h"

#include <QtTest>

// What a crash report may carry: cleaned of addresses and credentials, short, once per text and
// at most three a run, and only for the program's own faults.
class TestCrashText : public QObject {
    Q_OBJECT

private slots:
    void cleaning_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stack");
        QTest::addColumn<QString>("expected");
        // The whole address is replaced, query included, so no masked keys are left over from it.
        QTest::newRow("address with credentials in its query")
            << "QmlError"
            << "cannot open http://srv.example:8080/get.php?username=al&password=s3cr3t&type=m3u"
            << ""
            << "QmlError: cannot open <url>";
        // An address ends at white space, so the words between and after the two addresses
        // survive.
        QTest::newRow("any scheme, any case") << "SIGSEGV"
                                              << "HTTPS://x/y?a=1 then rtmp+tls://a.b/c end"
                                              << ""
                                              << "SIGSEGV: <url> then <url> end";
        // Here only the value is replaced. It ends at white space or at &, which is why &next
        // stays.
        QTest::newRow("credentials outside an address keep their key")
            << "QtCritical"
            << "login failed: username=alice password=secret&next"
            << ""
            << "QtCritical: login failed: username=… password=…&next";
        // The blank line does not count towards the four, so #3 still fits and #4 is dropped.
        QTest::newRow("first four stack lines, trimmed, blank ones dropped")
            << "SIGABRT"
            << ""
            << "  #0 a  \n\n#1 b\n\t#2 c\n#3 d\n#4 e\n"
            << "SIGABRT: | #0 a | #1 b | #2 c | #3 d";
        QTest::newRow("runs of white space become one") << "QtCritical"
                                                        << "a\n\n  b\tc"
                                                        << ""
                                                        << "QtCritical: a b c";
    }

    void cleaning() {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(QString, stack);
        QFETCH(QString, expected);
        QCOMPARE(FaultReport::clean({type, text}, stack), expected);
    }

    void aLongTextIsCutTo480() {
        // The limit includes the type: "SIGSEGV: " takes 9 of the 480 characters.
        const QString cleaned = FaultReport::clean({"SIGSEGV", QString(10'000, 'x')}, {});
        QCOMPARE(cleaned.size(), 480);
        QVERIFY(cleaned.startsWith("SIGSEGV: xxx"));
        // Cut after cleaning: a long address never leaves half of itself behind.
        const QString address = "http://h/" + QString(1'000, 'p') + "?password=secret";
        QCOMPARE(FaultReport::clean({"E", address}, {}), QString("E: <url>"));
    }

    void onlyTheProgramsOwnFaultsAreCrashes_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("library");
        QTest::addColumn<bool>("crash");
        QTest::newRow("signal") << "SIGSEGV"
                                << "" << true;
        QTest::newRow("qml") << "QmlError"
                             << "qml" << true;
        QTest::newRow("socket") << "SocketException"
                                << "" << false;
        // The library "qml" does not make a crash by itself: the same value goes with true for
        // QmlError above.
        QTest::newRow("timeout") << "TimeoutException"
                                 << "qml" << false;
        QTest::newRow("web socket") << "WebSocketException"
                                    << "" << false;
        QTest::newRow("broken picture") << "QtCritical"
                                        << "image resource service" << false;
    }

    void onlyTheProgramsOwnFaultsAreCrashes() {
        QFETCH(QString, type);
        QFETCH(QString, library);
        QFETCH(bool, crash);
        QCOMPARE(FaultReport::isCrash({type, "x"}, library), crash);
    }

    void atMostThreeDistinctTextsARun() {
        FaultReport report;
        QVERIFY(report.crashOnce("one"));
        // A repeat is refused without using up a place, so "three" is still accepted below.
        QVERIFY(!report.crashOnce("one"));
        QVERIFY(report.crashOnce("two"));
        QVERIFY(report.crashOnce("three"));
        QVERIFY(!report.crashOnce("four"));
        QVERIFY(!report.crashOnce("two"));
        // Another run starts empty.
        QVERIFY(FaultReport().crashOnce("four"));
    }
};

QTEST_GUILESS_MAIN(TestCrashText)
#include "tst_crash_text.moc"
