/*
 * Reads the movie-details answer: the descriptive fields from "info", the extension from
 * "movie_data", and a frame rate worked out from the video description inside "info".
 */
#include "models/vod_info.h"

#include "models/json_read.h"

using namespace JsonRead;

std::optional<double> VodInfo::frameRateOf(const QJsonValue& video) {
    if (!video.isObject())
        return std::nullopt;
    const QJsonObject o = video.toObject();
    // The order is the preference. A first rate that is unreadable or out of range does not end
    // the search; the second key is still tried.
    for (const char* key : {"r_frame_rate", "avg_frame_rate"}) {
        const QString text = textOf(o.value(QLatin1String(key)));
        const qsizetype slash = text.indexOf(QLatin1Char('/'));
        // The views below point into `text`, which must stay alive and unchanged while they are
        // used.
        const QStringView whole(text);
        const auto a = decimalNumber(slash < 0 ? whole : whole.left(slash));
        // Without a slash the divisor stays 1, so "25" gives 25.
        std::optional<double> b = 1.0;
        if (slash >= 0) {
            const QStringView rest = whole.mid(slash + 1);
            // Anything from a second slash on is ignored: "50/2/1" is read as 50 / 2 = 25.
            const qsizetype next = rest.indexOf(QLatin1Char('/'));
            b = decimalNumber(next < 0 ? rest : rest.left(next));
        }
        // The divisor is checked before dividing, so "0/0" is passed over. "24000/1001" gives
        // about 23.976 and is accepted, while "90000/1" falls outside the range.
        if (a && b && *b > 0) {
            const double rate = *a / *b;
            if (rate >= 10 && rate <= 120)
                return rate;
        }
    }
    return std::nullopt;
}

VodInfo VodInfo::fromJson(const QJsonObject& json) {
    const QJsonObject info = objectOf(json.value(QLatin1String("info")));
    const QJsonObject movieData = objectOf(json.value(QLatin1String("movie_data")));
    VodInfo v;
    v.plot = textOf(either(info, QLatin1String("plot"), QLatin1String("description")));
    v.genre = textOf(info.value(QLatin1String("genre")));
    v.releaseDate =
        textOf(either(info, QLatin1String("releasedate"), QLatin1String("release_date")));
    v.duration = textOf(info.value(QLatin1String("duration")));
    v.cast = textOf(either(info, QLatin1String("cast"), QLatin1String("actors")));
    v.director = textOf(info.value(QLatin1String("director")));
    v.image = textOf(either(info, QLatin1String("movie_image"), QLatin1String("cover_big")));
    v.backdrop = firstTextOf(info.value(QLatin1String("backdrop_path")));
    v.rating = realOf(info.value(QLatin1String("rating")));
    v.ext = textOf(movieData.value(QLatin1String("container_extension")));
    v.fps = frameRateOf(info.value(QLatin1String("video")));
    return v;
}
