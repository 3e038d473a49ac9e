/*
 * Serves a season's episodes as list rows and looks up each watched fraction in the library when
 * data() is asked for it, so no progress is stored here. New episodes reset the model, while a
 * library change announces only ProgressRole, which makes the views ask for the fractions again.
 */
#include "controllers/vod/episode_list_model.h"

#include "controllers/browse/library_link.h"
#include "services/accounts/personal_library.h"

void EpisodeListModel::setEpisodes(const QList<Episode>& episodes) {
    // An equal list returns without a reset, so the view keeps its delegates and scroll position.
    if (episodes == _episodes)
        return;
    const int before = count();
    beginResetModel();
    _episodes = episodes;
    endResetModel();
    if (count() != before)
        emit countChanged();
}

void EpisodeListModel::setLibrary(PersonalLibrary* library) {
    if (_library == library)
        return;
    // Has to run before _library is overwritten, as it needs the old library as well as the new
    // one.
    relinkLibrary(this, _library.data(), library, &EpisodeListModel::_progressChanged);
    _library = library;
    _progressChanged();
}

void EpisodeListModel::_progressChanged() {
    // An empty list has no first or last row to name. With 12 episodes the range runs from row 0
    // to row 11.
    if (!_episodes.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {ProgressRole});
}

int EpisodeListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant EpisodeListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Episode& episode = _episodes.at(index.row());
    switch (role) {
    case EpisodeIdRole:
        return episode.id;
    case NumberRole:
        return episode.episodeNum;
    case Qt::DisplayRole:
    case TitleRole:
        return episode.title;
    case DurationRole:
        return episode.duration;
    case PlotRole:
        return episode.plot;
    case ImageRole:
        return episode.image;
    case ProgressRole:
        // Positions are looked up under "episode:" plus the id, so episode 42 is found as
        // "episode:42"; a different prefix would find nothing.
        if (_library)
            if (const auto progress = _library->progressOf(QStringLiteral("episode:") + episode.id))
                return progress->fraction();
        return {};
    default:
        return {};
    }
}

QHash<int, QByteArray> EpisodeListModel::roleNames() const {
    return {{EpisodeIdRole, "episodeId"}, {NumberRole, "number"}, {TitleRole, "title"},
            {DurationRole, "duration"},   {PlotRole, "plot"},     {ImageRole, "image"},
            {ProgressRole, "progress"}};
}
