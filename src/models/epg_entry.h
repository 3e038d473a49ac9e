#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QTypeInfo>

#include <optional>

// One programme of the short TV guide. Times are local.
struct EpgEntry {
    QString title;
    QDateTime start;
    QDateTime stop;

    // Absent when the start, the stop or the decoded title is missing or empty. The title is
    // usually Base64 (standard or URL-safe) of UTF-8; a title that does not decode to valid
    // UTF-8 without control characters is kept as sent. Times come from "start_timestamp" /
    // "stop_timestamp" (seconds since 1970), else from the date-time texts "start" / "end" or
    // "stop" (2024-05-01 20:00:00, local unless a zone is written).
    static std::optional<EpgEntry> fromJson(const QJsonObject& json);
    static QString decodeTitle(const QJsonValue& value);
    static std::optional<QDateTime> decodeTime(const QJsonValue& timestamp, const QString& text);

    // Share of the programme that has passed at `now`, 0..1 (0 for a programme shorter than a
    // second).
    double progress(const QDateTime& now = QDateTime::currentDateTime()) const;
    bool isNow(const QDateTime& now = QDateTime::currentDateTime()) const;

    bool operator==(const EpgEntry&) const = default;
};

// Made of implicitly shared texts and plain values: lists move it with memmove.
Q_DECLARE_TYPEINFO(EpgEntry, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(EpgEntry)
