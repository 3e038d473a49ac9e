// Runs the real download service in a process of its own, so that a test can kill it in the
// middle: download_child <root> <url> <chunks> [file size limit in bytes]. It starts the service
// (which requeues what a killed run left), enqueues the task "movie" unless it has a record,
// and exits once the task has ended, printing its last state: 0 when complete, 1 otherwise.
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
    if (args.size() > 4) {
        // A full disk: writes past the limit fail instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = args[4].toULongLong();
        const rlimit lim{limit, limit};
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    DownloadTimings timings;
    timings.retryDelay = 20ms;
    timings.progressInterval = 20ms;
    timings.requeueDelay = 10ms;
    HttpDownloadService service(args[1], timings);
    QObject::connect(&service, &DownloadService::updated, &app, [](const DownloadUpdate& u) {
        if (u.kind != DownloadUpdate::Kind::State || DownloadStates::isUnfinished(u.state))
            return;
        QTextStream(stdout) << DownloadStates::name(u.state) << Qt::endl;
        QCoreApplication::exit(u.state == DownloadState::Complete ? 0 : 1);
    });
    service.start();
    if (service.records(QStringLiteral("videos")).isEmpty()) {
        DownloadTask task = DownloadTask::make(QStringLiteral("movie"), args[2],
                                               QStringLiteral("movie.mp4"), args[3].toInt());
        task.displayName = QStringLiteral("Movie");
        service.enqueue(task);
    }
    return app.exec();
}
