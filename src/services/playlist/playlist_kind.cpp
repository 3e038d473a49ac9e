/*
 * Decides whether a playlist entry is a live channel, a movie or a series episode from its
 * address, group and title. The evidence is tried from strongest to weakest: a telling folder in
 * the path, then the file extension, then words in the group's name, with live as the fallback.
 * The title matters only for video files, where an episode mark turns a movie into a series. The
 * same extension and mark readers also serve the catalogue, which names containers and sorts
 * episodes with them.
 */
#include "services/playlist/playlist_kind.h"

#include "services/catalogue/folded_names.h"

#include <optional>

namespace {

// The path part of an address: from after the authority to the query or fragment.
QStringView pathOf(QStringView url) {
    // An address without "://" is taken as a path from its first character; one with a host but no
    // slash after it has no path.
    qsizetype start = 0;
    if (const qsizetype scheme = url.indexOf(u"://"); scheme >= 0) {
        start = url.indexOf(u'/', scheme + 3);
        if (start < 0)
            return {};
    }
    qsizetype end = url.size();
    // Cutting here keeps dots and slashes in a query from passing for an extension or a folder.
    for (qsizetype i = start; i < url.size(); ++i)
        if (url[i] == u'?' || url[i] == u'#') {
            end = i;
            break;
        }
    return url.sliced(start, end - start);
}

bool oneOf(QStringView word, std::initializer_list<const char16_t*> words) {
    for (const char16_t* w : words)
        if (word.compare(QStringView(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

PlaylistKinds::GroupWords foldedWordsOf(const QString& group) {
    PlaylistKinds::GroupWords out;
    if (group.isEmpty())
        return out;
    const QString folded = FoldedNames::searchKey(group);
    // Searched anywhere in the text, as Arabic words can have an article or other letters
    // attached. They must be spelled as the folding leaves them.
    if (folded.contains(u"مسلسل"))
        out.series = true;
    if (folded.contains(u"فيلم") || folded.contains(u"افلام"))
        out.movies = true;
    qsizetype i = 0;
    const qsizetype n = folded.size();
    while (i < n) {
        while (i < n && !folded[i].isLetterOrNumber())
            ++i;
        qsizetype j = i;
        while (j < n && folded[j].isLetterOrNumber())
            ++j;
        // Whole words are tested by how they begin: "films" counts, "microfilm" does not, and
        // "vod" must stand alone. Trailing separators yield an empty word, which matches nothing.
        const QStringView word = QStringView(folded).sliced(i, j - i);
        if (word.startsWith(u"serie"))
            out.series = true;
        if (word.startsWith(u"movie") || word.startsWith(u"film") || word == u"vod")
            out.movies = true;
        i = j;
    }
    return out;
}

// The kind a path segment names: "movie", "series" or "live", the first such segment.
std::optional<PlaylistKind> kindOfPath(QStringView path) {
    qsizetype start = 0;
    // For "/series/a/b/7.mkv" the empty segment before the first slash matches nothing and the
    // next one gives Series.
    while (start < path.size()) {
        qsizetype end = path.indexOf(u'/', start);
        if (end < 0)
            return std::nullopt; // the last segment is the file
        const QStringView segment = path.sliced(start, end - start);
        if (segment.compare(u"movie", Qt::CaseInsensitive) == 0)
            return PlaylistKind::Movie;
        if (segment.compare(u"series", Qt::CaseInsensitive) == 0)
            return PlaylistKind::Series;
        if (segment.compare(u"live", Qt::CaseInsensitive) == 0)
            return PlaylistKind::Live;
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

namespace PlaylistKinds {

// The view points into `url`'s characters and must not outlive them.
QStringView extensionViewOf(QStringView url) {
    const QStringView path = pathOf(url);
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView file = path.sliced(slash + 1);
    const qsizetype dot = file.lastIndexOf(u'.');
    // The count includes the dot, so an extension has one to five characters: "webm" passes,
    // "torrent" does not.
    if (dot < 0 || dot + 1 >= file.size() || file.size() - dot > 6)
        return {};
    return file.sliced(dot + 1);
}

QString extensionOf(QStringView url) {
    return extensionViewOf(url).toString().toLower();
}

EpisodeMark episodeMarkOf(QStringView title) {
    const qsizetype n = title.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (title[i] != u'S' && title[i] != u's')
            continue;
        // The S must start a word, so the last letter of "Boss1E2" is no mark.
        if (i > 0 && title[i - 1].isLetterOrNumber())
            continue;
        qsizetype j = i + 1;
        int season = 0, digits = 0;
        // After four digits an E must follow, perhaps after spaces: "S01 E05" is read, "S12345E1"
        // is not.
        while (j < n && title[j].isDigit() && digits < 4) {
            season = season * 10 + title[j].digitValue();
            ++j, ++digits;
        }
        if (digits == 0)
            continue;
        while (j < n && title[j] == u' ')
            ++j;
        if (j >= n || (title[j] != u'E' && title[j] != u'e'))
            continue;
        ++j;
        int episode = 0;
        digits = 0;
        while (j < n && title[j].isDigit() && digits < 5) {
            episode = episode * 10 + title[j].digitValue();
            ++j, ++digits;
        }
        // A letter right after the number rules the mark out, but "S01E05-06" counts as episode 5.
        // The search then goes on, so a later mark can still be found.
        if (digits == 0 || (j < n && title[j].isLetter()))
            continue;
        // "Show S01E05" gives season 1, episode 5, position 5.
        return {season, episode, i};
    }
    return {};
}

GroupWords wordsOf(const QString& group) {
    return foldedWordsOf(group);
}

PlaylistKind of(QStringView url, const QString& group, QStringView title) {
    return of(url, wordsOf(group), title);
}

// Takes words already worked out, so a caller with many entries in one group can fold its name
// once.
PlaylistKind of(QStringView url, GroupWords words, QStringView title) {
    if (const auto named = kindOfPath(pathOf(url)))
        return *named;
    const QStringView ext = extensionViewOf(url);
    // Streaming formats are live even in a group named for movies; only a folder in the path
    // overrules them.
    if (oneOf(ext, {u"ts", u"m3u8", u"m3u", u"mpd"}))
        return PlaylistKind::Live;
    if (oneOf(ext, {u"mp4", u"mkv", u"avi", u"mov", u"wmv", u"flv", u"m4v", u"webm", u"mpg",
                    u"mpeg", u"divx", u"ogv"}))
        return words.series || episodeMarkOf(title).at >= 0 ? PlaylistKind::Series
                                                            : PlaylistKind::Movie;
    // Reached with no extension or an unlisted one. A group naming both, say "Movies & Series",
    // counts as series.
    if (words.series)
        return PlaylistKind::Series;
    if (words.movies)
        return PlaylistKind::Movie;
    return PlaylistKind::Live;
}

} // namespace PlaylistKinds
