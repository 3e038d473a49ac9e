#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// A movie of the catalogue.
struct VodStream {
    QString id;                   // "stream_id"
    QString name;                 // "name"
    QString icon;                 // "stream_icon"
    QString categoryId;           // "category_id"
    std::optional<double> rating; // "rating"
    QString ext;                  // "container_extension"; "mp4" when empty
    qint64 added = 0;             // "added": the server's time stamp, larger is newer

    static VodStream fromJson(const QJsonObject& json);

    bool operator==(const VodStream&) const = default;
};

Q_DECLARE_METATYPE(VodStream)
