#include "app/crash_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
// A backtrace of 64 frames is far below this; a bigger file is not one the handler wrote.
constexpr qint64 kMaxRead = 64 * 1024;
} // namespace

CrashFiles::CrashFiles(QString folder) : _folder(std::move(folder)) {}

QString CrashFiles::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::optional<CrashFiles::Crash> CrashFiles::parse(const QByteArray& content) {
    static const QRegularExpression signalName(QStringLiteral("^SIG[A-Z]{2,8}$"));
    const QString text = QString::fromUtf8(content);
    const qsizetype firstEnd = text.indexOf(QLatin1Char('\n'));
    const QString type = text.left(firstEnd).trimmed();
    if (!signalName.match(type).hasMatch())
        return std::nullopt;
    Crash crash;
    crash.error.type = type;
    if (firstEnd < 0)
        return crash;
    const qsizetype secondEnd = text.indexOf(QLatin1Char('\n'), firstEnd + 1);
    crash.error.text = text.mid(firstEnd + 1, secondEnd < 0 ? -1 : secondEnd - firstEnd - 1);
    if (secondEnd >= 0)
        crash.stackTrace = text.mid(secondEnd + 1).trimmed();
    return crash;
}

QList<CrashFiles::Crash> CrashFiles::takeAll() {
    QList<Crash> crashes;
    const QFileInfoList files =
        QDir(_folder).entryInfoList({QStringLiteral("crash-*.txt")}, QDir::Files, QDir::Time);
    // Sorted by time, newest first: walk backwards so older crashes are reported first.
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        QFile file(it->absoluteFilePath());
        const bool readable = it->size() <= kMaxRead && file.open(QIODevice::ReadOnly);
        const QByteArray content = readable ? file.read(kMaxRead) : QByteArray();
        file.close();
        // Removed before it is read: whether it can be read or not, and should reading it ever
        // bring the program down, it is never looked at again.
        file.remove();
        if (!readable)
            continue;
        if (const std::optional<Crash> crash = parse(content))
            crashes << *crash;
    }
    return crashes;
}
