/*
 * Starts a child program that crashes in a chosen way, checks the signal it dies of and the one
 * text file it leaves, and reads that file back through CrashFiles as the next start would. A
 * second test plants files by hand to pin the format, the order and what is dropped. The last two
 * drive ErrorHooks through Qt's message handler, a setting of the whole process: where messages
 * passed on are recorded, the recorder has to be installed before the hooks.
 */
#include "app/crash_files.h"
#include "app/error_hooks.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature, GCC through __SANITIZE_ADDRESS__. The two
// conditions are nested because a compiler without __has_feature could not parse the call on the
// same line.
#define OMBRIX_ASAN 1
#endif
#endif

namespace {

struct Reported {
    FaultReport::Error error;
    QString stack;
    QString library;
    QThread* thread = nullptr;
};

// What reached the handler that was there before the hooks.
QStringList g_passedOn;
void recordingHandler(QtMsgType, const QMessageLogContext&, const QString& text) {
    g_passedOn << text;
}

void plant(const QString& folder, const QString& name, const QByteArray& content) {
    QFile file(QDir(folder).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// The crash guard in a real process that really crashes, the reading of what it leaves on the
// next start, and the toolkit's message hook.
class TestCrashFiles : public QObject {
    Q_OBJECT

private slots:
    void aCrashLeavesOneFileThatTheNextStartReadsOnce_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("segv") << "segv" << SIGSEGV << "SIGSEGV"
                              << "";
        QTest::newRow("abort") << "abort" << SIGABRT << "SIGABRT"
                               << "";
        QTest::newRow("terminate") << "terminate" << SIGABRT << "SIGABRT"
                                   << "std::runtime_error: the child gave up";
        // Only the alternate stack leaves the handler room to run.
        QTest::newRow("stack overflow") << "overflow" << SIGSEGV << "SIGSEGV"
                                        << "";
        // An alternate signal stack belongs to one thread, so the main thread's does not help
        // here.
        QTest::newRow("stack overflow on a worker thread")
            << "worker-overflow" << SIGSEGV << "SIGSEGV"
            << "";
        QTest::newRow("qFatal") << "fatal" << SIGABRT << "SIGABRT"
                                << "the child found no way on";
    }

    void aCrashLeavesOneFileThatTheNextStartReadsOnce() {
        QFETCH(QString, how);
        QFETCH(int, signal);
        QFETCH(QString, type);
        QFETCH(QString, message);
#if defined(__SANITIZE_ADDRESS__) || defined(OMBRIX_ASAN)
        // AddressSanitizer gives each thread its own alternate stack and signal handling, and
        // may report the overflow itself before the guard's handler runs.
        if (how == "worker-overflow")
            QSKIP("under AddressSanitizer the sanitizer, not the guard, handles worker overflows");
#endif
        QTemporaryDir dir;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(CRASH_CHILD, {dir.path(), how});
        QVERIFY(child.waitForStarted());
        // Taken before waitForFinished(), after which processId() gives 0; the check of the file
        // name below needs it.
        const qint64 pid = child.processId();
        QVERIFY(child.waitForFinished(30'000));
        // Dies of the signal it would have died of without the guard.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // On Unix QProcess gives the number of the killing signal as the exit code of a crashed
        // child.
        QCOMPARE(child.exitCode(), signal);

        const QStringList files = QDir(dir.path()).entryList({"crash-*.txt"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().startsWith(QString("crash-%1-").arg(pid)));

        CrashFiles crashFiles(dir.path());
        const QList<CrashFiles::Crash> crashes = crashFiles.takeAll();
        QCOMPARE(crashes.size(), 1);
        QCOMPARE(crashes.first().error.type, type);
        QCOMPARE(crashes.first().error.text, message);
        // A backtrace: several frames, the child's own among them.
        QVERIFY2(crashes.first().stackTrace.count('\n') >= 2,
                 qPrintable(crashes.first().stackTrace));
        QVERIFY(crashes.first().stackTrace.contains("crash_child"));
        // Taking deletes: the folder is empty after the first call, so a second one has nothing to
        // report again.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        QVERIFY(crashFiles.takeAll().isEmpty());
    }

    void filesAreReadOldestFirstAndBrokenOnesAreDropped() {
        QTemporaryDir dir;
        // Line one is the signal's name, line two the message, which may be empty, and the rest is
        // the stack. This file reads back as SIGSEGV, no text and the two frames, with the last
        // line break cut off.
        plant(dir.path(), "crash-1-1.txt", "SIGSEGV\n\n#0 first\n#1 main\n");
        QFile older(dir.filePath("crash-1-1.txt"));
        // setFileTime() needs an open file, and WriteOnly alone would empty it; ReadWrite keeps
        // what was planted.
        QVERIFY(older.open(QIODevice::ReadWrite));
        // A minute back puts this file clearly first. The others are written moments apart, so the
        // test leaves their order among themselves open.
        QVERIFY(older.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                  QFileDevice::FileModificationTime));
        older.close();
        plant(dir.path(), "crash-2-2.txt", "SIGABRT\nstd::bad_alloc: std::bad_alloc\n#0 second\n");
        plant(dir.path(), "crash-3-3.txt", "");                          // died while opening
        plant(dir.path(), "crash-4-4.txt", "not a crash\nat all\n");     // not the handler's
        plant(dir.path(), "crash-5-5.txt", QByteArray(100 * 1024, 'S')); // far too big
        plant(dir.path(), "crash-6-6.txt", "SIGBUS");                    // cut after the name
        plant(dir.path(), "notes.txt", "SIGSEGV\n\n");                   // not ours to touch

        const QList<CrashFiles::Crash> crashes = CrashFiles(dir.path()).takeAll();
        QStringList types;
        for (const auto& crash : crashes)
            types << crash.error.type;
        QCOMPARE(types.size(), 3);
        QCOMPARE(types.first(), QString("SIGSEGV")); // the oldest
        QVERIFY(types.contains("SIGABRT") && types.contains("SIGBUS"));
        QCOMPARE(crashes.first().error.text, QString());
        QCOMPARE(crashes.first().stackTrace, QString("#0 first\n#1 main"));
        // Finds an entry for certain: the check for SIGABRT above has already returned on failure.
        const auto abort = std::find_if(crashes.begin(), crashes.end(), [](const auto& crash) {
            return crash.error.type == "SIGABRT";
        });
        QCOMPARE(abort->error.text, QString("std::bad_alloc: std::bad_alloc"));
        // Dropped files are deleted like the ones that were read. notes.txt stays although its
        // content looks like a crash, since the name decides.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"notes.txt"});
    }

    void criticalMessagesAreReportedOnTheHooksThreadAndAllGoOn() {
        g_passedOn.clear();
        const QtMessageHandler before = qInstallMessageHandler(recordingHandler);
        QList<Reported> reported;
        {
            ErrorHooks hooks(
                [&](const FaultReport::Error& error, const QString& stack, const QString& library) {
                    reported << Reported{error, stack, library, QThread::currentThread()};
                });
            hooks.install();
            QThread* worker = QThread::create([] {
                QLoggingCategory category("ombrix.worker");
                qCCritical(category) << "disk full";
                qWarning("only a warning");
                qInfo("only news");
            });
            worker->start();
            // wait() runs no event loop here. The report has to be handed from the worker to this
            // thread, so it can arrive no sooner than QTRY_COMPARE below lets events through.
            QVERIFY(worker->wait(10'000));
            delete worker;
            QTRY_COMPARE(reported.size(), 1);
            QCOMPARE(reported.first().error.type, QString("QtCritical"));
            QCOMPARE(reported.first().error.text, QString("disk full"));
            QCOMPARE(reported.first().library, QString("ombrix.worker"));
            QCOMPARE(reported.first().thread, QThread::currentThread());
        }
        // Gone with the hooks: the earlier handler is back.
        qCritical("after the hooks");
        // qInstallMessageHandler() returns the handler it replaces, so one call both restores the
        // old one and shows that the hooks had put the recorder back.
        QVERIFY(qInstallMessageHandler(before) == &recordingHandler);
        QCOMPARE(g_passedOn,
                 (QStringList{"disk full", "only a warning", "only news", "after the hooks"}));
        QCOMPARE(reported.size(), 1);
    }

    // The callback logs a critical message while it is reporting one. Without a guard against
    // that, one report would cause the next and the count would keep growing.
    void aReportThatLogsIsNotReportedAgain() {
        int calls = 0;
        ErrorHooks hooks([&](const FaultReport::Error&, const QString&, const QString&) {
            ++calls;
            qCritical("the report failed");
        });
        hooks.install();
        qCritical("first");
        QTRY_COMPARE(calls, 1);
        // The report's own complaint was dropped, not queued for another round.
        QCoreApplication::processEvents();
        // A second pass, because a report queued during the first would run here.
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
    }
};

QTEST_GUILESS_MAIN(TestCrashFiles)
#include "tst_crash_files.moc"
