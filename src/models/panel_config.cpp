/*
 * Reads the panel's configuration from two JSON forms and writes one of them. fromJson takes the
 * panel's answer, while toStored and fromStored form a pair for the saved copy and must agree on
 * their keys. The two forms name some fields differently, such as "login_message" and "login", so
 * neither reader can stand in for the other.
 */
#include "models/panel_config.h"

#include "models/json_read.h"

PanelConfig PanelConfig::fromJson(const QJsonObject& json) {
    PanelConfig c;
    c.login = PanelMessage::fromJson(json.value("login_message"));
    c.notice = PanelMessage::fromJson(json.value("notice"));
    c.welcome = PanelWelcome::fromJson(json.value("welcome"));
    c.home = PanelMessage::fromJson(json.value("home_greeting"));
    c.manualHost = JsonRead::isTrue(json.value("manual_host"));
    c.update = PanelUpdate::fromJson(json.value("update"));
    c.matches = JsonRead::isTrue(json.value("matches"));
    c.pair = JsonRead::isTrue(json.value("pair"));
    c.playErrors = PlayErrors::fromJson(json.value("play_errors"));
    return c;
}

namespace {

// An absent part is written as an explicit null, so the stored object has the same keys whatever
// is set.
template <typename T> QJsonValue jsonOrNull(const std::optional<T>& value) {
    return value ? QJsonValue(value->toJson()) : QJsonValue(QJsonValue::Null);
}

} // namespace

PanelConfig PanelConfig::fromStored(const QJsonObject& json, const QString& version) {
    PanelConfig c;
    c.login = PanelMessage::fromJson(json.value("login"));
    c.notice = PanelMessage::fromJson(json.value("notice"));
    c.welcome = PanelWelcome::fromJson(json.value("welcome"));
    c.home = PanelMessage::fromJson(json.value("home"));
    c.manualHost = JsonRead::isTrue(json.value("manualHost"));
    c.pair = JsonRead::isTrue(json.value("pair"));
    c.matches = JsonRead::isTrue(json.value("matches"));
    c.playErrors = PlayErrors::fromJson(json.value("playErrors"));
    // The update is left absent when the stored version differs, while the rest of the
    // configuration is still restored. The texts must match exactly; no older or newer is worked
    // out.
    if (json.value("updateFor").toString() == version)
        c.update = PanelUpdate::fromJson(json.value("update"));
    return c;
}

// A new field has to be added here and in fromStored under the same key, or it is lost between
// runs.
QJsonObject PanelConfig::toStored(const QString& version) const {
    return {{"login", jsonOrNull(login)},
            {"notice", jsonOrNull(notice)},
            {"welcome", jsonOrNull(welcome)},
            {"home", jsonOrNull(home)},
            {"manualHost", manualHost},
            {"pair", pair},
            {"matches", matches},
            {"playErrors", playErrors.toJson()},
            {"update", jsonOrNull(update)},
            {"updateFor", version}};
}
