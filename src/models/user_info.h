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
    // The server's time zone as sent in the sign-in answer's "server_info" ("timezone"), an IANA
    // name such as "Europe/Istanbul" in which its archive addresses write times; maybe empty or
    // no zone at all.
    QString timeZone;

    // `json` is the answer's "user_info" or what toJson wrote; `serverInfo` the answer's
    // "server_info", whose "timezone" is taken when it holds one.
    static UserInfo fromJson(const QJsonObject& json, const QJsonObject& serverInfo = {});
    // Written so that fromJson reads it back unchanged ("is_trial" as "1" or "0", the time zone
    // as "timezone").
    QJsonObject toJson() const;

    bool operator==(const UserInfo&) const = default;
};

Q_DECLARE_METATYPE(UserInfo)
