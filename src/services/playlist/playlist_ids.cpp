#include "services/playlist/playlist_ids.h"

#include <QHash>

namespace PlaylistIds {

quint64 stableHash(QByteArrayView bytes) {
    quint64 h = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        h ^= quint8(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

QString hashText(const QString& text) {
    return QString::number(stableHash(text.toUtf8()), 16).rightJustified(16, u'0');
}

void assign(QList<PlaylistEntry>& entries) {
    QHash<QString, int> tvgIds;
    tvgIds.reserve(entries.size());
    for (const PlaylistEntry& e : std::as_const(entries))
        if (!e.tvgId.isEmpty())
            ++tvgIds[e.tvgId];
    QHash<QString, int> taken;
    taken.reserve(entries.size());
    for (PlaylistEntry& e : entries) {
        QString id;
        if (e.tvgId.isEmpty())
            id = QLatin1String("url:") + hashText(e.url);
        else if (tvgIds.value(e.tvgId) == 1)
            id = QLatin1String("tvg:") + e.tvgId;
        else
            id = QLatin1String("tvg:") + e.tvgId + u'/' + hashText(e.url);
        int& seen = taken[id];
        ++seen;
        if (seen > 1)
            id += u'#' + QString::number(seen);
        e.id = std::move(id);
    }
}

} // namespace PlaylistIds
