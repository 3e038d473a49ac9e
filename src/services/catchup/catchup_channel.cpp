/*
 * Answers whether a programme can be replayed from a channel's archive and at which address. The
 * factories put one of two source kinds in a variant, `of` choosing between them from the session,
 * and `opening` branches on the kind held. Times arrive as epoch seconds and go on to the window
 * check and the address builders as UTC date-times.
 */
#include "services/catchup/catchup_channel.h"

#include "services/accounts/account_session.h"
#include "services/catchup/catchup_window.h"
#include "services/catchup/m3u_catchup.h"
#include "services/catchup/xtream_catchup.h"

#include <QDateTime>
#include <QUrl>

namespace {

QDateTime at(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
}

} // namespace

CatchupChannel CatchupChannel::xtream(Account account, QTimeZone zone, QString streamId,
                                      qint64 days) {
    CatchupChannel channel;
    channel._source = Xtream{std::move(account), std::move(zone), std::move(streamId)};
    channel._days = days;
    return channel;
}

CatchupChannel CatchupChannel::playlist(const PlaylistEntry& entry) {
    CatchupChannel channel;
    channel._source = CatchupSource{entry.catchup, entry.catchupDays.value_or(0),
                                    entry.catchupSource, QUrl(entry.url)};
    channel._days = entry.catchupDays.value_or(0);
    return channel;
}

std::optional<CatchupChannel> CatchupChannel::of(const AccountSession& session,
                                                 const QString& streamId, qint64 xtreamDays) {
    if (const auto api = session.api()) {
        const QString zone = session.userInfo() ? session.userInfo()->timeZone : QString();
        return xtream(api->account(), XtreamCatchup::serverZone(zone), streamId, xtreamDays);
    }
    // An API session is handled above, so a playlist is consulted only without one. It must be
    // loaded and hold the entry; otherwise the result is empty.
    if (const auto source = session.playlist())
        if (const auto read = source->loaded())
            if (const PlaylistEntry* entry = read->catalogue.entry(streamId))
                return playlist(*entry);
    return std::nullopt;
}

bool CatchupChannel::isPlayable(qint64 start, qint64 end, qint64 now) const {
    return CatchupWindow::isPlayable(_days, at(start), at(end), at(now));
}

std::optional<CatchupChannel::Opening> CatchupChannel::opening(qint64 start, qint64 end,
                                                               qint64 from, qint64 now) const {
    // Needs start <= end, which std::clamp requires. A moment outside the programme moves to its
    // nearer edge.
    from = std::clamp(from, start, end);
    if (const auto* server = std::get_if<Xtream>(&_source)) {
        // The address gets the exact moment, while the Opening reports the minute it falls in:
        // from 125 gives 125 - 5 = 120.
        const QString url = XtreamCatchup::address(server->account, server->streamId, at(from),
                                                   at(end), server->zone);
        // Zones are whole minutes away from UTC: the server's minute is UTC's.
        return url.isEmpty() ? std::nullopt : std::optional(Opening{url, from - from % 60});
    }
    const QString url =
        M3uCatchup::address(std::get<CatchupSource>(_source), at(from), at(end), at(now));
    return url.isEmpty() ? std::nullopt : std::optional(Opening{url, from});
}
