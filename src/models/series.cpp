/*
 * Reads one catalogue series from JSON. No object is refused, so an entry without an id still
 * gives a Series.
 */
#include "models/series.h"

#include "models/json_read.h"

using namespace JsonRead;

// Values are matched to fields by position, and the first five are all strings, so their order
// must follow the struct.
Series Series::fromJson(const QJsonObject& json) {
    return {textOf(json.value(QLatin1String("series_id"))),
            textOf(json.value(QLatin1String("name"))),
            textOf(json.value(QLatin1String("cover"))),
            textOf(json.value(QLatin1String("plot"))),
            textOf(json.value(QLatin1String("category_id"))),
            realOf(json.value(QLatin1String("rating"))),
            intOr(json.value(QLatin1String("last_modified")))};
}
