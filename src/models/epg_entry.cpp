#include "models/epg_entry.h"

#include "models/json_read.h"

#include <algorithm>

using namespace JsonRead;

QString EpgEntry::decodeTitle(const QJsonValue& value) {
    const QString text = textOf(value);
    if (text.isEmpty())
        return text;
    const QByteArray bytes = text.toUtf8();
    // RFC 4648 Base64 comes in whole groups of four characters, padding included.
    if (bytes.size() % 4 != 0)
        return text.trimmed();
    for (auto alphabet : {QByteArray::Base64Encoding, QByteArray::Base64UrlEncoding}) {
        const auto decoded = QByteArray::fromBase64Encoding(
            bytes, alphabet | QByteArray::AbortOnBase64DecodingErrors);
        if (decoded) {
            const QString title = QString::fromUtf8(*decoded).trimmed();
            if (!title.isEmpty())
                return title;
            break; // decodes, but to white space only
        }
    }
    return text.trimmed();
}

std::optional<QDateTime> EpgEntry::decodeTime(const QJsonValue& timestamp, const QString& text) {
    const qint64 seconds = intOr(timestamp);
    if (seconds > 0)
        return QDateTime::fromSecsSinceEpoch(seconds);
    if (text.isEmpty())
        return std::nullopt;
    QString iso = text;
    const qsizetype space = iso.indexOf(QLatin1Char(' '));
    if (space >= 0)
        iso[space] = QLatin1Char('T');
    const QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toLocalTime();
}

std::optional<EpgEntry> EpgEntry::fromJson(const QJsonObject& json) {
    const auto start = decodeTime(json.value(QLatin1String("start_timestamp")),
                                  textOf(json.value(QLatin1String("start"))));
    QString stopText = textOf(json.value(QLatin1String("end")));
    if (stopText.isEmpty())
        stopText = textOf(json.value(QLatin1String("stop")));
    const auto stop = decodeTime(json.value(QLatin1String("stop_timestamp")), stopText);
    const QString title = decodeTitle(json.value(QLatin1String("title")));
    if (!start || !stop || title.isEmpty())
        return std::nullopt;
    return EpgEntry{title, *start, *stop};
}

double EpgEntry::progress(const QDateTime& now) const {
    const qint64 total = start.secsTo(stop);
    if (total < 1)
        return 0;
    return std::clamp(double(start.secsTo(now)) / double(total), 0.0, 1.0);
}

bool EpgEntry::isNow(const QDateTime& now) const {
    return now >= start && now < stop;
}
