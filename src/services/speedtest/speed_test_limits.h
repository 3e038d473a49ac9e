#pragma once

#include <QtGlobal>
#include <chrono>

// The sizes and durations of one speed test. The defaults are the real ones; tests shrink them.
struct SpeedTestLimits {
    int pingSamples = 6;
    // Each ping request, and any transfer that goes this long without a byte, fails the test.
    std::chrono::milliseconds requestTimeout{5000};

    int downloadWorkers = 4;
    qint64 downloadBytes = 25'000'000;
    std::chrono::milliseconds downloadWindow{8000};
    std::chrono::milliseconds downloadWait{13000};

    int uploadWorkers = 3;
    qint64 uploadBytes = 2'097'152;
    std::chrono::milliseconds uploadWindow{6000};
    std::chrono::milliseconds uploadWait{16000};

    std::chrono::milliseconds liveTick{250};
};
