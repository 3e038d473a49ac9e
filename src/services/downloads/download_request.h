#pragma once

#include <QString>
#include <QVariantMap>

class Downloads;

// What a detail page wants downloaded.
struct DownloadRequest {
    QString key;         // account id + ":movie:" + stream id, or + ":episode:" + episode id
    QString url;         // stream address of the file
    QString ext;         // container extension; may be empty
    QString title;       // the movie, or the series of an episode
    QString subtitle;    // empty for a movie; season and episode words for an episode
    QString image;       // poster address; may be empty
    QString progressKey; // resume-position key shared with the player
    int chunks = 1;      // parallel connections wanted

    void start(Downloads* downloads) const;

    // Keys are the field names.
    static DownloadRequest fromVariant(const QVariantMap& map);
};
