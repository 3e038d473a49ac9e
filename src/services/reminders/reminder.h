#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

// A coming programme the viewer asked to be told of when it starts. It names the channel by its
// stream id: addresses (which may hold a password) are built again when it is watched.
struct Reminder {
    QString streamId;
    QString channel; // the channel's name, as shown
    QString title;
    qint64 start = 0; // seconds since 1970
    qint64 stop = 0;

    // Unique within an account: one reminder per programme.
    QString key() const { return streamId + QLatin1Char('@') + QString::number(start); }

    QVariantMap toVariant() const;
    // None without a stream id or a start.
    static std::optional<Reminder> fromVariant(const QVariantMap& map);

    bool operator==(const Reminder&) const = default;
};

Q_DECLARE_METATYPE(Reminder)
