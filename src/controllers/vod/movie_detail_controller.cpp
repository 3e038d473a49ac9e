/*
 * Loads one movie's details and merges them with the list entry the page was opened from. Until
 * start has run, setSession and setMovie only store their values, so QML may set the properties in
 * any order and still cause one request; afterwards a new movie or a changed client reloads.
 * Poster, extension and rating prefer the details and fall back to the list entry, while position
 * and favourite are read from the session's library each time.
 */
#include "controllers/vod/movie_detail_controller.h"

#include "controllers/browse/library_link.h"
#include "controllers/browse/xtream_result.h"
#include "l10n/formatters.h"
#include "models/play_item.h"
#include "services/accounts/account_session.h"
#include "services/accounts/personal_library.h"
#include "services/async.h"
#include "services/xtream/xtream_api.h"

MovieDetailController::MovieDetailController(QObject* parent) : QObject(parent) {}

void MovieDetailController::setSession(AccountSession* session) {
    if (session == _session)
        return;
    // Needs both the old and the new session, so it runs before _session is overwritten.
    relinkLibrary(this, _session.data(), session, &MovieDetailController::libraryChanged);
    // Without this, a client change in the session just left would still reload the page.
    if (_session)
        disconnect(_session, &AccountSession::clientChanged, this, nullptr);
    _session = session;
    if (_session)
        connect(_session, &AccountSession::clientChanged, this, [this] {
            if (_started)
                _load(); // the old client's answer is never applied
        });
    emit sessionChanged();
    emit libraryChanged();
}

// A variant of another type converts to a default VodStream.
void MovieDetailController::setMovie(const QVariant& movie) {
    const VodStream value = movie.value<VodStream>();
    if (value == _movie)
        return;
    _movie = value;
    emit movieChanged();
    // The saved position and the favourite are looked up by movie id, so they change with the
    // movie too.
    emit libraryChanged();
    if (_started)
        _load();
}

void MovieDetailController::componentComplete() {
    start();
}

void MovieDetailController::start() {
    if (_started)
        return;
    _started = true;
    _load();
}

void MovieDetailController::retry() {
    _load();
}

// Start, retry, a new movie and a new client all come through here. Clearing both _info and _error
// is what makes loading() true.
void MovieDetailController::_load() {
    const quint64 request = ++_request;
    _info.reset();
    _error.clear();
    const auto api = _session ? _session->catalogues() : nullptr;
    if (!api || _movie.id.isEmpty()) {
        // An error must be set here: with neither details nor error, loading() would stay true
        // although no request is running.
        _error = XtreamException::connectionError;
        emit loadChanged();
        return;
    }
    // Emitted before the request so that the page drops the old details and shows that it is
    // loading.
    emit loadChanged();
    whenFinished(this, api->vodInfo(_movie.id), [this, api, request](QFuture<VodInfo> future) {
        // The number catches a retry or another movie; comparing the catalogues catches an account
        // whose client was replaced while the answer was under way.
        if (request != _request || !_session || _session->catalogues() != api)
            return; // a newer request, or another account
        _info = xtreamResult(future, &_error);
        emit loadChanged();
    });
}

QString MovieDetailController::poster() const {
    return _info && !_info->image.isEmpty() ? _info->image : _movie.icon;
}

QStringList MovieDetailController::chips() const {
    if (!_info)
        return {};
    QStringList chips;
    if (!_info->releaseDate.isEmpty())
        chips << _info->releaseDate;
    if (!_info->duration.isEmpty())
        chips << _info->duration;
    // Servers send 0 for a rating they do not know: the list's rating stands in.
    const double rating =
        _info->rating.value_or(0) > 0 ? *_info->rating : _movie.rating.value_or(0);
    // Details with 0 and a list rating of 8.8 give "★ 8.8"; when both are 0 or missing there is no
    // chip.
    if (rating > 0)
        chips << QStringLiteral("★ ") + QString::number(rating, 'f', 1);
    return chips;
}

QString MovieDetailController::ext() const {
    if (_info && !_info->ext.isEmpty())
        return _info->ext;
    return _movie.ext.isEmpty() ? QStringLiteral("mp4") : _movie.ext;
}

// 0 is a real saved position and differs from -1, so positionText gives a clock for 0 and an empty
// text only for -1.
qint64 MovieDetailController::savedPosition() const {
    if (!_session || _movie.id.isEmpty())
        return -1;
    const auto progress = _session->library()->progressOf(_progressKey());
    return progress ? progress->p : -1;
}

QString MovieDetailController::positionText() const {
    const qint64 position = savedPosition();
    return position < 0 ? QString() : formatDuration(position);
}

bool MovieDetailController::favorite() const {
    return _session && _session->library()->isFavorite(QStringLiteral("movie"), _movie.id);
}

void MovieDetailController::toggleFavorite() {
    if (_session && !_movie.id.isEmpty())
        _session->library()->toggleFavorite(SavedItem::movie(_movie));
}

QVariantMap MovieDetailController::downloadRequest() const {
    const auto api = _session ? _session->catalogues() : nullptr;
    if (!api || _movie.id.isEmpty())
        return {};
    const auto& user = _session->userInfo();
    // The download key starts with the account id, so movie 42 of two accounts makes two different
    // keys. The progress key, "movie:42", has no account in it because it is looked up in the
    // session's own library. Chunks follow the account's connection limit, and fall to 1 when the
    // limit is unknown or not positive.
    return {{QStringLiteral("key"), _session->currentId() + QStringLiteral(":movie:") + _movie.id},
            {QStringLiteral("url"), api->movieUrl(_movie.id, ext())},
            {QStringLiteral("ext"), ext()},
            {QStringLiteral("title"), _movie.name},
            {QStringLiteral("subtitle"), QString()},
            {QStringLiteral("image"), poster()},
            {QStringLiteral("progressKey"), _progressKey()},
            {QStringLiteral("chunks"),
             user && user->maxConnections > 0 ? int(user->maxConnections) : 1}};
}

QVariantList MovieDetailController::playItems() const {
    const auto api = _session ? _session->catalogues() : nullptr;
    if (!api || _movie.id.isEmpty())
        return {};
    // The saved item is made from a copy carrying the extension really played; _movie keeps the
    // list's own, which setMovie compares against and ext() falls back to.
    VodStream played = _movie;
    played.ext = ext();
    const PlayItem item{_movie.name,    api->movieUrl(_movie.id, played.ext),
                        QString(),      QString(),
                        _progressKey(), SavedItem::movie(played),
                        std::nullopt};
    return {item.toVariant()};
}
