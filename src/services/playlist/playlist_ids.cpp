#include "services/playlist/playlist_ids.h"

#include <QHash>

namespace {

// A key for telling texts apart within one run; not the stable hash ids are made of.
quint64 keyOf(const QString& text) {
    return PlaylistIds::stableHash(
        QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
}

QString hex(quint64 h) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    QString out(16, Qt::Uninitialized);
    QChar* d = out.data();
    for (int i = 15; i >= 0; --i, h >>= 4)
        d[i] = QChar(kDigits[h & 0xf]);
    return out;
}

} // namespace

namespace PlaylistIds {

quint64 stableHash(QByteArrayView bytes) {
    quint64 h = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        h ^= quint8(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

QString hashText(const QString& text) { return hex(stableHash(text.toUtf8())); }

void assign(QList<PlaylistEntry>& entries) {
    QList<quint64> urlHashes;
    urlHashes.reserve(entries.size());
    for (const PlaylistEntry& e : std::as_const(entries))
        urlHashes.append(stableHash(e.url.toUtf8()));
    assign(entries, urlHashes);
}

void assign(QList<PlaylistEntry>& entries, const QList<quint64>& urlHashes) {
    // Texts are told apart by 64-bit keys here, not compared: two different ids sharing a key
    // (about one chance in 10^9 in a list of 200 000) only cost one of them a "#2".
    QHash<quint64, int> tvgIds;
    tvgIds.reserve(entries.size());
    QList<quint64> tvgKeys(entries.size(), 0);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (!entries.at(i).tvgId.isEmpty())
            ++tvgIds[tvgKeys[i] = keyOf(entries.at(i).tvgId)];
    QHash<quint64, int> taken;
    taken.reserve(entries.size());
    static const QString kTvg = QStringLiteral("tvg:"), kUrl = QStringLiteral("url:");
    for (qsizetype i = 0; i < entries.size(); ++i) {
        PlaylistEntry& e = entries[i];
        QString id;
        if (e.tvgId.isEmpty())
            id = kUrl + hex(urlHashes.at(i));
        else if (tvgIds.value(tvgKeys.at(i)) == 1)
            id = kTvg + e.tvgId;
        else
            id = kTvg + e.tvgId + u'/' + hex(urlHashes.at(i));
        int& seen = taken[keyOf(id)];
        if (++seen > 1)
            id += u'#' + QString::number(seen);
        e.id = std::move(id);
    }
}

} // namespace PlaylistIds
