/*
 * Converts mpv's textual properties into typed map entries. A property absent from the hash reads
 * as an empty string, which fails to parse and so takes the same path as malformed text. The frame
 * rate, video bitrate, channel count and dropped frames then keep their key with an invalid value,
 * while bandwidth and bufferMs are left out.
 */
#include "player/stream_info.h"

#include "player/mpv_names.h"

#include <cmath>
#include <optional>

namespace {

using namespace mpv_names;

std::optional<double> parseReal(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

QVariant realOrNone(const QString& text) {
    const auto value = parseReal(text);
    return value ? QVariant(*value) : QVariant();
}

QVariant integerOrNone(const QString& text) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok ? QVariant(value) : QVariant();
}

} // namespace

QVariantMap streamInfoFrom(qint64 width, qint64 height, const QHash<QByteArray, QString>& text) {
    const auto info = [&text](const char* name) { return text.value(QByteArray(name)); };
    QVariantMap map;
    map.insert(QStringLiteral("engine"), QStringLiteral("mpv"));
    map.insert(QStringLiteral("width"), int(width));
    map.insert(QStringLiteral("height"), int(height));
    // The estimated rate is consulted only when the container's rate does not parse.
    QVariant fps = realOrNone(info(kContainerFps));
    if (!fps.isValid())
        fps = realOrNone(info(kEstimatedVfFps));
    map.insert(QStringLiteral("fps"), fps);
    map.insert(QStringLiteral("videoCodec"), info(kVideoCodec));
    map.insert(QStringLiteral("videoBitrate"), realOrNone(info(kVideoBitrate)));
    map.insert(QStringLiteral("audioCodec"), info(kAudioCodecName));
    map.insert(QStringLiteral("audioChannels"), integerOrNone(info(kAudioChannelCount)));
    // mpv gives the cache speed in bytes per second; the map holds bits, so 250000 becomes
    // 2000000.
    if (const auto speed = parseReal(info(kCacheSpeed)))
        map.insert(QStringLiteral("bandwidth"), *speed * 8.0);
    // Seconds become whole milliseconds, rounded to the nearest: 2.5 gives 2500.
    if (const auto seconds = parseReal(info(kDemuxerCacheDuration)))
        map.insert(QStringLiteral("bufferMs"), int(std::llround(*seconds * 1000.0)));
    map.insert(QStringLiteral("dropped"), integerOrNone(info(kFrameDropCount)));
    map.insert(QStringLiteral("decoder"), info(kHwdecCurrent));
    return map;
}
