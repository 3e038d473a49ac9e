#pragma once

#include "models/account.h"
#include "models/playlist_entry.h"
#include "services/catchup/catchup_source.h"

#include <QString>
#include <QTimeZone>

#include <optional>
#include <variant>

class AccountSession;

// One channel's archive on the account it belongs to: an Xtream server's timeshift or a
// playlist entry's catch-up attributes. Times are seconds since 1970.
class CatchupChannel {
public:
    // An archive address and the moment it starts playing from: an Xtream server takes whole
    // minutes, so its address may begin up to a minute before the moment asked for.
    struct Opening {
        QString url;
        qint64 start = 0;

        bool operator==(const Opening&) const = default;
    };

    static CatchupChannel xtream(Account account, QTimeZone zone, QString streamId, qint64 days);
    static CatchupChannel playlist(const PlaylistEntry& entry);
    // The channel `streamId` of the session's current account; none when the account has no
    // such channel (or none at all). The days come from the catalogue record for Xtream
    // (`xtreamDays`), from the entry for a playlist.
    static std::optional<CatchupChannel> of(const AccountSession& session, const QString& streamId,
                                            qint64 xtreamDays = 0);

    qint64 days() const { return _days; }
    // Ended, and its start within the archive's days (CatchupWindow).
    bool isPlayable(qint64 start, qint64 end, qint64 now) const;
    // The programme [start, end) played from `from` (inside it) to its end; none when no
    // address can be made.
    std::optional<Opening> opening(qint64 start, qint64 end, qint64 from, qint64 now) const;

private:
    struct Xtream {
        Account account;
        QTimeZone zone;
        QString streamId;
    };
    std::variant<Xtream, CatchupSource> _source;
    qint64 _days = 0;
};
