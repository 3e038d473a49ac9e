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
    // The form kept between runs ("panelInfo"). The update offer is stored with the program
    // version it came for and read back only by that version.
    static PanelConfig fromStored(const QJsonObject& json, const QString& version);
    QJsonObject toStored(const QString& version) const;

    bool operator==(const PanelConfig&) const = default;
};

Q_DECLARE_METATYPE(PanelConfig)
