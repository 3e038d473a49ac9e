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
