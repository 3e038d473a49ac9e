/*
 * Turns a programme's start and end into the start text and minute count an Xtream archive
 * expects, and builds two forms of address from them. Both forms take their times from
 * timeshiftOf, so they ask for the same stretch. The path form goes through timeshiftFile, which
 * needs no account and so also serves callers that have only a channel address.
 */
#include "services/catchup/xtream_catchup.h"

#include "services/catchup/catchup_template.h"
#include "services/catchup/catchup_window.h"
#include "services/xtream/stream_address.h"

#include <QUrl>

#include <optional>

namespace {

struct Timeshift {
    QString start;  // YYYY-MM-DD:HH-MM in the server's zone
    qint64 minutes; // from that minute to the end, rounded up
};

std::optional<Timeshift> timeshiftOf(const QDateTime& start, const QDateTime& end,
                                     const QTimeZone& zone) {
    // Compared in whole seconds, so times within the same second count as no programme.
    if (!start.isValid() || !end.isValid() || start.toSecsSinceEpoch() >= end.toSecsSinceEpoch())
        return std::nullopt;
    const QDateTime wall = start.toTimeZone(zone);
    // The written start has no seconds, so the minutes are counted from there. A programme from
    // 20:15:40 to 21:00:10 is written as 20-15 and lasts 2710 seconds from that minute, giving 46
    // minutes.
    const qint64 fromMinute = start.toSecsSinceEpoch() - wall.time().second();
    return Timeshift{CatchupTemplate::formatTime(start, zone, u"Y-m-d:H-M"),
                     CatchupTemplate::unitsCovering(end.toSecsSinceEpoch() - fromMinute, 60)};
}

QString queryValue(const QString& text) {
    // Escapes everything but letters, digits and "-._~", so that a password "a&b" becomes "a%26b"
    // and does not start another parameter.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

namespace XtreamCatchup {

QTimeZone serverZone(const QString& ianaName) {
    const QByteArray id = ianaName.trimmed().toUtf8();
    if (id.isEmpty() || !QTimeZone::isTimeZoneIdAvailable(id))
        return QTimeZone::utc();
    const QTimeZone zone(id);
    return zone.isValid() ? zone : QTimeZone::utc();
}

bool isPlayable(const LiveStream& channel, const QDateTime& start, const QDateTime& end,
                const QDateTime& now) {
    return CatchupWindow::isPlayable(channel.archiveDays, start, end, now);
}

QString timeshiftFile(const QString& streamId, const QDateTime& start, const QDateTime& end,
                      const QTimeZone& zone) {
    const auto shift = timeshiftOf(start, end, zone);
    if (!shift || streamId.isEmpty())
        return {};
    // The listed characters may stand in a path segment as they are; a slash is not among them, so
    // an id "a/b" becomes "a%2Fb" and stays one segment.
    return QString::number(shift->minutes) + QLatin1Char('/') + shift->start + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(streamId, "!$&'()*+,;=:@")) +
           QLatin1String(".ts");
}

QString address(const Account& account, const QString& streamId, const QDateTime& start,
                const QDateTime& end, const QTimeZone& zone) {
    const QString file = timeshiftFile(streamId, start, end, zone);
    // An empty file already covers bad times and an empty id.
    if (file.isEmpty() || account.server().isEmpty())
        return {};
    return StreamAddress::build(account, QStringLiteral("timeshift"), file);
}

QString phpAddress(const Account& account, const QString& streamId, const QDateTime& start,
                   const QDateTime& end, const QTimeZone& zone) {
    const auto shift = timeshiftOf(start, end, zone);
    if (!shift || streamId.isEmpty() || account.server().isEmpty())
        return {};
    return account.server() + QLatin1String("/streaming/timeshift.php?username=") +
           queryValue(account.username()) + QLatin1String("&password=") +
           queryValue(account.password()) + QLatin1String("&stream=") + queryValue(streamId) +
           QLatin1String("&start=") + shift->start + QLatin1String("&duration=") +
           QString::number(shift->minutes);
}

} // namespace XtreamCatchup
