/*
 * Turns a reminder into a variant map and back; the map's key entry is derived from the stream id
 * and start, so reading ignores it.
 */
#include "services/reminders/reminder.h"

QVariantMap Reminder::toVariant() const {
    return {{QStringLiteral("streamId"), streamId}, {QStringLiteral("channel"), channel},
            {QStringLiteral("title"), title},       {QStringLiteral("start"), start},
            {QStringLiteral("stop"), stop},         {QStringLiteral("key"), key()}};
}

std::optional<Reminder> Reminder::fromVariant(const QVariantMap& map) {
    Reminder r;
    r.streamId = map.value(QStringLiteral("streamId")).toString();
    r.channel = map.value(QStringLiteral("channel")).toString();
    r.title = map.value(QStringLiteral("title")).toString();
    bool ok = false;
    r.start = map.value(QStringLiteral("start")).toLongLong(&ok);
    r.stop = map.value(QStringLiteral("stop")).toLongLong();
    // A start that is no number is refused like a missing one; an unreadable stop becomes 0.
    if (r.streamId.isEmpty() || !ok || r.start <= 0)
        return std::nullopt;
    return r;
}
