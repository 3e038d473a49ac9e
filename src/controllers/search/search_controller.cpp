/*
 * Searches three catalogue lists for a typed text, or in favourites mode shows the account's saved
 * items in the same rows. start() loads the lists; typing restarts a timer, _fire() makes the
 * query, _refresh() chooses between idle, loading and searching, and _runSearch() hands a job to
 * _runner, whose answer _apply() shows. Answers may come late, so each list has a generation and
 * the searches share a serial, and an answer that no longer matches is dropped.
 */
#include "controllers/search/search_controller.h"

#include "controllers/browse/library_link.h"
#include "controllers/browse/xtream_result.h"
#include "models/play_item.h"
#include "services/accounts/account_session.h"
#include "services/accounts/personal_library.h"
#include "services/async.h"
#include "services/catalogue/catalogue_provider.h"
#include "services/faults/crash_guard.h"
#include "services/parental/locked_categories.h"
#include "services/settings/settings.h"
#include "services/xtream/xtream_api.h"

#include <QQmlEngine>
#include <QtConcurrent/QtConcurrentRun>

SearchController::SearchController(QObject* parent) : QObject(parent) {
    _debounce.setSingleShot(true);
    _debounce.setInterval(kDebounce);
    connect(&_debounce, &QTimer::timeout, this, &SearchController::_fire);
    // The job is moved into the pool's task and on into runSearchJob, which is why the inner
    // lambda is mutable. The task uses what the job carries and no member of the controller.
    _runner = [](SearchJob job) {
        return QtConcurrent::run([job = std::move(job)]() mutable {
            CrashGuard::guardThisThread();
            return runSearchJob(std::move(job));
        });
    };
}

// The timer goes with the page: a keystroke made just before closing never searches.
SearchController::~SearchController() = default;

void SearchController::setSession(AccountSession* session) {
    if (session == _session)
        return;
    // Runs before _session is replaced, as it takes both the old session and the new one.
    PersonalLibrary* library = relinkLibrary(this, _session.data(), session, [this] {
        // Favourites are drawn again only once started; before that, start() shows them itself.
        if (_favoritesMode && _started)
            _showFavorites();
    });
    if (_session)
        disconnect(_session, &AccountSession::clientChanged, this, nullptr);
    _session = session;
    if (_session)
        connect(_session, &AccountSession::clientChanged, this, &SearchController::_clientChanged);
    for (SearchRowModel* row : _rows)
        row->setLibrary(library);
    emit sessionChanged();
}

void SearchController::setFavoritesMode(bool favoritesMode) {
    // start() picks its path by this mode once, so the mode is fixed from then on.
    if (favoritesMode == _favoritesMode || _started)
        return;
    _favoritesMode = favoritesMode;
    emit favoritesModeChanged();
}

void SearchController::setDebounceInterval(int milliseconds) {
    if (milliseconds == _debounce.interval())
        return;
    _debounce.setInterval(milliseconds);
    emit debounceIntervalChanged();
}

void SearchController::setSettings(Settings* settings) {
    if (settings == _settings)
        return;
    _settings = settings;
    emit settingsChanged();
}

LockedCategories* SearchController::locked() const {
    return _locked;
}

void SearchController::setLocked(LockedCategories* locked) {
    if (!followLocks(this, _locked, locked, &SearchController::_lockChanged))
        return;
    emit lockedChanged();
    _lockChanged();
}

// A changed lock needs no new download: the hidden categories are worked out for each search and
// the favourites filtered at each showing, so doing either again is enough.
void SearchController::_lockChanged() {
    if (!_started)
        return;
    if (_favoritesMode)
        _showFavorites();
    else
        _refresh();
}

void SearchController::componentComplete() {
    start();
}

void SearchController::start() {
    // Reached from componentComplete() as well as by direct calls, and only the first one counts.
    if (_started)
        return;
    _started = true;
    if (_favoritesMode) {
        _showFavorites();
        return;
    }
    // Asked at once, so the lists are usually in by the time the viewer has typed.
    for (Kind kind : {Live, Movie, SeriesKind})
        _load(kind);
}

// Compares the provider itself, so a reply asked of a replaced one is told apart even when the
// session is the same.
bool SearchController::_isCurrent(const std::shared_ptr<CatalogueProvider>& api) const {
    return _session && _session->catalogues() == api;
}

QString SearchController::_section(Kind kind) {
    static const QString sections[kKinds] = {QStringLiteral("live"), QStringLiteral("movie"),
                                             QStringLiteral("series")};
    return sections[kind];
}

int SearchController::_kindOf(const QString& kind) {
    for (int k = 0; k < kKinds; ++k)
        if (_section(Kind(k)) == kind)
            return k;
    return -1;
}

// ---- the lists --------------------------------------------------------------------------------

void SearchController::_load(Kind kind) {
    List& list = _lists[kind];
    // Makes replies to earlier requests for this list stale: asked twice, it goes from 1 to 2, and
    // the reply still carrying 1 is ignored.
    const int generation = ++list.generation;
    list.source.reset();
    list.index.reset();
    list.failed = false;
    _rows[kind]->clear();
    const auto api = _session ? _session->catalogues() : nullptr;
    // Counted as a failure, not as loading, so the next _fire() with a searchable text asks again.
    if (!api) {
        list.loading = false;
        list.failed = true;
        _rows[kind]->setLoading(false);
        return;
    }
    list.loading = true;
    _rows[kind]->setLoading(true);
    // Only the lists: the search covers every category, so the categories are not needed.
    if (kind == Live)
        _loadCatalogue(kind, generation, api, api->liveCatalogue());
    else if (kind == Movie)
        _loadCatalogue(kind, generation, api, api->vodCatalogue());
    else
        _loadCatalogue(kind, generation, api, api->seriesCatalogue());
}

template <class T>
void SearchController::_loadCatalogue(Kind kind, int generation,
                                      const std::shared_ptr<CatalogueProvider>& api,
                                      QFuture<Catalogue<T>> request) {
    whenFinished(this, request, [this, api, kind, generation](QFuture<Catalogue<T>> answer) {
        List& list = _lists[kind];
        // Checked before anything is written: a late reply must not overwrite the list or end the
        // loading state of the request that took its place.
        if (!_isCurrent(api) || list.generation != generation)
            return;
        QString error;
        if (auto catalogue = xtreamResult(answer, &error)) {
            // Taken first, as the next line moves the catalogue away.
            list.index = catalogue->index;
            list.source = std::make_shared<CatalogueSourceOf<T>>(std::move(*catalogue));
        } else {
            list.failed = true;
        }
        _answered(kind);
    });
}

// The row keeps its spinner until the search over the list is shown (_apply): dropping it now
// would leave the page on Results with nothing in them until that search answers.
void SearchController::_answered(Kind kind) {
    _lists[kind].loading = false;
    _refresh();
}

// Another account, server or password: the lists of the old client say nothing of the new one.
void SearchController::_clientChanged() {
    if (!_started || _favoritesMode)
        return;
    for (Kind kind : {Live, Movie, SeriesKind})
        _load(kind);
    // Raises the serial on whichever path it takes, so a search still running over the old lists
    // is dropped when it answers.
    _refresh();
}

// ---- searching --------------------------------------------------------------------------------

void SearchController::setText(const QString& text) {
    _text = text;
    // Starting a running timer begins the wait again, so only a pause in typing reaches _fire().
    // Until then _query keeps the previous text.
    _debounce.start();
}

void SearchController::_fire() {
    const SearchQuery query = SearchQuery::of(_text);
    // The same text as before is not announced, yet it still retries failed lists and searches
    // again.
    const bool changed = query.text != _query.text;
    _query = query;
    if (changed)
        emit queryChanged();
    // A list that failed is asked for again, quietly: the server may answer by now.
    if (_query.searchable())
        for (Kind kind : {Live, Movie, SeriesKind})
            if (_lists[kind].failed)
                _load(kind);
    _refresh();
}

void SearchController::_refresh() {
    if (_favoritesMode)
        return;
    if (!_query.searchable()) {
        ++_serial; // an answer still on its way is for a text no longer there
        for (int k = 0; k < kKinds; ++k) {
            _rows[k]->clear();
            _rows[k]->setLoading(_lists[k].loading);
        }
        _setPhase(Phase::Idle);
        return;
    }
    // Waits only while all three lists are loading. With one in, the search runs over it, and each
    // later arrival searches again through _answered(), so results grow list by list.
    if (std::all_of(_lists.cbegin(), _lists.cend(), [](const List& l) { return l.loading; })) {
        ++_serial;
        _setPhase(Phase::Loading);
        return;
    }
    _runSearch();
}

void SearchController::_runSearch() {
    SearchJob job;
    job.needle = _query.needle;
    for (int k = 0; k < kKinds; ++k) {
        const List& list = _lists[k];
        // Remembers which index each list is searched with, null while it is loading or after it
        // failed. _apply() compares against this, as hits are row numbers that mean nothing in
        // another list.
        _searched[k] = list.loading ? nullptr : list.index;
        // The whole catalogue, hidden categories too: hiding tidies the browse screens, and a
        // search is the viewer asking for a name anywhere. Locking keeps them out of it.
        if (_searched[k])
            job.indexes[k] = _searched[k];
        // Worked out here and carried in the job as ids, so the worker never has to reach _locked.
        if (_locked && _searched[k])
            job.hiddenIds[k] =
                _locked->leftOutAmong(_section(Kind(k)), _searched[k]->categoryIds());
    }
    // Each search takes the next number. If one runs as 4 and another starts as 5, the answer to 4
    // finds 5 in _serial and is dropped, whichever finishes first.
    const int serial = ++_serial;
    emit searchStarted(_query.text);
    whenFinished(this, _runner(std::move(job)), [this, serial](QFuture<SearchHits> answer) {
        if (serial != _serial || answer.isCanceled() || answer.resultCount() == 0)
            return; // a newer search has started
        _apply(answer.result());
    });
}

void SearchController::_apply(const SearchHits& hits) {
    for (int k = 0; k < kKinds; ++k) {
        const List& list = _lists[k];
        // A list reloaded since the search began has another index or is still loading. Its hits
        // are thrown away, and the reload's own answer starts a new search.
        if (_searched[k] && list.index == _searched[k] && !list.loading)
            _rows[k]->show(list.source, hits[k]);
        else
            _rows[k]->clear();
        // Ends the spinner that _answered() left running, in the same step that shows or clears
        // the row.
        _rows[k]->setLoading(list.loading);
    }
    _setRowsPhase();
}

void SearchController::_setPhase(Phase phase) {
    if (phase == _phase)
        return;
    _phase = phase;
    emit phaseChanged();
}

void SearchController::_setRowsPhase() {
    const bool any = std::any_of(_rows.cbegin(), _rows.cend(),
                                 [](const SearchRowModel* r) { return r->shown(); });
    _setPhase(any ? Phase::Results : Phase::Empty);
}

// ---- favourites -------------------------------------------------------------------------------

template <class T>
void SearchController::_showSaved(Kind kind, const QList<SavedItem>& saved,
                                  T (SavedItem::*toRecord)() const) {
    if (_favoritesShown[kind] == saved)
        return; // unchanged: the tiles keep their identity and the focus
    // Holds what was last shown, after locked items were taken out, so a lock change that hides
    // one counts as a difference and redraws the row.
    _favoritesShown[kind] = saved;
    QList<T> records;
    records.reserve(saved.size());
    for (const SavedItem& item : saved)
        records << (item.*toRecord)();
    auto catalogue = Catalogue<T>::of(std::move(records));
    // Read before the catalogue is moved into the source on the next line.
    const QList<int> rows = catalogue.index->rows(SortMode::Server);
    _rows[kind]->show(std::make_shared<CatalogueSourceOf<T>>(std::move(catalogue)), rows);
}

void SearchController::_showFavorites() {
    if (!_session)
        return;
    const PersonalLibrary* library = _session->library();
    const auto open = [this, library](Kind kind) {
        QList<SavedItem> saved = library->favoritesOf(_section(kind));
        // Filters a copy of the saved items; the library keeps the locked ones, and they return
        // once the lock no longer leaves them out.
        if (_locked)
            saved.removeIf([this](const SavedItem& item) { return _locked->leavesOut(item); });
        return saved;
    };
    _showSaved(Live, open(Live), &SavedItem::toLive);
    _showSaved(Movie, open(Movie), &SavedItem::toMovie);
    _showSaved(SeriesKind, open(SeriesKind), &SavedItem::toSeries);
    // Favourites come from the library without a wait, so the phase goes straight to Results or
    // Empty.
    _setRowsPhase();
}

// ---- opening ----------------------------------------------------------------------------------

QVariantList SearchController::playItems(int row) const {
    const auto api = _session ? _session->catalogues() : nullptr;
    // The row is only checked for range. The answer is the whole list of channels shown, not just
    // the one at that row.
    if (!api || row < 0 || row >= _channels.count())
        return {};
    const QString format = _settings ? _settings->liveFormat() : QStringLiteral("ts");
    QList<LiveStream> channels;
    channels.reserve(_channels.count());
    for (int i = 0; i < _channels.count(); ++i)
        if (const LiveStream* channel = _channels.recordAt<LiveStream>(i))
            channels << *channel;
    return PlayItem::channelList(
        channels, [&](const LiveStream& channel) { return api->liveUrl(channel.id, format); });
}

QVariant SearchController::entryAt(const QString& kind, int row) const {
    const int k = _kindOf(kind);
    // An unknown kind comes back as -1, which must not index _rows, so it gives an empty value.
    return k < 0 ? QVariant() : _rows[k]->entryAt(row);
}
