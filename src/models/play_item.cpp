/*
 * Builds player entries from channels, switches them between live and a past programme, and
 * carries them through variant maps. A catch-up entry holds the channel's own title and live
 * address in its catchup part, which is how the live entry can be restored from it. The map form
 * leaves out absent optional parts, and reading relies on that to tell them from present ones.
 */
#include "models/play_item.h"

#include <QJsonObject>

PlayItem PlayItem::channel(const LiveStream& channel, const QString& url, int position) {
    // Filled in the order the fields are declared. The progress key stays empty, so no resume
    // position is tied to a channel.
    return {channel.name, url,
            channel.icon, QString::number(position),
            QString(),    SavedItem::live(channel),
            std::nullopt};
}

QVariantList PlayItem::channelList(const QList<LiveStream>& channels,
                                   const std::function<QString(const LiveStream&)>& urlOf) {
    QVariantList items;
    items.reserve(channels.size());
    // Index 0 becomes position 1, the number shown for the first channel.
    for (int i = 0; i < channels.size(); ++i)
        items << channel(channels.at(i), urlOf(channels.at(i)), i + 1).toVariant();
    return items;
}

PlayItem PlayItem::catchupOf(const PlayItem& channel, const QString& streamId,
                             const QString& programme, qint64 start, qint64 end,
                             const QString& url) {
    // Going back to the live entry first lets one programme follow another: the title and address
    // saved next are then the channel's, not those of the previous programme.
    PlayItem item = channel.liveItem();
    // Must come before the two assignments below, which overwrite the title and address it keeps.
    item.catchup = Catchup{item.title, streamId, item.url, start, end};
    item.title = programme;
    item.url = url;
    return item;
}

PlayItem PlayItem::liveItem() const {
    if (!catchup)
        return *this;
    PlayItem live = *this;
    live.title = catchup->channel;
    live.url = catchup->liveUrl;
    // Without this the entry would still count as catch-up. Logo, number and saved item were never
    // changed, so they need no restoring.
    live.catchup.reset();
    return live;
}

PlayItem PlayItem::fromVariant(const QVariantMap& map) {
    // A missing key reads as an empty text.
    PlayItem item{map.value(QStringLiteral("title")).toString(),
                  map.value(QStringLiteral("url")).toString(),
                  map.value(QStringLiteral("logo")).toString(),
                  map.value(QStringLiteral("number")).toString(),
                  map.value(QStringLiteral("progressKey")).toString(),
                  {},
                  {}};
    const QVariantMap saved = map.value(QStringLiteral("saved")).toMap();
    // A missing or empty map leaves the item without a saved entry instead of giving it a blank
    // one.
    if (!saved.isEmpty())
        item.saved = SavedItem::fromJson(QJsonObject::fromVariantMap(saved));
    const QVariantMap catchup = map.value(QStringLiteral("catchup")).toMap();
    if (!catchup.isEmpty())
        item.catchup = Catchup{catchup.value(QStringLiteral("channel")).toString(),
                               catchup.value(QStringLiteral("streamId")).toString(),
                               catchup.value(QStringLiteral("liveUrl")).toString(),
                               catchup.value(QStringLiteral("start")).toLongLong(),
                               catchup.value(QStringLiteral("end")).toLongLong()};
    return item;
}

QVariantMap PlayItem::toVariant() const {
    QVariantMap map{{QStringLiteral("title"), title},
                    {QStringLiteral("url"), url},
                    {QStringLiteral("logo"), logo},
                    {QStringLiteral("number"), number},
                    {QStringLiteral("progressKey"), progressKey}};
    if (saved)
        map.insert(QStringLiteral("saved"), saved->toJson().toVariantMap());
    // All five keys are written even when their values are empty or 0, so the map is not empty and
    // reads back as catch-up.
    if (catchup)
        map.insert(QStringLiteral("catchup"),
                   QVariantMap{{QStringLiteral("channel"), catchup->channel},
                               {QStringLiteral("streamId"), catchup->streamId},
                               {QStringLiteral("liveUrl"), catchup->liveUrl},
                               {QStringLiteral("start"), catchup->start},
                               {QStringLiteral("end"), catchup->end}});
    return map;
}
