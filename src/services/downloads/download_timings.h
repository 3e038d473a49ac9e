#pragma once

#include <chrono>

// The waits of the download service; tests shorten them.
struct DownloadTimings {
    // Before the first retry of a failing transfer; each further retry waits twice as long.
    std::chrono::milliseconds retryDelay{2000};
    // How often progress is reported and recorded while a transfer runs.
    std::chrono::milliseconds progressInterval{500};
    // A connection that moves nothing for this long is dropped and retried.
    std::chrono::milliseconds stallTimeout{30000};
    // After start, how long before the tasks an earlier run left unfinished are requeued.
    std::chrono::milliseconds requeueDelay{1500};
};
