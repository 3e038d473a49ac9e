#pragma once

#include "models/playlist_entry.h"

#include <QString>
#include <QStringView>

// Whether an entry is a live channel, a movie or an episode of a series. The first rule that
// applies wins:
//  1. The address's path names the kind as Xtream servers write it: a "/movie/" segment is a
//     movie, "/series/" a series, "/live/" a live channel.
//  2. Its file extension is a live one (ts, m3u8, m3u, mpd): live.
//  3. Its file extension is a media file's (mp4, mkv, avi, mov, wmv, flv, m4v, webm, mpg, mpeg,
//     divx, ogv): a series when the group names series or the title has an SxxEyy mark, else
//     a movie.
//  4. No extension, or another: the group decides: series when it names series, a movie when it
//     names movies, live otherwise.
// A group names series with a word starting "serie" or containing مسلسل; it names movies with a
// word starting "movie" or "film", the word "vod", or one containing فيلم or افلام (folded as
// search folds names, so أفلام and الأفلام count).
namespace PlaylistKinds {

PlaylistKind of(QStringView url, const QString& group, QStringView title);

// What a group's name says, worked out once per group by a reader of many entries.
struct GroupWords {
    bool series = false;
    bool movies = false;
};
GroupWords wordsOf(const QString& group);
PlaylistKind of(QStringView url, GroupWords group, QStringView title);

// The extension of the address's last path segment, lower-cased; empty when there is none.
QString extensionOf(QStringView url);
QStringView extensionViewOf(QStringView url); // as written

// Season and episode from an "S01E02" / "s1 e2" mark in a title, and where the mark starts.
struct EpisodeMark {
    int season = 0;
    int episode = 0;
    qsizetype at = -1; // -1: no mark
};
EpisodeMark episodeMarkOf(QStringView title);

} // namespace PlaylistKinds
