#pragma once

#include "models/playlist_entry.h"
#include "services/playlist/m3u_playlist.h"
#include "services/playlist/playlist_kind.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QUrl>

// Reads an M3U playlist as its body arrives: feed() each chunk as it comes (only a line cut by
// a chunk's end is kept until the next one), then finish(). Lenient the way playlists in the
// wild need: a missing #EXTM3U, a byte order mark, CRLF, blank and junk lines, attributes in any
// order, quoted or not. A value that cannot be read is absent; the entry stays. Only http and
// https streams are kept: relative addresses are resolved against the playlist's own address
// first, anything else (file:, data:, javascript:, a relative address in a local playlist) is
// dropped.
//
// #EXTINF:<duration> <key>="<value>" … ,<title>: the title starts at the first comma outside
// quotes after which no further key="value" attribute follows, so a title may hold commas and
// a quoted value may too. #EXTGRP, #EXTVLCOPT and #KODIPROP lines apply to the next entry.
class M3uReader {
public:
    // `expectedBytes` (the body's announced length, say) only lets the reader reserve room.
    explicit M3uReader(QUrl playlistAddress = {}, qint64 expectedBytes = 0);

    void feed(QByteArrayView chunk);
    // The entries with their ids and kinds. The reader is spent afterwards.
    M3uPlaylist finish();

    // The whole text at once.
    static M3uPlaylist read(QByteArrayView text, const QUrl& playlistAddress = {});

private:
    struct Pending {
        bool hasInfo = false;
        PlaylistEntry entry;
        QString extGroup;
    };

    struct Recent {
        QString text;
    };
    static QString _shared(QByteArrayView value, Recent& recent);
    void _line(QByteArrayView line);
    void _header(QByteArrayView rest);
    void _info(QByteArrayView rest);
    void _option(QByteArrayView rest);
    void _address(QByteArrayView line);
    bool _stopped() const { return _result.cutShort; }

    QUrl _base;
    bool _baseIsWeb = false;
    QByteArray _partial;
    bool _skippingLongLine = false;
    bool _first = true;
    qint64 _bytes = 0;
    Pending _pending;
    M3uPlaylist _result;
    QList<quint64> _urlHashes; // beside the entries
    Recent _recentTitle, _recentGroup, _recentCatchup;
    QHash<QString, PlaylistKinds::GroupWords> _groupWords;
};
