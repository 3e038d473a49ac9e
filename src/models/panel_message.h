#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include <optional>

// A short message the panel asks a screen to show. Empty texts clear it: such a message is
// absent.
struct PanelMessage {
    QString title;
    QString text;

    static std::optional<PanelMessage> fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const PanelMessage&) const = default;
};

Q_DECLARE_METATYPE(PanelMessage)
