// Download throughput of the HTTP download service from a local file server running on a
// thread of its own:
//
//  - throttled: a 24 MB file from a server that gives each connection 2 MB/s, over one
//    connection and over four (the parallel task); the second should take about a quarter of
//    the time;
//  - unthrottled: a 200 MB file over one connection and over four, against `curl -o` fetching
//    the same file from the same server in the same run;
//  - memory: the process's peak resident size before and after the downloads, which a file
//    held in memory would raise by its size.
//
// A plain program printing a table: each case is a few runs whose median is the result.
// usage: bench_downloads [runs per case, default 3]

#include "fakes/fake_download_server.h"
#include "services/downloads/http_download_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr qint64 kMB = 1'000'000;

// The file server on its own thread, so that serving costs the measured side nothing.
class ServerThread {
public:
    explicit ServerThread(const QString& file) {
        _thread.start();
        _context.moveToThread(&_thread);
        QMetaObject::invokeMethod(
            &_context,
            [this, file] {
                _server = new FakeDownloadServer;
                _server->serve(QStringLiteral("movie.bin"), file);
                _url = _server->urlOf(QStringLiteral("movie.bin"));
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServerThread() {
        QMetaObject::invokeMethod(
            &_context, [this] { delete _server; }, Qt::BlockingQueuedConnection);
        _thread.quit();
        _thread.wait();
    }
    void setRate(qint64 perConnection) {
        QMetaObject::invokeMethod(
            &_context, [this, perConnection] { _server->setRatePerConnection(perConnection); },
            Qt::BlockingQueuedConnection);
    }
    QString url() const { return _url; }

private:
    QThread _thread;
    QObject _context;
    FakeDownloadServer* _server = nullptr;
    QString _url;
};

void makeFile(const QString& path, qint64 size) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char(i * 131 + 7);
    for (qint64 left = size; left > 0; left -= block.size())
        file.write(block.constData(), std::min<qint64>(left, block.size()));
}

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Seconds for the service to fetch the file over `chunks` connections; −1 when it failed.
double serviceRun(const QString& url, int chunks, const QString& root) {
    HttpDownloadService service(root);
    QEventLoop loop;
    bool complete = false;
    QObject::connect(&service, &DownloadService::updated, &loop, [&](const DownloadUpdate& u) {
        if (u.kind == DownloadUpdate::Kind::State && !DownloadStates::isUnfinished(u.state)) {
            complete = u.state == DownloadState::Complete;
            loop.quit();
        }
    });
    DownloadTask task =
        DownloadTask::make(QStringLiteral("bench"), url, QStringLiteral("bench.bin"), chunks);
    QElapsedTimer clock;
    clock.start();
    service.enqueue(task);
    loop.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    QFile::remove(service.filePath(task));
    service.deleteRecord(task.taskId);
    return complete ? seconds : -1;
}

double curlRun(const QString& curl, const QString& url, const QString& out) {
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(curl, {QStringLiteral("-s"), QStringLiteral("-o"), out, url});
    process.waitForFinished(-1);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    QFile::remove(out);
    return process.exitCode() == 0 ? seconds : -1;
}

double median(QList<double> values) {
    values.removeIf([](double v) { return v < 0; });
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void row(const char* name, qint64 bytes, double seconds) {
    if (seconds < 0)
        std::printf("%-28s failed\n", name);
    else
        std::printf("%-28s %8.2f s %10.1f MB/s\n", name, seconds, double(bytes) / kMB / seconds);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 3;
    QTemporaryDir dir;
    const long startKiB = peakKiB();

    constexpr qint64 kThrottledSize = 24 * kMB;
    constexpr qint64 kRate = 2 * kMB;
    makeFile(dir.filePath("small.bin"), kThrottledSize);
    {
        ServerThread server(dir.filePath("small.bin"));
        server.setRate(kRate);
        std::printf("throttled: %lld MB at %lld MB/s per connection, %d runs\n",
                    kThrottledSize / kMB, kRate / kMB, runs);
        QList<double> one, four;
        for (int i = 0; i < runs; ++i) {
            one << serviceRun(server.url(), 1, dir.filePath("root"));
            four << serviceRun(server.url(), 4, dir.filePath("root"));
        }
        row("service, 1 connection", kThrottledSize, median(one));
        row("service, 4 connections", kThrottledSize, median(four));
        if (median(one) > 0 && median(four) > 0)
            std::printf("%-28s %8.2f x\n", "4 against 1", median(one) / median(four));
    }
    QFile::remove(dir.filePath("small.bin"));

    constexpr qint64 kBigSize = 200 * kMB;
    makeFile(dir.filePath("big.bin"), kBigSize);
    {
        ServerThread server(dir.filePath("big.bin"));
        const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
        std::printf("unthrottled: %lld MB, %d runs\n", kBigSize / kMB, runs);
        QList<double> one, four, viaCurl;
        for (int i = 0; i < runs; ++i) {
            if (!curl.isEmpty())
                viaCurl << curlRun(curl, server.url(), dir.filePath("curl.bin"));
            one << serviceRun(server.url(), 1, dir.filePath("root"));
            four << serviceRun(server.url(), 4, dir.filePath("root"));
        }
        row("curl", kBigSize, median(viaCurl));
        row("service, 1 connection", kBigSize, median(one));
        row("service, 4 connections", kBigSize, median(four));
        if (median(viaCurl) > 0 && median(one) > 0)
            std::printf("%-28s %8.0f %%\n", "1 connection of curl",
                        100 * median(viaCurl) / median(one));
    }
    std::printf("peak resident: %ld MiB at start, %ld MiB after (the big file is %lld MB)\n",
                startKiB / 1024, peakKiB() / 1024, kBigSize / kMB);
    return 0;
}
