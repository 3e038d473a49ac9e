#pragma once

#include "models/playlist_entry.h"

#include <QList>
#include <QMetaType>
#include <QStringList>

#include <optional>

// What a playlist's text gave, as M3uReader finishes it.
struct M3uPlaylist {
    QStringList guideAddresses;          // x-tvg-url and url-tvg, http or https, in order
    std::optional<double> tvgShiftHours; // the header's tvg-shift
    QList<PlaylistEntry> entries;        // with their ids and kinds
    bool cutShort = false;               // a size or count limit stopped the reading
    bool sawHeader = false;              // #EXTM3U came first
};

Q_DECLARE_METATYPE(M3uPlaylist)
