#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include <optional>

// An update offer from the panel, forced or optional.
struct PanelUpdate {
    bool force = false; // "mode" is exactly "force"
    QString title;
    QString text;
    QString url; // where the new version is obtained
    QString min; // the minimum version, as sent

    static std::optional<PanelUpdate> fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    // Identifies the offer: two offers with the same key are the same offer (an offer the viewer
    // dismissed is recognised by it). "{mode: force, title: T, text: X, url: U, min: V}".
    QString key() const;

    bool operator==(const PanelUpdate&) const = default;
};

Q_DECLARE_METATYPE(PanelUpdate)
