#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// A live channel of the catalogue.
struct LiveStream {
    QString id;         // "stream_id"
    QString name;       // "name"
    QString icon;       // "stream_icon": a picture address or empty
    QString categoryId; // "category_id"
    qint64 num = 0;     // "num": the channel number

    static LiveStream fromJson(const QJsonObject& json);

    bool operator==(const LiveStream&) const = default;
};

Q_DECLARE_METATYPE(LiveStream)
