#include "services/faults/fault_report.h"

#include "services/logging/log_scrubber.h"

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

QString FaultReport::clean(const Error& error, const QString& stackTrace) {
    QString text = error.type + QLatin1String(": ") + error.text;
    if (!stackTrace.isEmpty()) {
        QStringList lines;
        for (const QString& line : stackTrace.split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty())
                lines << trimmed;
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
    text.replace(space, QStringLiteral(" "));
    if (text.size() > kMaxText)
        text.truncate(kMaxText);
    return text;
}

bool FaultReport::isCrash(const Error& error, const QString& library) {
    if (library == QLatin1String("image resource service"))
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
