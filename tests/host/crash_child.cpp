// Installs the crash guard in the folder given and crashes the way it is told, so the tests
// see what the real handler leaves behind: crash_child <folder> segv|abort|terminate|overflow|fatal
#include "app/crash_guard.h"
#include "app/error_hooks.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace {

// Never reached; it only keeps the compiler from calling the recursion below endless.
volatile int g_bottom = -1;

// Deep enough to run off the end of any stack; the volatile array keeps every frame real.
[[gnu::noinline]] int recurse(int depth) {
    if (depth == g_bottom)
        return 0;
    volatile char frame[512];
    frame[0] = char(depth);
    return recurse(depth + 1) + frame[0];
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 3 || !CrashGuard::install(QString::fromLocal8Bit(argv[1])))
        return 2;
    ErrorHooks hooks([](const FaultReport::Error&, const QString&, const QString&) {});
    hooks.install();
    const QByteArray how = argv[2];
    if (how == "segv") {
        // Not null, so the undefined-behaviour checks of a sanitizer build let it fault.
        volatile std::uintptr_t unmapped = 16;
        *reinterpret_cast<volatile int*>(unmapped) = 1;
    } else if (how == "abort") {
        std::abort();
    } else if (how == "terminate") {
        try {
            throw std::runtime_error("the child gave up");
        } catch (...) {
            std::terminate();
        }
    } else if (how == "overflow") {
        std::printf("%d\n", recurse(0));
    } else if (how == "fatal") {
        qFatal("the child found %s", "no way on");
    }
    return 3;
}
