#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

// An HLS playlist as a recorder needs it: a master playlist's variants, or a media playlist's
// segments in order with the sequence number of the first. Unknown tags are passed over.
struct HlsPlaylist {
    static constexpr qint64 kMaxSize = 1024 * 1024;

    struct Variant {
        QUrl url;
        qint64 bandwidth = 0;
    };

    QList<Variant> variants; // a master playlist's
    QList<QUrl> segments;    // a media playlist's
    qint64 firstSequence = 0;
    int targetSeconds = 6;
    bool endList = false;

    bool master() const { return !variants.isEmpty(); }
    // The variant with the most bandwidth; the base address when there is none.
    QUrl bestVariant() const;

    static bool looksLike(const QByteArray& start);
    // Relative addresses are resolved against `base`.
    static HlsPlaylist parse(const QByteArray& text, const QUrl& base);
};
