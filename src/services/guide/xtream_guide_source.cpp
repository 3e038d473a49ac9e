#include "services/guide/xtream_guide_source.h"

#include "services/catchup/xtream_catchup.h"
#include "services/guide/xtream_guide.h"
#include "services/xtream/xtream_api.h"

#include <QDateTime>

XtreamGuideSource::XtreamGuideSource(std::shared_ptr<XtreamApi> api, XtreamGuide* guide,
                                     std::function<QTimeZone()> serverZone)
    : _api(std::move(api)), _guide(guide), _zone(std::move(serverZone)) {}

QFuture<QList<Category>> XtreamGuideSource::categories() {
    return _api->liveCategories();
}

QFuture<QList<LiveStream>> XtreamGuideSource::channels() {
    return _api->liveStreams();
}

GuideStore* XtreamGuideSource::store() const {
    return _guide ? _guide->store() : nullptr;
}

GuideLink XtreamGuideSource::link(const LiveStream& channel, const GuideChannelMatch& match) const {
    return {match.channelFor(channel.id, channel.name), 0};
}

QString XtreamGuideSource::liveUrl(const LiveStream& channel, const QString& format) const {
    return _api->liveUrl(channel.id, format);
}

QString XtreamGuideSource::catchupUrl(const LiveStream& channel, qint64 start, qint64 stop,
                                      qint64 now) const {
    const QDateTime from = QDateTime::fromSecsSinceEpoch(start);
    const QDateTime to = QDateTime::fromSecsSinceEpoch(stop);
    if (!XtreamCatchup::isPlayable(channel, from, to, QDateTime::fromSecsSinceEpoch(now)))
        return {};
    return XtreamCatchup::address(_api->account(), channel.id, from, to,
                                  _zone ? _zone() : QTimeZone::utc());
}
