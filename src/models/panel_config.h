#pragma once

#include <QJsonObject>
#include <QMetaType>

#include <optional>

#include "models/panel_message.h"
#include "models/panel_update.h"
#include "models/panel_welcome.h"
#include "models/play_errors.h"

// The panel's remote configuration of the program.
struct PanelConfig {
    std::optional<PanelMessage> login;  // "login_message"
    std::optional<PanelMessage> notice; // "notice"
    std::optional<PanelWelcome> welcome;
    std::optional<PanelMessage> home; // "home_greeting"
    bool manualHost = false;          // only the JSON boolean true switches these on
    std::optional<PanelUpdate> update;
    bool matches = false;
    bool pair = false;
    PlayErrors playErrors;

    static PanelConfig fromJson(const QJsonObject& json);

    bool operator==(const PanelConfig&) const = default;
};

Q_DECLARE_METATYPE(PanelConfig)
