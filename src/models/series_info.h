#pragma once

#include "models/episode.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

#include <utility>

// The answer of the series-details request: the descriptive fields and the seasons, each a list
// of episodes sorted by episode number, ordered by season number.
struct SeriesInfo {
    // (key, value) pairs of the "episodes" member in the order the server wrote them.
    using EpisodePairs = QList<std::pair<QString, QJsonValue>>;

    QString plot;     // info "plot"
    QString genre;    // info "genre"
    QString cover;    // info "cover"
    QString backdrop; // first element of info "backdrop_path" when it is a non-empty list
    QMap<qint64, QList<Episode>> seasons;

    // "episodes" may be an object keyed by season number or a list of seasons. QJsonObject keeps
    // its keys sorted, so a decoder that knows the server's order passes it in `episodesInOrder`;
    // the order only matters for season keys that are not numbers.
    static SeriesInfo fromJson(const QJsonObject& json);
    static SeriesInfo fromJson(const QJsonObject& json, const EpisodePairs& episodesInOrder);
    // The season rules on their own.
    static QMap<qint64, QList<Episode>> seasonsOf(const EpisodePairs& offered);

    bool operator==(const SeriesInfo&) const = default;
};

Q_DECLARE_METATYPE(SeriesInfo)
