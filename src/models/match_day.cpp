/*
 * Decodes one matches answer; the flags, list and time are read independently, so an error flag
 * does not empty the list.
 */
#include "models/match_day.h"

#include "models/json_read.h"

#include <QJsonArray>

MatchDay MatchDay::fromJson(const QJsonObject& json) {
    MatchDay day;
    day.on = JsonRead::isTrue(json.value("on"));
    day.error = JsonRead::isTrue(json.value("error"));
    // A value that is not a list gives no rounds, and entries that are not objects are dropped.
    for (const QJsonValue& entry : json.value("matches").toArray())
        if (entry.isObject())
            day.matches << MatchItem::fromJson(entry.toObject());
    day.updated = MatchItem::timeOf(json.value("updated"));
    return day;
}
