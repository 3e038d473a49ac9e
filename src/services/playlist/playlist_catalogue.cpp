/*
 * Turns a playlist's flat list of entries, whose ids and kinds are already set, into the lists of
 * a catalogue. One pass gives each entry its category and a record under the entry's own id;
 * series entries are folded further, by group and show name, into one series with its episodes by
 * season. Then the episodes are sorted and a hash table over the ids is built, which entry()
 * probes to get from a record back to its entry. The table holds positions, so the entries must
 * keep their order once it is made.
 */
#include "services/playlist/playlist_catalogue.h"

#include "services/catalogue/folded_names.h"
#include "services/playlist/playlist_ids.h"
#include "services/playlist/playlist_kind.h"

namespace {

// Categories in order of first appearance.
class Categories {
public:
    explicit Categories(QList<Category>& out) : _out(out) {}
    QString idOf(const QString& group) {
        // Entries come group by group: the last one is asked again most of the time.
        if (_hasLast && group == _lastGroup)
            return _lastId;
        auto found = _ids.constFind(group);
        if (found == _ids.cend()) {
            found = _ids.insert(group, QLatin1String("g:") + group);
            _out.append({*found, group});
        }
        _hasLast = true;
        _lastGroup = group;
        _lastId = *found;
        return _lastId;
    }

private:
    QList<Category>& _out;
    QHash<QString, QString> _ids;
    // Without this flag a first entry with no group would equal the blank _lastGroup and get an
    // empty id and no category.
    bool _hasLast = false;
    QString _lastGroup;
    QString _lastId;
};

// The container, lower-cased; "mp4" when the address has no extension, as Xtream lists say.
QString extensionOr(const QString& url) {
    // These two spellings return a shared string, so no new text is made for them; "MKV" goes
    // through toLower().
    static const QString kMp4 = QStringLiteral("mp4"), kMkv = QStringLiteral("mkv");
    const QStringView ext = PlaylistKinds::extensionViewOf(url);
    if (ext.isEmpty() || ext == kMp4)
        return kMp4;
    return ext == kMkv ? kMkv : ext.toString().toLower();
}

// Building and probing the table must use the same key and seed, or entry() starts at the wrong
// slot.
size_t keyOf(const QString& id) {
    return qHash(id, size_t(0x9e3779b97f4a7c15ULL));
}

QList<qint32> slotsOf(const QList<PlaylistEntry>& entries) {
    // A power of two, so that `mask` can stand in for a modulo, and at least twice the entries, so
    // that a probe always meets a free slot: 20 entries get 64 slots.
    qsizetype size = 16;
    while (size < 2 * entries.size())
        size *= 2;
    QList<qint32> table(size, 0);
    const size_t mask = size_t(size - 1);
    for (qsizetype row = 0; row < entries.size(); ++row) {
        size_t i = keyOf(entries.at(row).id) & mask;
        while (table.at(i) != 0)
            i = (i + 1) & mask;
        table[i] = qint32(row + 1);
    }
    return table;
}

// The show's name: the title before its episode mark, without the separators around it.
QString showNameOf(const QString& title, qsizetype markAt) {
    // A mark at the very start leaves no name before it, so the whole title serves.
    if (markAt <= 0)
        return title;
    // "Show - S01E02" has its mark at 7: "Show - " is cut back to "Show".
    QStringView name = QStringView(title).first(markAt);
    while (!name.isEmpty() && (name.back().isSpace() || name.back() == u'-' ||
                               name.back() == u'|' || name.back() == u':' || name.back() == u'_'))
        name.chop(1);
    return name.isEmpty() ? title : name.toString();
}

} // namespace

PlaylistCatalogue PlaylistCatalogue::of(QList<PlaylistEntry> entries) {
    PlaylistCatalogue out;
    Categories live(out.liveCategories), movies(out.movieCategories), series(out.seriesCategories);
    QHash<QString, qsizetype> seriesRow;
    // Indexed by the kind's value, which must therefore stay within 0 to 2.
    qsizetype counts[3] = {0, 0, 0};
    for (const PlaylistEntry& e : std::as_const(entries))
        ++counts[int(e.kind)];
    out.live.reserve(counts[int(PlaylistKind::Live)]);
    out.movies.reserve(counts[int(PlaylistKind::Movie)]);
    for (qsizetype row = 0; row < entries.size(); ++row) {
        const PlaylistEntry& e = entries.at(row);
        switch (e.kind) {
        // A channel without a number gets its place among the live ones: the third gets 3,
        // whatever numbers the others carry.
        case PlaylistKind::Live:
            // An archive needs a kind or a template to make its addresses from.
            out.live.append({e.id, e.title, e.logo, live.idOf(e.group),
                             e.channelNumber.value_or(int(out.live.size() + 1)),
                             e.catchup.isEmpty() && e.catchupSource.isEmpty()
                                 ? 0
                                 : qint64(e.catchupDays.value_or(0))});
            break;
        case PlaylistKind::Movie: {
            out.movies.append(
                {e.id, e.title, e.logo, movies.idOf(e.group), std::nullopt, extensionOr(e.url), 0});
            break;
        }
        case PlaylistKind::Series: {
            const PlaylistKinds::EpisodeMark mark = PlaylistKinds::episodeMarkOf(e.title);
            const QString show = showNameOf(e.title, mark.at);
            const QString categoryId = series.idOf(e.group);
            // Built from the group and the folded show name with the stable hash, so the id
            // survives a refresh that reorders entries. The same show in two groups makes two
            // series.
            const QString seriesId =
                QLatin1String("series:") +
                PlaylistIds::hashText(categoryId + u'\n' + FoldedNames::searchKey(show));
            auto found = seriesRow.find(seriesId);
            if (found == seriesRow.end()) {
                found = seriesRow.insert(seriesId, out.series.size());
                out.series.append({seriesId, show, e.logo, QString(), categoryId, std::nullopt, 0});
            }
            SeriesInfo& info = out.seriesDetails[seriesId];
            if (info.cover.isEmpty())
                info.cover = e.logo;
            // Without a mark the episode goes to season 1 and is numbered after those already
            // there.
            const int season = mark.at >= 0 ? mark.season : 1;
            QList<Episode>& episodes = info.seasons[season];
            const qint64 number = mark.at >= 0 ? mark.episode : episodes.size() + 1;
            episodes.append(
                {e.id, e.title, number, extensionOr(e.url), e.logo, QString(), QString()});
            break;
        }
        }
    }
    // Stable, so two entries with the same episode number stay in playlist order.
    for (SeriesInfo& info : out.seriesDetails)
        for (QList<Episode>& episodes : info.seasons)
            std::stable_sort(
                episodes.begin(), episodes.end(),
                [](const Episode& a, const Episode& b) { return a.episodeNum < b.episodeNum; });
    out.entrySlots = slotsOf(entries);
    out.entries = std::move(entries);
    return out;
}

// The pointer leads into `entries`: it is good only while this catalogue lives and its list is
// unchanged.
const PlaylistEntry* PlaylistCatalogue::entry(const QString& id) const {
    // A default-made catalogue has no table, and the mask below needs at least one slot.
    if (entrySlots.isEmpty())
        return nullptr;
    const size_t mask = size_t(entrySlots.size() - 1);
    // Different ids can share a slot, so the id itself is compared; a free slot ends the search.
    for (size_t i = keyOf(id) & mask; entrySlots.at(i) != 0; i = (i + 1) & mask)
        if (const PlaylistEntry& e = entries.at(entrySlots.at(i) - 1); e.id == id)
            return &e;
    return nullptr;
}
