#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

// What the benchmarks in a real window share: the event loop run until something holds, a
// shown item by its name, and a percentile of sorted timings.
namespace bench {

inline bool waitFor(const std::function<bool()>& done, int ms = 30'000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

inline QQuickItem* find(QQuickItem* from, const QString& name) {
    if (!from)
        return nullptr;
    if (from->objectName() == name && from->isVisible())
        return from;
    for (QQuickItem* child : from->childItems())
        if (QQuickItem* found = find(child, name))
            return found;
    return nullptr;
}

inline double percentile(const std::vector<double>& sorted, double p) {
    const size_t rank = size_t(std::ceil(p * double(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

} // namespace bench
