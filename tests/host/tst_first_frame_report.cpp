#include "first_frame_report.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Started while the test's statics are made, so after the process itself was.
const QElapsedTimer sinceStaticInit = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
}();
} // namespace

// The first-frame report: its line, its clock, the frame it waits for, and the real program's
// --report-first-frame.
class TestFirstFrameReport : public QObject {
    Q_OBJECT

private slots:
    void lineRoundTrips() {
        const FirstFrameFigures figures{412.5, 630.25, 201'344};
        const auto read = FirstFrameFigures::fromLine(figures.toLine());
        QVERIFY(read);
        QCOMPARE(read->firstFrameMs, 412.5);
        QCOMPARE(read->cpuMs, 630.3); // one decimal is kept
        QCOMPARE(read->peakRssKiB, 201'344);
        QVERIFY(FirstFrameFigures::fromLine("  " + figures.toLine() + "\n"));
    }

    void otherLinesAreNoReport_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("empty") << "";
        QTest::newRow("a log line") << "qt.qpa.xcb: could not connect to display";
        QTest::newRow("a field missing") << "first-frame-ms 1 cpu-ms 2";
        QTest::newRow("a word more") << "first-frame-ms 1 cpu-ms 2 peak-rss-kib 3 more";
        QTest::newRow("names swapped") << "cpu-ms 1 first-frame-ms 2 peak-rss-kib 3";
        QTest::newRow("not a number") << "first-frame-ms soon cpu-ms 2 peak-rss-kib 3";
        QTest::newRow("memory not whole") << "first-frame-ms 1 cpu-ms 2 peak-rss-kib 3.5";
        QTest::newRow("negative") << "first-frame-ms -1 cpu-ms 2 peak-rss-kib 3";
    }
    void otherLinesAreNoReport() {
        QFETCH(QString, line);
        QVERIFY(!FirstFrameFigures::fromLine(line));
    }

    // Counted from the process's creation, in milliseconds: never less than a timer started
    // inside it, and not the whole time since boot.
    void processClockCountsFromTheProcessStart() {
        const qint64 atLeast = sinceStaticInit.elapsed();
        const double since = millisecondsSinceProcessStart();
        QVERIFY2(since >= double(atLeast), qPrintable(QString::number(since)));
        QVERIFY2(since < atLeast + 60'000.0, qPrintable(QString::number(since)));
    }

    // Frames shown before the content is ready do not count; the first one after it does,
    // once.
    void reportsTheFirstFrameWithContentOnce() {
        QQuickWindow window;
        window.resize(200, 100);
        auto* box = new QQuickItem(window.contentItem());
        box->setSize({50, 50});
        bool ready = false;
        int swapped = 0;
        connect(&window, &QQuickWindow::frameSwapped, this, [&] { ++swapped; });
        auto* report = new FirstFrameReport(
            &window, [&] { return ready; }, &window);
        QSignalSpy reported(report, &FirstFrameReport::reported);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(swapped >= 2);
        window.update();
        QTRY_VERIFY(swapped >= 3);
        QCOMPARE(reported.size(), 0);

        ready = true;
        const double readyAt = millisecondsSinceProcessStart();
        window.update();
        QTRY_COMPARE(reported.size(), 1);
        const auto figures = FirstFrameFigures::fromLine(reported.first().first().toString());
        QVERIFY(figures);
        QVERIFY(figures->firstFrameMs >= readyAt);
        QVERIFY(figures->cpuMs > 0);
        QVERIFY(figures->peakRssKiB > 1024);

        const int before = swapped;
        window.update();
        QTRY_VERIFY(swapped > before);
        QCoreApplication::processEvents();
        QCOMPARE(reported.size(), 1);
    }

    // A new viewer's start: the sign-in form's first frame is reported and the program ends.
    void programReportsItsFirstFrameAndQuits() {
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("OMBRIX_CONFIG_DIR", dir.filePath("config"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("xdg-config"));
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
        env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
        env.remove("OMBRIX_DEPLOYMENT");
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.start(OMBRIX_PROGRAM, {"--report-first-frame"});
        QVERIFY(program.waitForFinished(60'000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QStringList lines =
            QString::fromUtf8(program.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        const auto figures = FirstFrameFigures::fromLine(lines.first());
        QVERIFY2(figures, qPrintable(lines.first()));
        QVERIFY(figures->firstFrameMs > 0);
        QVERIFY(figures->cpuMs > 0);
    }

    // The player's library and the couple of hundred it pulls in are loaded on first use, not
    // before main on every start.
    void programDoesNotLinkThePlayerLibrary() {
        QProcess ldd;
        ldd.start("ldd", {OMBRIX_PROGRAM});
        QVERIFY(ldd.waitForFinished(30'000));
        const QByteArray libraries = ldd.readAllStandardOutput();
        QVERIFY(libraries.contains("libQt6Quick"));
        QVERIFY2(!libraries.contains("libmpv"), libraries.constData());
    }

    void programListsTheOptionInItsHelp() {
        QProcess program;
        program.start(OMBRIX_PROGRAM, {"--help"});
        QVERIFY(program.waitForFinished(30'000));
        QVERIFY(program.readAllStandardOutput().contains("--report-first-frame"));
    }
};

QTEST_MAIN(TestFirstFrameReport)
#include "tst_first_frame_report.moc"
