// Runs the real download service in a process of its own, so that a test can kill it in the
// middle: download_child <root> <url> <chunks> [file size limit in bytes [late]]; with "late" the
// limit holds from after the service opened its records, so that no record can be written. It
// starts the service
// (which requeues what a killed run left), enqueues the task "movie" unless it has a record,
// and exits once the task has ended, printing its last state ("failed here" when the failure
// was this machine's): 0 when complete, 1 otherwise.
#include "services/downloads/http_download_service.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <sys/resource.h>

using namespace std::chrono_literals;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    // A full disk: writes that would grow a file past the limit fail instead of ending the
    // process.
    const auto fillDisk = [&args] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = args[4].toULongLong();
        const rlimit lim{limit, limit};
        setrlimit(RLIMIT_FSIZE, &lim);
    };
    const bool late = args.value(5) == QStringLiteral("late");
    if (args.size() > 4 && !late)
        fillDisk();
    DownloadTimings timings;
    timings.retryDelay = 20ms;
    timings.progressInterval = 20ms;
    timings.requeueDelay = 10ms;
    HttpDownloadService service(args[1], timings);
    if (late)
        fillDisk();
    QObject::connect(&service, &DownloadService::updated, &app, [](const DownloadUpdate& u) {
        if (u.kind != DownloadUpdate::Kind::State || DownloadStates::isUnfinished(u.state))
            return;
        QTextStream(stdout) << DownloadStates::name(u.state) << (u.localFailure ? " here" : "")
                            << Qt::endl;
        QCoreApplication::exit(u.state == DownloadState::Complete ? 0 : 1);
    });
    service.start();
    if (service.records(QStringLiteral("videos")).isEmpty()) {
        DownloadTask task = DownloadTask::make(QStringLiteral("movie"), args[2],
                                               QStringLiteral("movie.mp4"), args[3].toInt());
        task.displayName = QStringLiteral("Movie");
        // Once the loop runs: a task that fails at once ends it from within enqueue.
        QMetaObject::invokeMethod(
            &app, [&service, task] { service.enqueue(task); }, Qt::QueuedConnection);
    }
    return app.exec();
}
