#pragma once

#include "models/category.h"
#include "models/live_stream.h"
#include "services/guide/guide_channel_match.h"

#include <QFuture>
#include <QList>
#include <QString>

class GuideStore;

// Where a channel's programmes are in the guide store: its guide channel (empty: none) and how
// far the guide's times are moved for it.
struct GuideLink {
    QString channel;
    qint64 shiftSeconds = 0;

    bool operator==(const GuideLink&) const = default;
};

// What the guide grid asks of the current account, whichever its kind: its live categories and
// channels (a channel's archiveDays tells whether its past plays), the store its guide is in,
// each channel's place in that guide, and the addresses a channel and its archive play.
class GuideSource {
public:
    virtual ~GuideSource() = default;

    virtual QFuture<QList<Category>> categories() = 0;
    virtual QFuture<QList<LiveStream>> channels() = 0;
    // Null while the account has no guide.
    virtual GuideStore* store() const = 0;
    virtual GuideLink link(const LiveStream& channel, const GuideChannelMatch& match) const = 0;
    virtual QString liveUrl(const LiveStream& channel, const QString& format) const = 0;
    // The archive's address of a past programme; empty when there is none.
    virtual QString catchupUrl(const LiveStream& channel, qint64 start, qint64 stop,
                               qint64 now) const = 0;
};
