#include "services/faults/fault_report.h"

#include "services/logging/log_scrubber.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

FaultReport::StreamRef FaultReport::streamRef(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return {};
    const QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.isEmpty())
        return {};
    QString id = segments.last();
    if (const qsizetype dot = id.indexOf(QLatin1Char('.')); dot > 0)
        id.truncate(dot);
    static const QRegularExpression idPattern(QStringLiteral("^[0-9A-Za-z_-]{1,40}$"));
    if (!idPattern.match(id).hasMatch())
        return {};
    const QString& first = segments.first();
    QString type;
    if (first == QLatin1String("live") || first == QLatin1String("movie") ||
        first == QLatin1String("series"))
        type = first;
    else if (segments.size() == 3)
        type = QStringLiteral("live");
    return {id, type};
}

namespace {

// Absolute paths name the user's home folder, the install folder or a data file; only the last
// part of one is worth sending.
QString withoutFolders(QString text) {
    if (const QString home = QDir::homePath(); home.size() > 1)
        text.replace(home, QStringLiteral("~"));
    static const QRegularExpression path(
        QStringLiteral(R"((^|[\s"'(=,;])[~/][^\s"'()]*/([^\s"'()/]*))"));
    text.replace(path, QStringLiteral("\\1\\2"));
    // Where the process was mapped in memory: of no use elsewhere, and it weakens ASLR.
    static const QRegularExpression raw(
        QStringLiteral(R"(\[0x[0-9a-f]+\]|(?<![+\w])0x[0-9a-f]{9,}\b)"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(raw, QString());
    return text;
}

// One backtrace line as it may leave the device: the module's base name and the symbol or
// offset, without the folder (which names the user) or the absolute address. Empty for the C
// library's own frames (libc, the loader, libpthread, the signal return), which say nothing
// about the fault.
QString cleanFrame(const QString& line) {
    // backtrace_symbols: "[#n ]/folder/module(symbol+0x1f) [0x7f…]"; the folder may hold "(".
    static const QRegularExpression frame(
        QStringLiteral(R"(^(#\d+\s+)?(.*)\(([^()]*)\)\s*(?:\[0x[0-9a-fA-F]+\])?$)"));
    const QString trimmed = line.trimmed();
    const QRegularExpressionMatch match = frame.match(trimmed);
    if (!match.hasMatch())
        return withoutFolders(trimmed).simplified();
    const QString module = match.captured(2).section(QLatin1Char('/'), -1).trimmed();
    const QString symbol = match.captured(3);
    static const QRegularExpression systemModule(
        QStringLiteral(R"(^(libc(-[\d.]+)?\.so|libpthread(-[\d.]+)?\.so|ld-linux[\w.-]*\.so|)"
                       R"(ld(-[\d.]+)?\.so|linux-(vdso|gate)\.so))"));
    if (systemModule.match(module).hasMatch() || symbol.startsWith(QLatin1String("__restore_rt")))
        return {};
    return match.captured(1) + module + QLatin1Char('(') + withoutFolders(symbol) +
           QLatin1Char(')');
}

} // namespace

QString FaultReport::clean(const Error& error, const QString& stackTrace) {
    QString text = error.type + QLatin1String(": ") + error.text;
    if (!stackTrace.isEmpty()) {
        QStringList lines;
        for (const QString& line : stackTrace.split(QLatin1Char('\n'))) {
            const QString frame = cleanFrame(line);
            if (!frame.isEmpty())
                lines << frame;
            if (lines.size() == 4)
                break;
        }
        if (!lines.isEmpty())
            text += QLatin1String(" | ") + lines.join(QLatin1String(" | "));
    }
    static const QRegularExpression address(QStringLiteral(R"([a-z][a-z0-9+.-]*://\S+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression space(QStringLiteral(R"(\s+)"));
    text.replace(address, QStringLiteral("<url>"));
    text = LogScrubber::scrub(text);
    text = withoutFolders(text);
    text.replace(space, QStringLiteral(" "));
    if (text.size() > kMaxText)
        text.truncate(kMaxText);
    return text;
}

// Network failures, broken pictures and the QML engine's warnings are not the program's faults.
bool FaultReport::isCrash(const Error& error, const QString& library) {
    // A picture that does not load or a binding that meets a null is logged, not a crash: a
    // missing poster would otherwise use up the run's crash reports.
    if (library == QLatin1String("image resource service") || library == QLatin1String("qml") ||
        error.type == QLatin1String("QmlError") || error.type == QLatin1String("QmlWarning"))
        return false;
    static const QSet<QString> network{
        "SocketException",  "HttpException",   "HandshakeException", "TlsException",
        "TimeoutException", "ClientException", "WebSocketException"};
    return !network.contains(error.type);
}

bool FaultReport::crashOnce(const QString& text) {
    if (_count >= kMaxCrashes || _sent.contains(text))
        return false;
    _sent.insert(text);
    ++_count;
    return true;
}
