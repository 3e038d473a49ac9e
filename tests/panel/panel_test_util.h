#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QTest>

// Runs the event loop until the future is done (network replies need the loop), then gives its
// result. The bound only guards against a hung test; no test relies on it.
template <typename T> T awaitResult(QFuture<T> future, int boundMs = 20000) {
    QDeadlineTimer deadline(boundMs);
    while (!future.isFinished() && !deadline.hasExpired())
        QTest::qWait(5);
    if (!future.isFinished())
        qFatal("future did not finish");
    return future.result();
}
