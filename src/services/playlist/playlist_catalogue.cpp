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
        QString id = QLatin1String("g:") + group;
        if (!_seen.contains(id)) {
            _seen.insert(id);
            _out.append({id, group});
        }
        return id;
    }

private:
    QList<Category>& _out;
    QSet<QString> _seen;
};

// The show's name: the title before its episode mark, without the separators around it.
QString showNameOf(const QString& title, qsizetype markAt) {
    if (markAt <= 0)
        return title;
    QStringView name = QStringView(title).first(markAt);
    while (!name.isEmpty() && (name.back().isSpace() || name.back() == u'-' ||
                               name.back() == u'|' || name.back() == u':' || name.back() == u'_'))
        name.chop(1);
    return name.isEmpty() ? title : name.toString();
}

} // namespace

PlaylistCatalogue PlaylistCatalogue::of(QList<PlaylistEntry> entries) {
    PlaylistCatalogue out;
    Categories live(out.liveCategories), movies(out.movieCategories),
        series(out.seriesCategories);
    QHash<QString, qsizetype> seriesRow;
    out.entryRow.reserve(entries.size());
    for (qsizetype row = 0; row < entries.size(); ++row) {
        const PlaylistEntry& e = entries.at(row);
        out.entryRow.insert(e.id, row);
        switch (e.kind) {
        case PlaylistKind::Live:
            out.live.append({e.id, e.title, e.logo, live.idOf(e.group),
                             e.channelNumber.value_or(int(out.live.size() + 1))});
            break;
        case PlaylistKind::Movie: {
            const QString ext = PlaylistKinds::extensionOf(e.url);
            out.movies.append({e.id, e.title, e.logo, movies.idOf(e.group), std::nullopt,
                               ext.isEmpty() ? QStringLiteral("mp4") : ext, 0});
            break;
        }
        case PlaylistKind::Series: {
            const PlaylistKinds::EpisodeMark mark = PlaylistKinds::episodeMarkOf(e.title);
            const QString show = showNameOf(e.title, mark.at);
            const QString categoryId = series.idOf(e.group);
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
            const int season = mark.at >= 0 ? mark.season : 1;
            QList<Episode>& episodes = info.seasons[season];
            const qint64 number = mark.at >= 0 ? mark.episode : episodes.size() + 1;
            const QString ext = PlaylistKinds::extensionOf(e.url);
            episodes.append({e.id, e.title, number, ext.isEmpty() ? QStringLiteral("mp4") : ext,
                             e.logo, QString(), QString()});
            break;
        }
        }
    }
    for (SeriesInfo& info : out.seriesDetails)
        for (QList<Episode>& episodes : info.seasons)
            std::stable_sort(episodes.begin(), episodes.end(),
                             [](const Episode& a, const Episode& b) {
                                 return a.episodeNum < b.episodeNum;
                             });
    out.entries = std::move(entries);
    return out;
}

const PlaylistEntry* PlaylistCatalogue::entry(const QString& id) const {
    const auto found = entryRow.constFind(id);
    return found == entryRow.cend() ? nullptr : &entries.at(*found);
}
