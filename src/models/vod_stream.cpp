/*
 * Reads one catalogue movie from JSON, refusing no object.
 */
#include "models/vod_stream.h"

#include "models/json_read.h"

using namespace JsonRead;

VodStream VodStream::fromJson(const QJsonObject& json) {
    QString ext = textOf(json.value(QLatin1String("container_extension")));
    // SavedItem::toMovie falls back to the same extension, so change both together.
    if (ext.isEmpty())
        ext = QStringLiteral("mp4");
    // Values are matched to fields by position and must follow the order in the struct.
    return {textOf(json.value(QLatin1String("stream_id"))),
            textOf(json.value(QLatin1String("name"))),
            textOf(json.value(QLatin1String("stream_icon"))),
            textOf(json.value(QLatin1String("category_id"))),
            realOf(json.value(QLatin1String("rating"))),
            ext,
            intOr(json.value(QLatin1String("added")))};
}
