/*
 * Converts the panel's welcome between JSON and its struct, using the same three keys in both
 * directions.
 */
#include "models/panel_welcome.h"

#include "models/json_read.h"

std::optional<PanelWelcome> PanelWelcome::fromJson(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    PanelWelcome w{JsonRead::textOf(o.value("title")), JsonRead::textOf(o.value("text")),
                   JsonRead::textOf(o.value("image"))};
    // A picture without any words still counts as a welcome, so all three must be empty to drop
    // it.
    if (w.title.isEmpty() && w.text.isEmpty() && w.image.isEmpty())
        return std::nullopt;
    return w;
}

QJsonObject PanelWelcome::toJson() const {
    return {{"title", title}, {"text", text}, {"image", image}};
}
