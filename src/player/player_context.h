#pragma once

#include "models/play_item.h"
#include "models/saved_item.h"
#include "services/catchup/catchup_channel.h"
#include "services/faults/play_error.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <optional>

// What a playback session needs from the rest of the program. A QObject so that work handed
// over after the session has gone (the last resume position) is dropped rather than run on a
// context that went first.
class PlayerContext : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~PlayerContext() override = default;

    // The address moved onto the server address now in use; empty when nothing can say.
    virtual QString rebase(const QString& url) const = 0;
    // Finishes when the server's addresses have been tried; at once without an account.
    virtual QFuture<void> probe() = 0;
    virtual void addRecent(const SavedItem& item) = 0;
    virtual void saveProgress(const QString& key, qint64 positionMs, qint64 durationMs) = 0;
    // Finds out why url stopped playing and reports it under title, whether or not anyone still
    // waits for the answer. Never fails.
    virtual QFuture<PlayDiagnosis> diagnose(const QString& url, const QString& title) = 0;
    // The archive address of a catch-up item's programme played from `from` (seconds since
    // 1970) to its end; none when the account cannot make one (the item's own address then
    // stands for the programme's start).
    virtual std::optional<CatchupChannel::Opening> catchupFrom(const PlayItem& item,
                                                               qint64 from) const {
        Q_UNUSED(item);
        Q_UNUSED(from);
        return std::nullopt;
    }
};
