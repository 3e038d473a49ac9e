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

    // A past programme from a channel's archive: the item's title is the programme's, its url
    // the archive address from the programme's start.
    struct Catchup {
        QString channel;  // the channel's name
        QString streamId; // the channel's, to ask for other addresses into the archive
        QString liveUrl;  // the channel's live stream
        qint64 start = 0; // the programme, seconds since 1970
        qint64 end = 0;

        bool operator==(const Catchup&) const = default;
    };
    std::optional<Catchup> catchup;

    // A channel of a zapping list; `position` counts from 1.
    static PlayItem channel(const LiveStream& channel, const QString& url, int position);
    // A zapping list in the map form the player takes: each channel at its position, its
    // stream address from `urlOf`.
    static QVariantList channelList(const QList<LiveStream>& channels,
                                    const std::function<QString(const LiveStream&)>& urlOf);

    // The programme [start, end) of `channel`'s list entry, played from `url`.
    static PlayItem catchupOf(const PlayItem& channel, const QString& streamId,
                              const QString& programme, qint64 start, qint64 end,
                              const QString& url);
    // The channel a catch-up item comes from, live; the item itself otherwise.
    PlayItem liveItem() const;

    // Keys are the field names; "saved" holds the SavedItem's JSON form and is absent without one;
    // "catchup" holds the Catchup's fields.
    static PlayItem fromVariant(const QVariantMap& map);
    QVariantMap toVariant() const;

    bool operator==(const PlayItem&) const = default;
};

Q_DECLARE_METATYPE(PlayItem)
