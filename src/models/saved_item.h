#pragma once

#include "models/episode.h"
#include "models/live_stream.h"
#include "models/series.h"
#include "models/vod_stream.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// An entry of the personal library (favourites, recently watched). `data` holds what is needed
// to rebuild the channel, movie or series it was made from:
//   live:   "categoryId", "num"
//   movie:  "categoryId", "rating" (or null), "ext"
//   series: "categoryId", "rating" (or null), "plot", and for a recorded episode also
//           "episodeId", "episodeNum", "season" (or null)
struct SavedItem {
    QString kind; // "live", "movie" or "series"
    QString id;   // the stream or series id
    QString name;
    QString image;
    QJsonObject data;

    static SavedItem live(const LiveStream& channel);
    static SavedItem movie(const VodStream& movie);
    static SavedItem series(const Series& series, const std::optional<Episode>& episode = {},
                            std::optional<qint64> season = {});

    LiveStream toLive() const;
    VodStream toMovie() const;
    Series toSeries() const;

    // kind + ":" + id; items with the same key are the same item.
    QString key() const { return kind + QLatin1Char(':') + id; }
    // The season of the recorded episode, when there is one.
    std::optional<qint64> season() const;

    static SavedItem fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    bool operator==(const SavedItem&) const = default;
};

Q_DECLARE_METATYPE(SavedItem)
