#include "services/playlist/playlist_ids.h"

#include <QHash>
#include <QtEndian>

#include <vector>

namespace {

// A key for telling texts apart within one run; not the stable hash ids are made of.
quint64 keyOf(const QString& text) {
    return qHash(text, size_t(0x9e3779b97f4a7c15ULL));
}

// Occurrences per 64-bit key: open addressing, room for `n` keys at most half full.
class KeyCounts {
public:
    explicit KeyCounts(qsizetype n) {
        qsizetype size = 16;
        while (size < 2 * n)
            size *= 2;
        _slots.resize(size_t(size));
        _mask = size - 1;
    }
    int& operator[](quint64 key) {
        key = key ? key : 1; // 0 marks a free slot
        for (qsizetype i = qsizetype(key & quint64(_mask));; i = (i + 1) & _mask) {
            Slot& slot = _slots[size_t(i)];
            if (slot.key == key)
                return slot.count;
            if (slot.key == 0) {
                slot.key = key;
                return slot.count;
            }
        }
    }

private:
    struct Slot {
        quint64 key = 0;
        int count = 0;
    };
    std::vector<Slot> _slots;
    qsizetype _mask = 0;
};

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
    // Eight bytes at a time (little-endian order, whatever the machine's), then murmur's
    // finaliser: ids are made of it, so it must never change.
    constexpr quint64 kMul = 0x9e3779b97f4a7c15ULL;
    quint64 h = 0xcbf29ce484222325ULL ^ (quint64(bytes.size()) * kMul);
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    qsizetype n = bytes.size();
    for (; n >= 8; n -= 8, p += 8) {
        h = (h ^ qFromLittleEndian<quint64>(p)) * kMul;
        h ^= h >> 29;
    }
    quint64 tail = 0;
    for (qsizetype i = 0; i < n; ++i)
        tail |= quint64(p[i]) << (8 * i);
    h = (h ^ tail) * kMul;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb3f99e4a5ba3ULL;
    h ^= h >> 33;
    return h;
}

QString hashText(const QString& text) {
    return hex(stableHash(text.toUtf8()));
}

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
    KeyCounts tvgIds(entries.size());
    QList<quint64> tvgKeys(entries.size(), 0);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (!entries.at(i).tvgId.isEmpty())
            ++tvgIds[tvgKeys[i] = keyOf(entries.at(i).tvgId)];
    KeyCounts taken(entries.size());
    static const QString kTvg = QStringLiteral("tvg:"), kUrl = QStringLiteral("url:");
    for (qsizetype i = 0; i < entries.size(); ++i) {
        PlaylistEntry& e = entries[i];
        QString id;
        if (e.tvgId.isEmpty())
            id = kUrl + hex(urlHashes.at(i));
        else if (tvgIds[tvgKeys.at(i)] == 1)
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
