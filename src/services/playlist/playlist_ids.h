#pragma once

#include "models/playlist_entry.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

// Ids that stay with an entry when a refresh reorders the playlist, so that favourites and
// progress follow it:
//  - "tvg:<tvg-id>" when the tvg-id is the only one of its kind in the playlist;
//  - "tvg:<tvg-id>/<hash of the address>" for entries sharing a tvg-id (HD and SD of one
//    channel, say);
//  - "url:<hash of the address>" without a tvg-id.
// Entries that would still share an id (the same address twice) get "#2", "#3"… in playlist
// order.
namespace PlaylistIds {

// A 64-bit hash that is the same on every run and every machine (qHash is seeded per process).
quint64 stableHash(QByteArrayView bytes);
QString hashText(const QString& text);

void assign(QList<PlaylistEntry>& entries);
// With each entry's stableHash of its address's UTF-8 bytes, as a reader has them.
void assign(QList<PlaylistEntry>& entries, const QList<quint64>& urlHashes);

} // namespace PlaylistIds
