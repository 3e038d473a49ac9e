#pragma once

#include <QString>

#include <chrono>
#include <functional>

// How a recorder waits and what it leaves free on the disk; tests shorten and fake them.
struct RecorderOptions {
    // Before the first reconnection of a dropped stream; each further one waits twice as long,
    // up to `retryMax`.
    std::chrono::milliseconds retryDelay{1000};
    std::chrono::milliseconds retryMax{30000};
    // A stream that sends nothing for this long is dropped and reconnected.
    std::chrono::milliseconds stallTimeout{20000};
    // The shortest wait before a live HLS playlist is read again.
    std::chrono::milliseconds hlsReloadMin{1000};
    // Bytes free in a folder; empty: the disk's own figure.
    std::function<qint64(const QString& folder)> freeSpace{};
    // Writing stops before the disk has less than this left.
    qint64 minFreeBytes = 200LL * 1024 * 1024;
};
