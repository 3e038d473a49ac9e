/*
 * Converts an update offer between JSON and its struct, and builds the text that identifies it.
 * One helper supplies the mode word for both the JSON and the key.
 */
#include "models/panel_update.h"

#include "models/json_read.h"

namespace {

QString mode(bool force) {
    return force ? QStringLiteral("force") : QStringLiteral("optional");
}

} // namespace

std::optional<PanelUpdate> PanelUpdate::fromJson(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    using JsonRead::textOf;
    // The comparison is exact: a missing mode or "FORCE" gives an optional offer.
    return PanelUpdate{o.value("mode") == QJsonValue("force"), textOf(o.value("title")),
                       textOf(o.value("text")), textOf(o.value("url")), textOf(o.value("min"))};
}

QJsonObject PanelUpdate::toJson() const {
    return {{"mode", mode(force)}, {"title", title}, {"text", text}, {"url", url}, {"min", min}};
}

QString PanelUpdate::key() const {
    // This form of arg() fills all markers in one pass, so a title that itself contains "%3" is
    // left as it is.
    return QStringLiteral("{mode: %1, title: %2, text: %3, url: %4, min: %5}")
        .arg(mode(force), title, text, url, min);
}
