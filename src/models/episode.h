#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// One episode of a season. The descriptive fields come from its object "info".
struct Episode {
    QString id;            // "id"
    QString title;         // "title"
    qint64 episodeNum = 0; // "episode_num"
    QString ext;           // "container_extension"; "mp4" when empty
    QString image;         // info "movie_image"
    QString plot;          // info "plot"
    QString duration;      // info "duration", as sent (00:42:10)

    static Episode fromJson(const QJsonObject& json);

    bool operator==(const Episode&) const = default;
};

Q_DECLARE_METATYPE(Episode)
