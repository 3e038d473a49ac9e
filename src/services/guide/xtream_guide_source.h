#pragma once

#include "services/guide/guide_source.h"

#include <QPointer>
#include <QTimeZone>

#include <functional>
#include <memory>

class XtreamApi;
class XtreamGuide;

// An Xtream account's guide: the server's channels, the store XtreamGuide fills, the guide
// matched by stream id then name, and the server's timeshift addresses in its own zone.
class XtreamGuideSource : public GuideSource {
public:
    // The server's zone is asked for each address: it comes with the sign-in's answer.
    XtreamGuideSource(std::shared_ptr<XtreamApi> api, XtreamGuide* guide,
                      std::function<QTimeZone()> serverZone);

    QFuture<QList<Category>> categories() override;
    QFuture<QList<LiveStream>> channels() override;
    GuideStore* store() const override;
    GuideLink link(const LiveStream& channel, const GuideChannelMatch& match) const override;
    QString liveUrl(const LiveStream& channel, const QString& format) const override;
    QString catchupUrl(const LiveStream& channel, qint64 start, qint64 stop,
                       qint64 now) const override;

private:
    std::shared_ptr<XtreamApi> _api;
    QPointer<XtreamGuide> _guide;
    std::function<QTimeZone()> _zone;
};
