#pragma once

#include "models/category.h"
#include "models/live_stream.h"
#include "models/playlist_entry.h"
#include "models/series.h"
#include "models/series_info.h"
#include "models/vod_stream.h"
#include "services/catalogue/catalogue.h"

#include <QHash>
#include <QList>
#include <QMetaType>

// A playlist's entries as the catalogue takes an Xtream account's lists: live channels, movies
// and series, each with their categories, one per group-title in order of first appearance
// ("g:<group>"; entries without a group share "g:"). The records' ids are the entries' ids, so
// the entry to play is found again by id. Episodes of one show (the title before its SxxEyy
// mark, in one group) make one series whose details hold them by season.
struct PlaylistCatalogue {
    QList<Category> liveCategories;
    QList<Category> movieCategories;
    QList<Category> seriesCategories;
    QList<LiveStream> live;
    QList<VodStream> movies;
    QList<Series> series;
    QHash<QString, SeriesInfo> seriesDetails; // by series id; episodes' ids are entry ids
    QList<PlaylistEntry> entries;
    // Positions in `entries` + 1 by a hash of the entry's id, open-addressed; 0 is a free slot.
    QList<qint32> entrySlots;

    static PlaylistCatalogue of(QList<PlaylistEntry> entries);

    const PlaylistEntry* entry(const QString& id) const;
    // The same lists with their indexes, as the catalogue caches them.
    LiveCatalogue liveCatalogue() const { return LiveCatalogue::of(live); }
    VodCatalogue movieCatalogue() const { return VodCatalogue::of(movies); }
    SeriesCatalogue seriesCatalogue() const { return SeriesCatalogue::of(series); }
};

Q_DECLARE_METATYPE(PlaylistCatalogue)
