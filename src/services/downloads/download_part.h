#pragma once

#include <QList>
#include <QtGlobal>

// One byte range of a file that one connection fetches, and how much of it is on disk.
struct DownloadPart {
    qint64 from = 0;
    qint64 to = -1;  // one past the last byte; −1: up to the end of a file of unknown length
    qint64 done = 0; // bytes of the range already written, from `from` on

    bool bounded() const { return to >= 0; }
    bool finished() const { return bounded() && from + done >= to; }
    qint64 next() const { return from + done; }

    // `total` bytes split into up to `count` ranges of at least `minimum` bytes each.
    static QList<DownloadPart> split(qint64 total, int count, qint64 minimum);

    bool operator==(const DownloadPart&) const = default;
};
