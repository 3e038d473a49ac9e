#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QTypeInfo>

#include <optional>

// A live channel of the catalogue.
struct LiveStream {
    QString id;         // "stream_id"
    QString name;       // "name"
    QString icon;       // "stream_icon": a picture address or empty
    QString categoryId; // "category_id"
    qint64 num = 0;     // "num": the channel number
    // Days of past programmes the server keeps: "tv_archive_duration" when "tv_archive" is a
    // positive whole number (1 or "1"), else 0.
    qint64 archiveDays = 0;

    static LiveStream fromJson(const QJsonObject& json);
    // The archive rule above on the two values as read, shared with the fast catalogue decoder.
    static qint64 archiveDaysOf(std::optional<qint64> tvArchive,
                                std::optional<qint64> tvArchiveDuration);

    bool operator==(const LiveStream&) const = default;
};

// Made of implicitly shared texts and plain values: lists move it with memmove.
Q_DECLARE_TYPEINFO(LiveStream, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(LiveStream)
