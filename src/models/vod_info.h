#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// The answer of the movie-details request.
struct VodInfo {
    QString plot;                 // info "plot" ?? "description"
    QString genre;                // info "genre"
    QString releaseDate;          // info "releasedate" ?? "release_date", as sent
    QString duration;             // info "duration", as sent
    QString cast;                 // info "cast" ?? "actors"
    QString director;             // info "director"
    QString image;                // info "movie_image" ?? "cover_big"
    QString backdrop;             // first element of info "backdrop_path" when a non-empty list
    std::optional<double> rating; // info "rating"
    QString ext;                  // movie_data "container_extension" (may be empty)
    std::optional<double> fps;    // frame rate from info "video"

    static VodInfo fromJson(const QJsonObject& json);
    // The frame rate of a stream description: "r_frame_rate", else "avg_frame_rate", each
    // written a/b or a; only rates from 10 to 120 count.
    static std::optional<double> frameRateOf(const QJsonValue& video);

    bool operator==(const VodInfo&) const = default;
};

Q_DECLARE_METATYPE(VodInfo)
