/*
 * Builds a channel through the tolerant readers, so a badly typed field gives an empty text or 0.
 */
#include "models/live_stream.h"

#include "models/json_read.h"

#include <algorithm>

using namespace JsonRead;

LiveStream LiveStream::fromJson(const QJsonObject& json) {
    return {textOf(json.value(QLatin1String("stream_id"))),
            textOf(json.value(QLatin1String("name"))),
            textOf(json.value(QLatin1String("stream_icon"))),
            textOf(json.value(QLatin1String("category_id"))),
            intOr(json.value(QLatin1String("num"))),
            archiveDaysOf(intOf(json.value(QLatin1String("tv_archive"))),
                          intOf(json.value(QLatin1String("tv_archive_duration"))))};
}

qint64 LiveStream::archiveDaysOf(std::optional<qint64> tvArchive,
                                 std::optional<qint64> tvArchiveDuration) {
    // This flag decides first: absent or 0 gives 0 days even with a duration of 7.
    if (tvArchive.value_or(0) <= 0)
        return 0;
    // A missing or negative duration becomes 0.
    return std::max<qint64>(tvArchiveDuration.value_or(0), 0);
}
