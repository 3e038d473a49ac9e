/*
 * Loads a series' details, shows one season's episodes in the list model, and builds the maps that
 * start playback or a download. _info and _shownSeason together decide the rows: whenever either
 * changes, _showEpisodes fills the model again. Before start, the setters only store values;
 * afterwards a new series or client reloads. Continuing joins two sources, the library's last
 * watched entry and the loaded details, and is possible only while the episode is found in both.
 * The play requests all end in _request, which turns a season into a playlist.
 */
#include "controllers/vod/series_detail_controller.h"

#include "controllers/browse/library_link.h"
#include "controllers/browse/xtream_result.h"
#include "l10n/formatters.h"
#include "l10n/translator.h"
#include "models/play_item.h"
#include "services/accounts/account_session.h"
#include "services/accounts/personal_library.h"
#include "services/async.h"
#include "services/xtream/xtream_api.h"

#include <QQmlEngine>

SeriesDetailController::SeriesDetailController(QObject* parent) : QObject(parent) {}

void SeriesDetailController::setSession(AccountSession* session) {
    if (session == _session)
        return;
    // Runs before _session is overwritten, as it needs the old session as well as the new. The
    // library it returns goes to the episode list below.
    PersonalLibrary* library =
        relinkLibrary(this, _session.data(), session, &SeriesDetailController::libraryChanged);
    if (_session)
        disconnect(_session, &AccountSession::clientChanged, this, nullptr);
    _session = session;
    if (_session)
        connect(_session, &AccountSession::clientChanged, this, [this] {
            if (_started)
                _load(); // the old client's answer is never applied
        });
    // The episode list gets its library before the signals, so whoever reacts to them already
    // finds matching watched fractions.
    _episodes.setLibrary(library);
    emit sessionChanged();
    emit libraryChanged();
}

void SeriesDetailController::setSeries(const QVariant& series) {
    const Series value = series.value<Series>();
    if (value == _series)
        return;
    _series = value;
    emit seriesChanged();
    // Favourite and last watched episode are looked up by series id, so they change with the
    // series.
    emit libraryChanged();
    if (_started)
        _load();
}

// Translated texts are built on each read and not stored, so a change of language needs no reload:
// emitting the two signals makes QML read them again.
void SeriesDetailController::setTranslator(Translator* translator) {
    if (_translator)
        disconnect(_translator, nullptr, this, nullptr);
    _translator = translator;
    if (_translator)
        connect(_translator, &Translator::langChanged, this, [this] {
            emit loadChanged();
            emit libraryChanged();
        });
    emit translatorChanged();
}

// Without a translator the key itself is the text.
QString SeriesDetailController::_tr(const QString& key) const {
    return _translator ? _translator->text(key) : key;
}

void SeriesDetailController::componentComplete() {
    start();
}

void SeriesDetailController::start() {
    if (_started)
        return;
    // Set before the season is chosen and the load begins, so a second start does nothing.
    _started = true;
    // The season of the last watched episode, until the details say whether it still exists.
    if (const auto last = _session ? _session->library()->lastWatched(_series.id) : std::nullopt)
        if (const auto season = last->season())
            setShownSeason(int(*season));
    _load();
}

void SeriesDetailController::retry() {
    _load();
}

// The number taken here marks this load as the latest; an older answer that arrives later no
// longer matches it and is dropped.
void SeriesDetailController::_load() {
    const quint64 request = ++_requestNumber;
    _info.reset();
    _error.clear();
    // With _info just reset this empties the list, so no episode of the previous series or account
    // can be picked while loading.
    _showEpisodes();
    const auto api = _session ? _session->catalogues() : nullptr;
    if (!api || _series.id.isEmpty()) {
        // Without an error here the page would have neither details nor a reason for lacking them.
        _error = XtreamException::connectionError;
        emit loadChanged();
        return;
    }
    emit loadChanged();
    whenFinished(this, api->seriesInfo(_series.id),
                 [this, api, request](QFuture<SeriesInfo> future) {
                     if (request != _requestNumber || !_session || _session->catalogues() != api)
                         return; // a newer request, or another account
                     _info = xtreamResult(future, &_error);
                     // The season is settled first, so that the list is filled for one that
                     // exists. The call after it is still needed: setShownSeason refreshes the
                     // list only when the number changes, and usually the season stays the same
                     // while its episodes have just arrived.
                     _correctSeason();
                     _showEpisodes();
                     emit loadChanged();
                     // The last watched episode can be found only once the details are there, so
                     // what depends on it is announced again.
                     emit libraryChanged();
                 });
}

// A season the details lack gives way to the first one.
void SeriesDetailController::_correctSeason() {
    // If season 3 was watched last but the details hold only 1 and 2, season 1 is shown. The empty
    // check comes first because firstKey() needs at least one entry; without seasons the number
    // stays as it was.
    if (_info && !_info->seasons.isEmpty() && !_info->seasons.contains(_shownSeason))
        setShownSeason(int(_info->seasons.firstKey()));
}

// Also works before the details are loaded: the number is kept and the list stays empty until they
// arrive.
void SeriesDetailController::setShownSeason(int season) {
    if (season == _shownSeason)
        return;
    _shownSeason = season;
    emit shownSeasonChanged();
    _showEpisodes();
}

void SeriesDetailController::_showEpisodes() {
    // value() gives an empty list for a season the details lack.
    _episodes.setEpisodes(_info ? _info->seasons.value(_shownSeason) : QList<Episode>());
}

QString SeriesDetailController::poster() const {
    return _info && !_info->cover.isEmpty() ? _info->cover : _series.cover;
}

QString SeriesDetailController::plot() const {
    return _info && !_info->plot.isEmpty() ? _info->plot : _series.plot;
}

QStringList SeriesDetailController::chips() const {
    if (!_info)
        return {};
    QStringList chips;
    // The rating comes from the list entry, yet it appears only with the details, since the method
    // returns early without them.
    if (_series.rating && *_series.rating > 0)
        chips << QStringLiteral("★ ") + QString::number(*_series.rating, 'f', 1);
    chips << (_translator ? _translator->countIn(_translator->lang(), QStringLiteral("seasons"),
                                                 _info->seasons.size())
                          : QString::number(_info->seasons.size()));
    return chips;
}

// Season numbers in ascending order, as the map keeps its keys sorted.
QVariantList SeriesDetailController::seasons() const {
    QVariantList out;
    if (_info)
        for (auto it = _info->seasons.keyBegin(); it != _info->seasons.keyEnd(); ++it)
            out << *it;
    return out;
}

// Finds the last watched episode in the loaded details. The index it returns is the row within
// that season, which continueRequest passes on as the playlist position. An entry without a season
// or episode id, or whose episode the server no longer lists, gives nothing, and then there is
// neither a label nor a request to continue.
std::optional<SeriesDetailController::LastEpisode> SeriesDetailController::_lastEpisode() const {
    if (!_info || !_session)
        return std::nullopt;
    const auto last = _session->library()->lastWatched(_series.id);
    if (!last)
        return std::nullopt;
    const auto season = last->season();
    const QString episodeId = last->data.value(QLatin1String("episodeId")).toString();
    if (!season || episodeId.isEmpty() || !_info->seasons.contains(*season))
        return std::nullopt;
    const QList<Episode>& episodes = _info->seasons[*season];
    for (qsizetype i = 0; i < episodes.size(); ++i)
        if (episodes.at(i).id == episodeId)
            return LastEpisode{*season, int(i), episodes.at(i)};
    return std::nullopt;
}

// Milliseconds, or -1 without a saved position; 0 counts as saved.
qint64 SeriesDetailController::_positionOf(const Episode& episode) const {
    if (!_session)
        return -1;
    const auto progress = _session->library()->progressOf(QStringLiteral("episode:") + episode.id);
    return progress ? progress->p : -1;
}

// Without a translator, season 2 and episode 5 give "continueEp season 2 · episode 5", followed by
// the position in brackets if there is one. An empty label means there is nothing to continue.
QString SeriesDetailController::continueLabel() const {
    const auto last = _lastEpisode();
    if (!last)
        return {};
    QString label = _tr(QStringLiteral("continueEp")) + QLatin1Char(' ') +
                    _tr(QStringLiteral("season")) + QLatin1Char(' ') +
                    QString::number(last->season) + QStringLiteral(" · ") +
                    _tr(QStringLiteral("episode")) + QLatin1Char(' ') +
                    QString::number(last->episode.episodeNum);
    const qint64 position = _positionOf(last->episode);
    if (position >= 0)
        label += QStringLiteral(" (") + formatDuration(position) + QLatin1Char(')');
    return label;
}

bool SeriesDetailController::favorite() const {
    return _session && _session->library()->isFavorite(QStringLiteral("series"), _series.id);
}

void SeriesDetailController::toggleFavorite() {
    if (_session && !_series.id.isEmpty())
        _session->library()->toggleFavorite(SavedItem::series(_series));
}

QVariantMap SeriesDetailController::continueRequest() {
    const auto last = _lastEpisode();
    if (!last)
        return {};
    return _request(last->season, last->index, _positionOf(last->episode));
}

// Starts the shown season at its first episode; -1 says there is no position to resume from, even
// if one is saved.
QVariantMap SeriesDetailController::playRequest() {
    return _request(_shownSeason, 0, -1);
}

QVariantMap SeriesDetailController::episodeRequest(int row) {
    // The row comes from QML and may be out of date after a reload, while at() requires a valid
    // index.
    if (row < 0 || row >= _episodes.count())
        return {};
    return _request(_shownSeason, row, _positionOf(_episodes.episodes().at(row)));
}

QVariantMap SeriesDetailController::episodeDownload(int row) const {
    const auto api = _session ? _session->catalogues() : nullptr;
    if (!api || row < 0 || row >= _episodes.count())
        return {};
    // Rows refer to the episode list, which holds exactly the shown season, so _shownSeason is the
    // right number for the subtitle.
    const Episode& episode = _episodes.episodes().at(row);
    const auto& user = _session->userInfo();
    const QString subtitle = _tr(QStringLiteral("season")) + QLatin1Char(' ') +
                             QString::number(_shownSeason) + QStringLiteral(" - ") +
                             _tr(QStringLiteral("episode")) + QLatin1Char(' ') +
                             QString::number(episode.episodeNum);
    // The key carries the account id, keeping equal episode ids of two accounts apart, whereas the
    // progress key is the one _positionOf looks up. An episode without its own image takes the
    // series cover. Chunks are 1 unless the account reports a positive connection limit.
    return {
        {QStringLiteral("key"), _session->currentId() + QStringLiteral(":episode:") + episode.id},
        {QStringLiteral("url"), api->episodeUrl(episode.id, episode.ext)},
        {QStringLiteral("ext"), episode.ext},
        {QStringLiteral("title"), _series.name},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("image"), episode.image.isEmpty() ? _series.cover : episode.image},
        {QStringLiteral("progressKey"), QStringLiteral("episode:") + episode.id},
        {QStringLiteral("chunks"),
         user && user->maxConnections > 0 ? int(user->maxConnections) : 1}};
}

// Gives the player the whole season and the place to begin: for ten episodes and index 3, ten
// items starting at the fourth. An empty map means that nothing can be played.
QVariantMap SeriesDetailController::_request(qint64 season, int index, qint64 start) {
    const auto api = _session ? _session->catalogues() : nullptr;
    if (!api || !_info || !_info->seasons.contains(season))
        return {};
    const QList<Episode> episodes = _info->seasons.value(season);
    if (index < 0 || index >= episodes.size())
        return {};
    // Comes after all the checks, so a refused request leaves the page on its season. Continuing
    // an episode of another season moves the page there.
    setShownSeason(int(season));
    const QString prefix = _series.name + QStringLiteral(" - ") + _tr(QStringLiteral("season")) +
                           QLatin1Char(' ') + QString::number(season) + QStringLiteral(" - ") +
                           _tr(QStringLiteral("episode")) + QLatin1Char(' ');
    QVariantList items;
    items.reserve(episodes.size());
    for (const Episode& episode : episodes) {
        // The title uses the server's episode number, not the row, as the two can differ when
        // numbers are skipped. The progress key must keep the form _positionOf reads, or saved
        // positions would not be found again.
        const PlayItem item{prefix + QString::number(episode.episodeNum),
                            api->episodeUrl(episode.id, episode.ext),
                            QString(),
                            QString(),
                            QStringLiteral("episode:") + episode.id,
                            SavedItem::series(_series, episode, season),
                            std::nullopt};
        items << item.toVariant();
    }
    return {{QStringLiteral("items"), items},
            {QStringLiteral("index"), index},
            {QStringLiteral("start"), start}};
}
