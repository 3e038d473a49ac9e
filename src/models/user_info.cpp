/*
 * Converts the account status between a server's answer and the cached form. Both go through the
 * same reader, so the writer keeps to the server's keys and value forms.
 */
#include "models/user_info.h"

#include "models/json_read.h"

using namespace JsonRead;

UserInfo UserInfo::fromJson(const QJsonObject& json, const QJsonObject& serverInfo) {
    UserInfo u;
    u.status = textOf(json.value(QLatin1String("status")));
    // Missing, null and 0 all mean no expiry; the null that toJson writes comes back as absent
    // this way.
    const qint64 exp = intOr(json.value(QLatin1String("exp_date")));
    // A date beyond what a QDateTime holds reads as no expiry, as it does when kept and read back.
    if (const QDateTime date = QDateTime::fromSecsSinceEpoch(exp); exp != 0 && date.isValid())
        u.expDate = date;
    u.maxConnections = intOr(json.value(QLatin1String("max_connections")));
    u.activeCons = intOr(json.value(QLatin1String("active_cons")));
    // Compared as text, so the number 1 and "1" both count, while the boolean true gives "true"
    // and does not.
    u.isTrial = textOf(json.value(QLatin1String("is_trial"))) == QLatin1String("1");
    const QLatin1String zone("timezone");
    // The key's presence decides, so even a null there wins over the zone in json. Cached data
    // comes without serverInfo and uses its own.
    u.timeZone = textOf(serverInfo.contains(zone) ? serverInfo.value(zone) : json.value(zone));
    return u;
}

QJsonObject UserInfo::toJson() const {
    return {
        {QLatin1String("status"), status},
        {QLatin1String("exp_date"),
         expDate ? QJsonValue(expDate->toSecsSinceEpoch()) : QJsonValue(QJsonValue::Null)},
        {QLatin1String("max_connections"), maxConnections},
        {QLatin1String("active_cons"), activeCons},
        {QLatin1String("is_trial"), isTrial ? QStringLiteral("1") : QStringLiteral("0")},
        {QLatin1String("timezone"), timeZone},
    };
}
