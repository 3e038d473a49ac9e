#include "models/epg_entry.h"

#include "models/json_read.h"

#include <QStringDecoder>

#include <algorithm>

using namespace JsonRead;

namespace {

// Decoded bytes as a title, when they read as one: valid UTF-8 with no control character once
// the white space around it is trimmed. Plain titles such as "News" or "2024" are also valid
// Base64, and their bytes fail one of these tests.
std::optional<QString> readableText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = QString(utf8.decode(bytes)).trimmed();
    if (utf8.hasError() || text.isEmpty())
        return std::nullopt;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    return text;
}

} // namespace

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
            if (const auto title = readableText(*decoded))
                return *title;
            break; // decodes, but not to a title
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
