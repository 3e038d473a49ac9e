#pragma once

#include "services/guide/guide_source.h"

#include <memory>

class PlaylistClient;
struct PlaylistRead;

// An M3U account's guide: the playlist's live entries, the store of its XMLTV (PlaylistGuide),
// the guide matched by tvg-id then name and moved by tvg-shift, and the archive addresses its
// catchup attributes give (M3uCatchup). A channel's archiveDays are its catchup-days when it
// names a catchup kind, else 0.
class PlaylistGuideSource : public GuideSource {
public:
    explicit PlaylistGuideSource(std::shared_ptr<PlaylistClient> client);

    QFuture<QList<Category>> categories() override;
    QFuture<QList<LiveStream>> channels() override;
    GuideStore* store() const override;
    GuideLink link(const LiveStream& channel, const GuideChannelMatch& match) const override;
    QString liveUrl(const LiveStream& channel, const QString& format) const override;
    QString catchupUrl(const LiveStream& channel, qint64 start, qint64 stop,
                       qint64 now) const override;

private:
    std::shared_ptr<PlaylistClient> _client;
};
