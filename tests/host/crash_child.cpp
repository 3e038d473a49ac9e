// Installs the crash guard in the folder given and crashes the way it is told, so the tests
// see what the real handler leaves behind:
// crash_child <folder> segv|abort|terminate|overflow|worker-overflow|fatal
#include "app/error_hooks.h"
#include "services/faults/crash_guard.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <cstdio>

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
    if (how == "overflow")
        std::printf("%d\n", recurse(0));
    else if (how == "worker-overflow") {
        // On a pool thread, as the program's decoding and search run.
        QThreadPool::globalInstance()->start([] {
            CrashGuard::guardThisThread();
            std::printf("%d\n", recurse(0));
        });
        QThreadPool::globalInstance()->waitForDone();
    } else if (how == "fatal")
        qFatal("the child found %s", "no way on");
    else
        CrashGuard::crashOnPurpose(how, "the child gave up");
    return 3;
}
