#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

// The panel's own texts for playback errors, and the errors it wants silenced.
struct PlayErrors {
    // Every error code the panel may speak about.
    static const QStringList codes; // expired, banned, limit, stream, server, blocked, offline

    bool on = false;
    QMap<QString, QString> texts; // code → text, trimmed, never empty
    QStringList off;              // codes, in the order sent, without repeats

    // Never fails: anything that is not an object is switched off.
    static PlayErrors fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    // Whether the error view names the class rather than the generic text.
    bool shows(const QString& code) const { return on && !code.isEmpty() && !off.contains(code); }

    bool operator==(const PlayErrors&) const = default;
};

Q_DECLARE_METATYPE(PlayErrors)
