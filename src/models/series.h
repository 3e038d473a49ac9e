#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// A series in a catalogue list.
struct Series {
    QString id;                   // "series_id"
    QString name;                 // "name"
    QString cover;                // "cover"
    QString plot;                 // "plot"
    QString categoryId;           // "category_id"
    std::optional<double> rating; // "rating"
    qint64 lastModified = 0;      // "last_modified": the server's time stamp, larger is newer

    static Series fromJson(const QJsonObject& json);

    bool operator==(const Series&) const = default;
};

Q_DECLARE_METATYPE(Series)
