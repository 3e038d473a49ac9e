/*
 * Maps a server check to one reason code, and a code to the text shown for it. classify stops at
 * the first match, so the order of its tests ranks the causes: the kind of answer, then expiry, a
 * ban and the connection limit.
 */
#include "services/faults/play_error.h"

namespace PlayError {

QString classify(const XtreamCheck& check, std::optional<bool> online, const QDateTime& now) {
    const QString& kind = check.kind;
    if (kind == QLatin1String("auth"))
        return QStringLiteral("banned");
    if (kind == QLatin1String("html"))
        return QStringLiteral("blocked");
    // Without a connectivity answer, "noanswer" falls through to "server" below.
    if (kind == QLatin1String("noanswer") && online.has_value())
        return *online ? QStringLiteral("blocked") : QStringLiteral("offline");
    if (kind != QLatin1String("ok"))
        return QStringLiteral("server");
    // "ok" always carries the status; without it nothing speaks against the stream itself.
    const UserInfo info = check.info.value_or(UserInfo{});
    const QString status = info.status.toLower();
    if (status == QLatin1String("expired"))
        return QStringLiteral("expired");
    // A past date counts whatever the status says, so a banned account that has also run out is
    // "expired".
    if (info.expDate && *info.expDate < now)
        return QStringLiteral("expired");
    if (status == QLatin1String("banned") || status == QLatin1String("disabled"))
        return QStringLiteral("banned");
    // 2 of 2 in use is "limit"; a maximum of 0 never is.
    if (info.maxConnections >= 1 && info.activeCons >= info.maxConnections)
        return QStringLiteral("limit");
    return QStringLiteral("stream");
}

QString text(const QString& reason, const QString& builtIn, const PlayErrors& errors,
             const QString& language, const std::optional<UserInfo>& info) {
    QString base = builtIn;
    if (language == QLatin1String("ar") && errors.texts.contains(reason))
        base = errors.texts.value(reason);
    base.replace(QLatin1String("{active}"), info ? QString::number(info->activeCons) : QString());
    base.replace(QLatin1String("{max}"), info ? QString::number(info->maxConnections) : QString());
    return base;
}

} // namespace PlayError
