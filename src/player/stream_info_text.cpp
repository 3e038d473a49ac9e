/*
 * Turns the stream information map into display rows and a one-line verdict on playback. Both read
 * numbers through number(), where a missing or invalid entry becomes zero, and therefore treat
 * zero as unknown for rates and sizes. rows() leaves out what is unknown, except for the engine
 * and buffer rows, which are present each time.
 */
#include "player/stream_info_text.h"

#include <cmath>

namespace StreamInfoText {

namespace {

const QString kDot = QStringLiteral("  ·  ");

double number(const QVariantMap& info, const char* key) {
    return info.value(QLatin1String(key)).toDouble();
}

// Decimal megabits with one digit after the point: 5400000 gives "5.4 Mbps".
QString megabits(double bitsPerSecond) {
    return QString::number(bitsPerSecond / 1'000'000.0, 'f', 1) + QStringLiteral(" Mbps");
}

double bufferSeconds(const QVariantMap& info) {
    return number(info, "bufferMs") / 1000.0;
}

} // namespace

// Either dimension is enough, so a wide film of 1920×800 is FHD by its width although its height
// alone would make it HD. The tests run from the largest class down, and the first match wins.
QString pictureClass(int width, int height) {
    if (height >= 2000 || width >= 3500)
        return QStringLiteral("4K");
    if (height >= 1000 || width >= 1800)
        return QStringLiteral("FHD");
    if (height >= 700 || width >= 1200)
        return QStringLiteral("HD");
    if (height > 0)
        return QStringLiteral("SD");
    return {};
}

// Matches fragments anywhere in the lowercased text, so "avc1.640028" gives H.264. EAC3 has to be
// tested before AC3 because "eac3" contains "ac3". An unknown codec comes back with its spelling
// unchanged, and an empty one stays empty, which makes rows() skip its row.
QString codecName(const QString& codec) {
    const QString text = codec.toLower();
    const auto has = [&text](std::initializer_list<const char*> parts) {
        for (const char* part : parts)
            if (text.contains(QLatin1String(part)))
                return true;
        return false;
    };
    if (has({"avc", "h264"}))
        return QStringLiteral("H.264");
    if (has({"hev", "hvc", "h265"}))
        return QStringLiteral("HEVC");
    if (has({"av01", "av1"}))
        return QStringLiteral("AV1");
    if (has({"mp4a", "aac"}))
        return QStringLiteral("AAC");
    if (has({"ec-3", "eac3"}))
        return QStringLiteral("EAC3");
    if (has({"ac-3", "ac3"}))
        return QStringLiteral("AC3");
    return codec;
}

QString fpsText(double fps) {
    // The tolerance absorbs floating-point noise: 25.0 prints as "25", 23.976 as "23.98".
    const bool whole = std::abs(fps - std::round(fps)) < 1e-9;
    return QString::number(fps, 'f', whole ? 0 : 2);
}

QList<Row> rows(const QVariantMap& info) {
    QList<Row> rows;
    rows.append({QStringLiteral("infoEngine"), info.value(QStringLiteral("engine")).toString()});

    const int width = info.value(QStringLiteral("width")).toInt();
    const int height = info.value(QStringLiteral("height")).toInt();
    if (width > 0) {
        QString picture = QStringLiteral("%1×%2").arg(width).arg(height);
        if (const QString cls = pictureClass(width, height); !cls.isEmpty())
            picture += QStringLiteral(" (%1)").arg(cls);
        if (const double fps = number(info, "fps"); fps > 0)
            picture += kDot + fpsText(fps) + QStringLiteral(" fps");
        rows.append({QStringLiteral("infoPicture"), picture});
    }

    if (QString video = codecName(info.value(QStringLiteral("videoCodec")).toString());
        !video.isEmpty()) {
        if (const double bitrate = number(info, "videoBitrate"); bitrate > 0)
            video += kDot + megabits(bitrate);
        rows.append({QStringLiteral("infoVideo"), video});
    }

    if (QString audio = codecName(info.value(QStringLiteral("audioCodec")).toString());
        !audio.isEmpty()) {
        if (const int channels = info.value(QStringLiteral("audioChannels")).toInt(); channels > 0)
            audio += kDot + QString::number(channels) + QStringLiteral("ch");
        rows.append({QStringLiteral("infoAudio"), audio});
    }

    if (const double bandwidth = number(info, "bandwidth"); bandwidth > 0)
        rows.append({QStringLiteral("infoNet"), megabits(bandwidth)});

    rows.append({QStringLiteral("infoBuffer"),
                 QString::number(bufferSeconds(info), 'f', 0) + QStringLiteral(" s")});

    // Tested for validity rather than for being above zero, so a known count of 0 still gets its
    // row.
    if (const QVariant dropped = info.value(QStringLiteral("dropped")); dropped.isValid())
        rows.append({QStringLiteral("infoDropped"), QString::number(dropped.toLongLong())});

    if (const QString decoder = info.value(QStringLiteral("decoder")).toString();
        !decoder.isEmpty())
        rows.append({QStringLiteral("infoDecoder"), decoder});
    return rows;
}

// The order of the tests decides. Buffering without a picture is loading, and would otherwise be
// blamed on the server by the third test. The network is blamed when bandwidth is under 1.2 times
// the bitrate: a 5000000 bit/s video needs 6000000. A buffer of zero may just be unknown, so only
// values between 0 and 3 seconds count as low.
Verdict verdict(const QVariantMap& info, bool buffering) {
    const int width = info.value(QStringLiteral("width")).toInt();
    const double bitrate = number(info, "videoBitrate");
    const double bandwidth = number(info, "bandwidth");
    const double buffer = bufferSeconds(info);
    if (width == 0 && buffering)
        return {QStringLiteral("infoLoading"), Tone::Loading};
    if (bitrate > 0 && bandwidth > 0 && bandwidth < bitrate * 1.2)
        return {QStringLiteral("infoSlowNet"), Tone::Warning};
    if (buffering || (buffer > 0 && buffer < 3))
        return {QStringLiteral("infoSlowServer"), Tone::Warning};
    return {QStringLiteral("infoGood"), Tone::Good};
}

} // namespace StreamInfoText
