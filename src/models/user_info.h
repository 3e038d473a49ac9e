#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// The account status an IPTV server reports on sign-in (also cached per account).
struct UserInfo {
    QString status;                   // as sent; a working account reports "Active"
    std::optional<QDateTime> expDate; // local time; absent means no expiry
    qint64 maxConnections = 0;
    qint64 activeCons = 0;
    bool isTrial = false;

    static UserInfo fromJson(const QJsonObject& json);
    // Written so that fromJson reads it back unchanged ("is_trial" as "1" or "0").
    QJsonObject toJson() const;

    bool operator==(const UserInfo&) const = default;
};

Q_DECLARE_METATYPE(UserInfo)
