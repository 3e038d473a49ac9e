/*
 * Answers a guide's questions for an M3U playlist by passing them to one shared client. channels()
 * waits for the playlist to be read, while link() and catchupUrl() work at once on the read the
 * client already holds. Both look the entry up by the channel's id and give an empty result when
 * there is no read or no such entry.
 */
#include "services/guide/playlist_guide_source.h"

#include "services/async.h"
#include "services/catchup/catchup_source.h"
#include "services/catchup/m3u_catchup.h"
#include "services/playlist/playlist_client.h"

#include <QDateTime>

namespace {

CatchupSource catchupOf(const PlaylistEntry& entry) {
    return {entry.catchup, entry.catchupDays.value_or(0), entry.catchupSource, QUrl(entry.url)};
}

// Takes the client by value, so the coroutine's own share keeps it alive across the wait.
Async<QList<LiveStream>> channelsOf(std::shared_ptr<PlaylistClient> client) {
    const std::shared_ptr<const PlaylistRead> read = co_await client->playlist();
    // The read is shared and const, so the archive days are set on a copy of its list.
    QList<LiveStream> out = read->catalogue.live;
    for (LiveStream& channel : out) {
        const PlaylistEntry* entry = read->catalogue.entry(channel.id);
        channel.archiveDays =
            entry && !entry->catchup.trimmed().isEmpty() ? entry->catchupDays.value_or(0) : 0;
    }
    co_return out;
}

} // namespace

PlaylistGuideSource::PlaylistGuideSource(std::shared_ptr<PlaylistClient> client)
    : _client(std::move(client)) {}

QFuture<QList<Category>> PlaylistGuideSource::categories() {
    return _client->liveCategories();
}

QFuture<QList<LiveStream>> PlaylistGuideSource::channels() {
    return channelsOf(_client).future();
}

GuideStore* PlaylistGuideSource::store() const {
    return _client->guide() ? _client->guide()->store() : nullptr;
}

GuideLink PlaylistGuideSource::link(const LiveStream& channel,
                                    const GuideChannelMatch& match) const {
    const auto read = _client->loaded();
    const PlaylistEntry* entry = read ? read->catalogue.entry(channel.id) : nullptr;
    if (!entry)
        return {};
    // A found entry means `read` is set, so its playlist-wide shift can be used here.
    return {match.channelFor(*entry), GuideChannelMatch::shiftSeconds(*entry, read->tvgShiftHours)};
}

QString PlaylistGuideSource::liveUrl(const LiveStream& channel, const QString& format) const {
    return _client->liveUrl(channel.id, format);
}

QString PlaylistGuideSource::catchupUrl(const LiveStream& channel, qint64 start, qint64 stop,
                                        qint64 now) const {
    const auto read = _client->loaded();
    const PlaylistEntry* entry = read ? read->catalogue.entry(channel.id) : nullptr;
    if (!entry)
        return {};
    const CatchupSource source = catchupOf(*entry);
    const QDateTime from = QDateTime::fromSecsSinceEpoch(start);
    const QDateTime to = QDateTime::fromSecsSinceEpoch(stop);
    const QDateTime at = QDateTime::fromSecsSinceEpoch(now);
    // Asked before the address is built: a time that is not playable gives an empty address.
    if (!M3uCatchup::isPlayable(source, from, to, at))
        return {};
    return M3uCatchup::address(source, from, to, at);
}
