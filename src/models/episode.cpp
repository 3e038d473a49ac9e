/*
 * Decodes one episode record, taking the picture, plot and duration from its nested "info" object.
 */
#include "models/episode.h"

#include "models/json_read.h"

using namespace JsonRead;

Episode Episode::fromJson(const QJsonObject& json) {
    // An "info" that is missing or a list gives an empty object, so its three fields end up as
    // empty texts.
    const QJsonObject info = objectOf(json.value(QLatin1String("info")));
    QString ext = textOf(json.value(QLatin1String("container_extension")));
    if (ext.isEmpty())
        ext = QStringLiteral("mp4");
    return {textOf(json.value(QLatin1String("id"))),
            textOf(json.value(QLatin1String("title"))),
            intOr(json.value(QLatin1String("episode_num"))),
            ext,
            textOf(info.value(QLatin1String("movie_image"))),
            textOf(info.value(QLatin1String("plot"))),
            textOf(info.value(QLatin1String("duration")))};
}
