#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTypeInfo>

#include <optional>

// What an M3U entry is taken for; see PlaylistKind for the rules.
enum class PlaylistKind { Live, Movie, Series };

// One stream of an M3U playlist, with what its #EXTINF and option lines said about it.
struct PlaylistEntry {
    QString id;    // stable across refreshes; see PlaylistIds
    QString title; // the text after the attributes; else tvg-name; else the address's file name
    QString url;   // http or https only, resolved against the playlist's address
    PlaylistKind kind = PlaylistKind::Live;
    QString tvgId;
    QString tvgName;
    QString logo;                        // http or https only
    QString group;                       // group-title, else the last #EXTGRP
    std::optional<int> channelNumber;    // tvg-chno
    std::optional<double> tvgShiftHours; // this entry's own, over the playlist's
    qint64 durationSeconds = -1;         // the #EXTINF number; -1 for a live stream
    QString catchup;                     // "default", "append", "shift", "flussonic", …
    std::optional<int> catchupDays;
    QString catchupSource;
    QString userAgent;     // #EXTVLCOPT:http-user-agent
    QString referrer;      // #EXTVLCOPT:http-referrer
    QStringList kodiProps; // "key=value", as written

    bool operator==(const PlaylistEntry&) const = default;
};

// Made of implicitly shared texts and plain values: lists move it with memmove.
Q_DECLARE_TYPEINFO(PlaylistEntry, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(PlaylistEntry)
