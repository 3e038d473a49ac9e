#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include <optional>

// The panel's welcome message with a picture; absent when all three texts are empty.
struct PanelWelcome {
    QString title;
    QString text;
    QString image; // picture address

    static std::optional<PanelWelcome> fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const PanelWelcome&) const = default;
};

Q_DECLARE_METATYPE(PanelWelcome)
