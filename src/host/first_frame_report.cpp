#include "first_frame_report.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <QStringList>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

double boottimeMs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double msOf(const timeval& t) {
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}

} // namespace

double millisecondsSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.read(4096);
    // The command name in parentheses may hold spaces; the fields after it do not.
    const qsizetype nameEnd = text.lastIndexOf(')');
    if (nameEnd < 0)
        return -1;
    const QList<QByteArray> fields = text.mid(nameEnd + 2).split(' ');
    // starttime is the 22nd field; the state, the 3rd, is the first after the name.
    constexpr int kStartTime = 22 - 3;
    if (fields.size() <= kStartTime)
        return -1;
    bool ok = false;
    const qulonglong ticks = fields.at(kStartTime).toULongLong(&ok);
    if (!ok)
        return -1;
    return boottimeMs() - double(ticks) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

FirstFrameFigures FirstFrameFigures::ofThisProcess(double firstFrameMs) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {firstFrameMs, msOf(usage.ru_utime) + msOf(usage.ru_stime), usage.ru_maxrss};
}

QString FirstFrameFigures::toLine() const {
    return QStringLiteral("first-frame-ms %1 cpu-ms %2 peak-rss-kib %3")
        .arg(firstFrameMs, 0, 'f', 1)
        .arg(cpuMs, 0, 'f', 1)
        .arg(peakRssKiB);
}

std::optional<FirstFrameFigures> FirstFrameFigures::fromLine(const QString& line) {
    const QStringList words = line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() != 6 || words[0] != QLatin1String("first-frame-ms") ||
        words[2] != QLatin1String("cpu-ms") || words[4] != QLatin1String("peak-rss-kib"))
        return std::nullopt;
    bool frameOk = false, cpuOk = false, rssOk = false;
    FirstFrameFigures figures{words[1].toDouble(&frameOk), words[3].toDouble(&cpuOk),
                              words[5].toLongLong(&rssOk)};
    if (!frameOk || !cpuOk || !rssOk || figures.firstFrameMs < 0 || figures.cpuMs < 0 ||
        figures.peakRssKiB < 0)
        return std::nullopt;
    return figures;
}

FirstFrameReport::FirstFrameReport(QQuickWindow* window, std::function<bool()> contentReady,
                                   QObject* parent)
    : QObject(parent), _contentReady(std::move(contentReady)) {
    // afterAnimating comes on the GUI thread just before the frame is synchronised, so what it
    // sees is what that frame shows.
    connect(window, &QQuickWindow::afterAnimating, this, [this] {
        if (!_armed && _contentReady())
            _armed = true;
    });
    // The next two come on the render thread, in order, one frame at a time; the swap's time
    // is taken there, as a queued hop first would add its wait.
    connect(
        window, &QQuickWindow::beforeSynchronizing, this, [this] { _frameArmed = _armed; },
        Qt::DirectConnection);
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            if (!_frameArmed || _swapped)
                return;
            _swapped = true;
            const double ms = millisecondsSinceProcessStart();
            QMetaObject::invokeMethod(
                this, [this, ms] { _report(ms); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void FirstFrameReport::_report(double firstFrameMs) {
    const QString line = FirstFrameFigures::ofThisProcess(firstFrameMs).toLine();
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
    emit reported(line);
    QCoreApplication::quit();
}
