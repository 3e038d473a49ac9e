/*
 * Decodes one live channel record through the tolerant readers.
 */
#include "models/live_stream.h"

#include "models/json_read.h"

using namespace JsonRead;

LiveStream LiveStream::fromJson(const QJsonObject& json) {
    // Values are matched to the fields by position, so keep their order.
    return {
        textOf(json.value(QLatin1String("stream_id"))), textOf(json.value(QLatin1String("name"))),
        textOf(json.value(QLatin1String("stream_icon"))),
        textOf(json.value(QLatin1String("category_id"))), intOr(json.value(QLatin1String("num")))};
}
