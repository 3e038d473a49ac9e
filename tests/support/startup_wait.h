#pragma once

#include "app/startup.h"

#include <QtTest>

// Starts the real start-up and lets the event loop run until it is ready for a first screen.
inline bool startAndWait(Startup& startup) {
    startup.start();
    return QTest::qWaitFor([&] { return startup.isReady(); }, 30'000);
}
