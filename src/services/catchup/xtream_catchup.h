#pragma once

#include "models/account.h"
#include "models/live_stream.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// The archive ("timeshift") addresses of an Xtream server's past programmes. The server writes
// a programme's start as wall-clock time in its own zone, to the minute, with the number of
// minutes to play: <server>/timeshift/<user>/<password>/<minutes>/<YYYY-MM-DD:HH-MM>/<id>.ts.
// The minutes run from the start so written (its seconds dropped) to the end, rounded up, so
// that the whole programme plays. Every function gives an empty text when the times are
// invalid or the programme is not at least a second long.
namespace XtreamCatchup {

// The zone of an IANA name such as "Europe/Istanbul"; UTC when it is empty or names no zone
// this system knows.
QTimeZone serverZone(const QString& ianaName);

// Whether the channel keeps an archive and the programme is in it (CatchupWindow).
bool isPlayable(const LiveStream& channel, const QDateTime& start, const QDateTime& end,
                const QDateTime& now);

// "<minutes>/<YYYY-MM-DD:HH-MM>/<id>.ts", the id percent-encoded as a path segment.
QString timeshiftFile(const QString& streamId, const QDateTime& start, const QDateTime& end,
                      const QTimeZone& zone);

// The path form on the account's current server (StreamAddress::build); empty without one.
QString address(const Account& account, const QString& streamId, const QDateTime& start,
                const QDateTime& end, const QTimeZone& zone);

// The same programme as <server>/streaming/timeshift.php?username=&password=&stream=&start=
// &duration=, for servers without the path form; every value percent-encoded.
QString phpAddress(const Account& account, const QString& streamId, const QDateTime& start,
                   const QDateTime& end, const QTimeZone& zone);

} // namespace XtreamCatchup
