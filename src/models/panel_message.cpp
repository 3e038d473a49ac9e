/*
 * Converts a panel message between JSON and its struct, using the same two keys in both
 * directions.
 */
#include "models/panel_message.h"

#include "models/json_read.h"

std::optional<PanelMessage> PanelMessage::fromJson(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    PanelMessage m{JsonRead::textOf(o.value("title")), JsonRead::textOf(o.value("text"))};
    // A title or a text alone is enough; only a message with neither is absent.
    if (m.title.isEmpty() && m.text.isEmpty())
        return std::nullopt;
    return m;
}

QJsonObject PanelMessage::toJson() const {
    return {{"title", title}, {"text", text}};
}
