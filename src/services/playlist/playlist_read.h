#pragma once

#include "services/playlist/playlist_catalogue.h"

#include <QStringList>

#include <optional>

// A playlist as its source keeps it once read: the catalogue records and what its header said
// of its guide.
struct PlaylistRead {
    PlaylistCatalogue catalogue;
    QStringList guideAddresses;          // x-tvg-url and url-tvg, in order
    std::optional<double> tvgShiftHours; // the header's, for entries without their own
    bool cutShort = false;               // a limit stopped the reading: the rest is missing
};
