#pragma once

#include "models/saved_item.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

// One entry the player can play, built by the screen that opens it.
struct PlayItem {
    QString title;
    QString url;         // a stream address, or a file path for a downloaded item
    QString logo;        // channels only
    QString number;      // position in a channel list, from 1; empty otherwise
    QString progressKey; // where the resume position goes; empty for channels
    // Put into the recents when the item starts; none for downloads.
    std::optional<SavedItem> saved;

    // A channel of a zapping list; `position` counts from 1.
    static PlayItem channel(const LiveStream& channel, const QString& url, int position);
    // A zapping list in the map form the player takes: each channel at its position, its
    // stream address from `urlOf`.
    static QVariantList channelList(const QList<LiveStream>& channels,
                                    const std::function<QString(const LiveStream&)>& urlOf);

    // Keys are the field names; "saved" holds the SavedItem's JSON form and is absent without one.
    static PlayItem fromVariant(const QVariantMap& map);
    QVariantMap toVariant() const;

    bool operator==(const PlayItem&) const = default;
};

Q_DECLARE_METATYPE(PlayItem)
