#include "services/catalogue/work_alongside.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtTest>

#include <atomic>
#include <stdexcept>

class TestWorkAlongside : public QObject {
    Q_OBJECT

private slots:
    // Both pieces run, the side one on another thread when one is free.
    void runsBoth_data() {
        QTest::addColumn<bool>("together");
        QTest::newRow("together") << true;
        QTest::newRow("one after the other") << false;
    }
    void runsBoth() {
        QFETCH(bool, together);
        QThread* sideThread = nullptr;
        QSemaphore sideRan;
        bool here = false;
        WorkAlongside::run(
            [&] {
                sideThread = QThread::currentThread();
                sideRan.release();
            },
            [&] {
                // Together, the side piece is under way on its own thread meanwhile.
                if (together)
                    QVERIFY(sideRan.tryAcquire(1, 10000));
                here = true;
            },
            together);
        QVERIFY(here);
        QVERIFY(sideThread);
        QCOMPARE(sideThread == QThread::currentThread(), !together);
    }

    // With every thread of the pool taken, the side piece runs here once the other is done,
    // instead of waiting for a thread that may never come (a call from a pool thread).
    void aFullPoolRunsTheSidePieceHere() {
        QThreadPool* pool = QThreadPool::globalInstance();
        QSemaphore release;
        QSemaphore started;
        const int threads = pool->maxThreadCount();
        for (int i = 0; i < threads; ++i)
            pool->start([&] {
                started.release();
                release.acquire();
            });
        started.acquire(threads);
        QThread* sideThread = nullptr;
        WorkAlongside::run([&] { sideThread = QThread::currentThread(); }, [] {});
        release.release(threads);
        QCOMPARE(sideThread, QThread::currentThread());
        pool->waitForDone();
    }

    // An exception in either piece reaches the caller, after both are done.
    void exceptionsReachTheCaller() {
        std::atomic<bool> sideDone = false;
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            WorkAlongside::run([&] { sideDone = true; }, [] { throw std::runtime_error("here"); }));
        QVERIFY(sideDone);
        bool hereDone = false;
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            WorkAlongside::run([] { throw std::runtime_error("side"); }, [&] { hereDone = true; }));
        QVERIFY(hereDone);
    }
};

QTEST_GUILESS_MAIN(TestWorkAlongside)
#include "tst_work_alongside.moc"
