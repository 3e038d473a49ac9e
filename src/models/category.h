#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// A category of live channels, movies or series.
struct Category {
    QString id;   // "category_id"
    QString name; // "category_name"

    static Category fromJson(const QJsonObject& json);

    bool operator==(const Category&) const = default;
};

Q_DECLARE_METATYPE(Category)
