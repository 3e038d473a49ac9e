#include "models/play_item.h"

#include <QJsonObject>

PlayItem PlayItem::channel(const LiveStream& channel, const QString& url, int position) {
    return {channel.name, url,
            channel.icon, QString::number(position),
            QString(),    SavedItem::live(channel)};
}

QVariantList PlayItem::channelList(const QList<LiveStream>& channels,
                                   const std::function<QString(const LiveStream&)>& urlOf) {
    QVariantList items;
    items.reserve(channels.size());
    for (int i = 0; i < channels.size(); ++i)
        items << channel(channels.at(i), urlOf(channels.at(i)), i + 1).toVariant();
    return items;
}

PlayItem PlayItem::fromVariant(const QVariantMap& map) {
    PlayItem item{map.value(QStringLiteral("title")).toString(),
                  map.value(QStringLiteral("url")).toString(),
                  map.value(QStringLiteral("logo")).toString(),
                  map.value(QStringLiteral("number")).toString(),
                  map.value(QStringLiteral("progressKey")).toString(),
                  {}};
    const QVariantMap saved = map.value(QStringLiteral("saved")).toMap();
    if (!saved.isEmpty())
        item.saved = SavedItem::fromJson(QJsonObject::fromVariantMap(saved));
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
    return map;
}
