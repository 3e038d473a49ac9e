/*
 * Reads a playlist line by line into variants or segments. A stream tag sets a flag and a
 * bandwidth that the next accepted address takes up, becoming a variant; an address without such a
 * tag before it is a segment. Sequence, duration and end tags fill the other fields.
 */
#include "services/recording/hls_playlist.h"

#include <QRegularExpression>

QUrl HlsPlaylist::bestVariant() const {
    const Variant* best = nullptr;
    // The strict comparison keeps the first listed of equal bandwidths; without variants the
    // result is an empty QUrl.
    for (const Variant& v : variants)
        if (!best || v.bandwidth > best->bandwidth)
            best = &v;
    return best ? best->url : QUrl();
}

bool HlsPlaylist::looksLike(const QByteArray& start) {
    QByteArray s = start;
    if (s.startsWith("\xEF\xBB\xBF"))
        s = s.mid(3);
    return s.trimmed().startsWith("#EXTM3U");
}

HlsPlaylist HlsPlaylist::parse(const QByteArray& text, const QUrl& base) {
    // The name must stand at the start or after a comma, so AVERAGE-BANDWIDTH is not taken for it.
    static const QRegularExpression bandwidth(QStringLiteral("(?:^|,)BANDWIDTH=(\\d+)"));
    HlsPlaylist out;
    bool variantNext = false;
    qint64 variantBandwidth = 0;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith("#EXT-X-STREAM-INF:")) {
            variantNext = true;
            const auto m = bandwidth.match(QString::fromLatin1(line.mid(18)));
            variantBandwidth = m.hasMatch() ? m.captured(1).toLongLong() : 0;
        } else if (line.startsWith("#EXT-X-MEDIA-SEQUENCE:")) {
            out.firstSequence = std::max<qint64>(0, line.mid(22).toLongLong());
        } else if (line.startsWith("#EXT-X-TARGETDURATION:")) {
            // A value that is no number parses as 0 and becomes 1; 90 becomes 60.
            out.targetSeconds = std::clamp(line.mid(22).toInt(), 1, 60);
        } else if (line.startsWith("#EXT-X-ENDLIST")) {
            out.endList = true;
        } else if (!line.startsWith('#')) {
            const QUrl url = base.resolved(QUrl(QString::fromUtf8(line)));
            if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https"))
                continue;
            if (variantNext)
                out.variants << Variant{url, variantBandwidth};
            else
                out.segments << url;
            variantNext = false;
        }
    }
    return out;
}
