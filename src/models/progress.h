#pragma once

#include <QJsonObject>
#include <QMetaType>

#include <chrono>

// A resume position.
struct Progress {
    qint64 p = 0; // position in milliseconds
    qint64 d = 0; // total duration in milliseconds; 0 when it was not known

    std::chrono::milliseconds position() const { return std::chrono::milliseconds(p); }
    // p / d clamped to 0..1; 0 without a duration.
    double fraction() const;

    static Progress fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    bool operator==(const Progress&) const = default;
};

Q_DECLARE_METATYPE(Progress)
