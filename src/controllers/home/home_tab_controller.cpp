/*
 * Supplies the home tab with its greeting, notice and three poster strips. Changes of the account,
 * library, panel configuration or locks lead to _refresh(), which rebuilds the strips from the
 * library and the arrivals kept in _arrivals. The arrivals are fetched apart from that: start()
 * arms a one-shot timer, _loadArrivals() asks for both catalogues, and the strip is first filled
 * when both have answered. The changed signal makes the texts and counts be read again.
 */
#include "controllers/home/home_tab_controller.h"

#include "controllers/screen_options.h"
#include "l10n/translator.h"
#include "models/play_item.h"
#include "services/accounts/account_session.h"
#include "services/accounts/personal_library.h"
#include "services/async.h"
#include "services/parental/locked_categories.h"
#include "services/settings/settings.h"
#include "services/xtream/xtream_api.h"

#include <QQmlEngine>
#include <algorithm>
#include <memory>

namespace {

QString withName(QString text, const QString& name) {
    return text.replace(QLatin1String("{name}"), name);
}

// result() throws again what the request failed with. Caught here, one failed list still lets the
// strip appear with the entries of the other.
template <typename T> QList<T> itemsOrEmpty(const QFuture<Catalogue<T>>& future) {
    try {
        return future.result().items;
    } catch (...) {
        return {}; // a failed list counts as an empty one
    }
}

} // namespace

HomeTabController::HomeTabController(QObject* parent)
    : QObject(parent), _now([] { return QDateTime::currentDateTime(); }) {
    _arrivalsTimer.setSingleShot(true);
    connect(&_arrivalsTimer, &QTimer::timeout, this, &HomeTabController::_loadArrivals);
    // Without this tick nothing would announce that the clock has passed noon, and an idle screen
    // would keep its morning greeting.
    _clockTimer.setInterval(std::chrono::minutes(1));
    connect(&_clockTimer, &QTimer::timeout, this, &HomeTabController::changed);
    _clockTimer.start();
}

void HomeTabController::setSession(AccountSession* session) {
    if (session == _session)
        return;
    if (_session) {
        disconnect(_session, nullptr, this, nullptr);
        // The library is a sender of its own, so disconnecting the session does not cover it. Left
        // connected, the old account session's library would go on triggering refreshes here.
        disconnect(_session->library(), nullptr, this, nullptr);
    }
    _session = session;
    if (_session) {
        connect(_session, &AccountSession::currentChanged, this, &HomeTabController::_refresh);
        connect(_session, &AccountSession::accountsChanged, this, &HomeTabController::_refresh);
        connect(_session, &AccountSession::clientChanged, this, &HomeTabController::_clientChanged);
        connect(_session->library(), &PersonalLibrary::changed, this, &HomeTabController::_refresh);
    }
    emit sessionChanged();
    // Runs for a null session too, which empties the two strips made from the library.
    _refresh();
}

void HomeTabController::setPanelSync(PanelSync* panelSync) {
    if (panelSync == _panelSync)
        return;
    if (_panelSync)
        disconnect(_panelSync, nullptr, this, nullptr);
    _panelSync = panelSync;
    if (_panelSync)
        connect(_panelSync, &PanelSync::configChanged, this, &HomeTabController::_refresh);
    emit panelSyncChanged();
    _refresh();
}

void HomeTabController::setClock(std::function<QDateTime()> now) {
    _now = std::move(now);
    emit changed();
}

void HomeTabController::componentComplete() {
    start();
}

void HomeTabController::setTranslator(Translator* translator) {
    if (_translator)
        disconnect(_translator, nullptr, this, nullptr);
    _translator = translator;
    if (_translator)
        connect(_translator, &Translator::langChanged, this, &HomeTabController::changed);
    emit translatorChanged();
    emit changed();
}

void HomeTabController::setSettings(Settings* settings) {
    if (settings == _settings)
        return;
    _settings = settings;
    emit settingsChanged();
}

void HomeTabController::setOptions(ScreenOptions* options) {
    if (options == _options)
        return;
    _options = options;
    // start() reads the delay once, when it arms the timer; options set later no longer move that
    // first request. Null options leave the delay as it was.
    if (options)
        _arrivalsDelay = options->homeArrivalsDelay();
    emit optionsChanged();
}

LockedCategories* HomeTabController::locked() const {
    return _locked;
}

void HomeTabController::setLocked(LockedCategories* locked) {
    if (!followLocks(this, _locked, locked, &HomeTabController::_refresh))
        return;
    emit lockedChanged();
    _refresh();
}

QString HomeTabController::_tr(const QString& key) const {
    // Without a translator the key itself is shown.
    return _translator ? _translator->text(key) : key;
}

void HomeTabController::start() {
    // componentComplete() and a direct call may both come here; only the first arms the timer, so
    // the arrivals are not asked for twice.
    if (_arrivalsAsked)
        return;
    _arrivalsAsked = true;
    _arrivalsTimer.start(_arrivalsDelay);
}

// ---- greeting and notice ----------------------------------------------------------------------

QString HomeTabController::greetingTitle() const {
    const auto greeting = _panelSync ? _panelSync->homeGreeting() : std::nullopt;
    if (greeting && !greeting->title.isEmpty()) {
        const auto account = _session->current();
        return withName(greeting->title, account ? account->username() : QString());
    }
    // The hours 0 to 11 count as morning: 11:59 gives goodMorning, 12:00 already goodEvening.
    return _tr(_now().time().hour() < 12 ? QStringLiteral("goodMorning")
                                         : QStringLiteral("goodEvening"));
}

QString HomeTabController::greetingText() const {
    // Title and text fall back separately: a panel greeting with only a title still gets the
    // translated whatToWatch below it.
    const auto greeting = _panelSync ? _panelSync->homeGreeting() : std::nullopt;
    if (greeting && !greeting->text.isEmpty()) {
        const auto account = _session->current();
        return withName(greeting->text, account ? account->username() : QString());
    }
    return _tr(QStringLiteral("whatToWatch"));
}

int HomeTabController::favoriteCount() const {
    if (!_session)
        return 0;
    const QList<SavedItem> all = _session->library()->favorites();
    // Favourites the locks leave out are not counted, so the number does not give them away.
    return int(std::count_if(all.cbegin(), all.cend(), [this](const SavedItem& item) {
        return !_locked || !_locked->leavesOut(item);
    }));
}

bool HomeTabController::hasNotice() const {
    return _panelSync && _panelSync->notice().has_value();
}

QString HomeTabController::noticeTitle() const {
    return hasNotice() ? _panelSync->notice()->title : QString();
}

QString HomeTabController::noticeText() const {
    return hasNotice() ? _panelSync->notice()->text : QString();
}

// ---- strips -----------------------------------------------------------------------------------

std::optional<double> HomeTabController::_fraction(const QString& key) const {
    if (!_session)
        return std::nullopt;
    // Only a saved position draws a bar; an empty bar on every unwatched card says nothing.
    const auto progress = _session->library()->progressOf(key);
    return progress ? std::optional<double>(progress->fraction()) : std::nullopt;
}

// Rebuilds the strips from what is already held and sends no catalogue request, so it can run on
// each library or lock change.
void HomeTabController::_refresh() {
    const auto leftOut = [this](const SavedItem& item) {
        return _locked && _locked->leavesOut(item);
    };
    QList<PosterStripEntry> channels;
    QList<PosterStripEntry> library;
    if (_session) {
        const PersonalLibrary* lib = _session->library();
        // The locks are applied before an entry takes a place, so a left-out channel does not use
        // up one of the kLastChannels; the next one in the list moves up.
        for (const SavedItem& item : lib->recentOf(QStringLiteral("live")))
            if (channels.size() < kLastChannels && !leftOut(item))
                channels.append({item, std::nullopt, std::nullopt});
        for (const SavedItem& item : lib->recentLibrary()) {
            if (leftOut(item))
                continue;
            // An episode's progress is kept under its own id, which comes from the item's data and
            // not from item.id. Going through a variant gives the same key whether the id was
            // stored as 42 or "42".
            const QString key =
                item.kind == QLatin1String("movie")
                    ? QLatin1String("movie:") + item.id
                    : QLatin1String("episode:") +
                          item.data.value(QLatin1String("episodeId")).toVariant().toString();
            library.append({item, std::nullopt, _fraction(key)});
        }
    }
    _lastChannels.setEntries(channels);
    _lastWatched.setEntries(library);
    // Movie progress on "Recently added" follows the library too.
    QList<PosterStripEntry> arrivals;
    // Each entry is a copy, so _arrivals keeps its full list. Entries filtered out now come back
    // on a later refresh once the locks allow them.
    for (PosterStripEntry entry : std::as_const(_arrivals)) {
        if (leftOut(entry.item))
            continue;
        if (entry.item.kind == QLatin1String("movie"))
            entry.progress = _fraction(QLatin1String("movie:") + entry.item.id);
        arrivals.append(entry);
    }
    if (_arrivalsShown)
        _recentlyAdded.setEntries(arrivals);
    emit changed();
}

QList<PosterStripEntry>
HomeTabController::newArrivals(const QList<VodStream>& movies, const QList<Series>& series,
                               std::function<std::optional<double>(QString)> progressOf,
                               int limit) {
    // Sorting these small pairs avoids moving whole movies and series about. With movies added at
    // 100 and 300, a series modified at 200 and a limit of 2, the pairs are (100, 0), (300, 1),
    // (200, 2). The first two after sorting are (300, 1) and (200, 2): index 1 is the second
    // movie, and index 2, less the two movies, is series 0.
    struct Stamp {
        qint64 time;
        qsizetype index; // movies first, then series after them
    };
    QList<Stamp> stamps;
    stamps.reserve(movies.size() + series.size());
    for (qsizetype i = 0; i < movies.size(); ++i)
        stamps.append({movies.at(i).added, i});
    for (qsizetype i = 0; i < series.size(); ++i)
        stamps.append({series.at(i).lastModified, movies.size() + i});
    // partial_sort needs its middle within the list, so a limit above the number of stamps is cut
    // to it. Only the first keep stamps come out in order, newest first; equal times have no fixed
    // order among themselves.
    const auto keep = std::min<qsizetype>(limit, stamps.size());
    std::partial_sort(stamps.begin(), stamps.begin() + keep, stamps.end(),
                      [](const Stamp& a, const Stamp& b) { return a.time > b.time; });
    QList<PosterStripEntry> out;
    out.reserve(keep);
    for (qsizetype i = 0; i < keep; ++i) {
        const qsizetype index = stamps.at(i).index;
        if (index < movies.size()) {
            const VodStream& movie = movies.at(index);
            // progressOf may be empty; movies then carry no progress.
            out.append(
                {SavedItem::movie(movie), movie.rating,
                 progressOf ? progressOf(QLatin1String("movie:") + movie.id) : std::nullopt});
        } else {
            const Series& show = series.at(index - movies.size());
            out.append({SavedItem::series(show), show.rating, std::nullopt});
        }
    }
    return out;
}

// Answers of the old client are dropped: a strip still on its way is asked of the new one.
void HomeTabController::_clientChanged() {
    // Before start() nothing has been asked for, and while the timer runs its timeout will use the
    // new client anyway, so neither case needs a request here.
    if (_arrivalsAsked && !_arrivalsTimer.isActive() && !_arrivalsShown)
        _loadArrivals();
}

void HomeTabController::_loadArrivals() {
    const auto api = _session ? _session->catalogues() : nullptr;
    if (!api)
        return;
    // Both lists are asked at once; the strip appears when both have answered. The client is
    // held until then, so its answers are not cancelled by an account switch meanwhile.
    auto movies = std::make_shared<std::optional<QList<VodStream>>>();
    auto shows = std::make_shared<std::optional<QList<Series>>>();
    // Called after each answer, in whichever order they come: the first call finds the other list
    // missing and returns, the second builds the strip.
    auto finish = [this, movies, shows, api] {
        if (!movies->has_value() || !shows->has_value())
            return;
        if (_session && _session->catalogues() != api)
            return; // another account is current now
        // Has to be set before _refresh(), which fills the strip only when this flag is on.
        _arrivalsShown = true;
        _arrivals =
            newArrivals(**movies, **shows, [this](const QString& key) { return _fraction(key); });
        // Goes through _refresh() instead of filling the strip directly, so that the locks are
        // applied to the new arrivals as well.
        _refresh();
    };
    whenFinished(this, api->vodCatalogue(), [movies, finish](QFuture<VodCatalogue> future) {
        *movies = itemsOrEmpty(future);
        finish();
    });
    whenFinished(this, api->seriesCatalogue(), [shows, finish](QFuture<SeriesCatalogue> future) {
        *shows = itemsOrEmpty(future);
        finish();
    });
}

void HomeTabController::removeLastWatched(const QString& kind, int row) {
    // The row counts within the strip as shown, with locked entries left out, so the item is
    // looked up there and not in the library's own list. Any kind other than "live" means the last
    // watched strip.
    const PosterStripModel& strip = kind == QLatin1String("live") ? _lastChannels : _lastWatched;
    if (!_session || row < 0 || row >= strip.entries().size())
        return;
    // A copy, because a change of the library runs _refresh(), which replaces the strip's entries
    // while the item may still be in use.
    const SavedItem item = strip.entries().at(row).item;
    _session->library()->removeRecent(item.kind, item.id);
}

QVariantList HomeTabController::channelItems() const {
    const auto api = _session ? _session->catalogues() : nullptr;
    if (!api)
        return {};
    const QString format = _settings ? _settings->liveFormat() : QStringLiteral("ts");
    QList<LiveStream> channels;
    // Follows the strip's entries in their order and builds the addresses at the time of the call,
    // with the present client and live format.
    for (const auto& entry : _lastChannels.entries())
        channels << entry.item.toLive();
    return PlayItem::channelList(
        channels, [&](const LiveStream& channel) { return api->liveUrl(channel.id, format); });
}
