#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QTypeInfo>

// A category of live channels, movies or series.
struct Category {
    QString id;         // "category_id"
    QString name;       // "category_name"
    bool adult = false; // "is_adult"

    static Category fromJson(const QJsonObject& json);
    // Servers write the adult mark as true, 1 or "1".
    static bool adultMark(const QJsonValue& value);

    // A name of only spaces is none: such a category is listed under a fallback label.
    bool hasName() const { return !name.trimmed().isEmpty(); }

    bool operator==(const Category&) const = default;
};

// Made of implicitly shared texts and plain values: lists move it with memmove.
Q_DECLARE_TYPEINFO(Category, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(Category)
