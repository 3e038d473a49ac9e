/*
 * Drives a browsing screen for either movies or series by combining two independent server
 * answers, the categories and the whole catalogue, with the viewer's saved items. Either answer
 * may come first, so both handlers store their part and end in _showItems, which decides from the
 * current state what the item model shows. Selection, search, sorting and library changes go
 * through that same method. Answers are matched to the client that was asked, and a change of
 * client starts both loads again. The section has to be set before start, which runs its body
 * once.
 */
#include "controllers/vod/vod_screen_controller.h"

#include "controllers/browse/library_link.h"
#include "controllers/browse/xtream_result.h"
#include "l10n/translator.h"
#include "services/accounts/account_session.h"
#include "services/accounts/personal_library.h"
#include "services/async.h"
#include "services/settings/settings.h"
#include "services/xtream/xtream_api.h"

#include <QQmlEngine>

VodScreenController::VodScreenController(QObject* parent) : QObject(parent) {
    // An empty catalogue of the right kind, so the view knows the roles before anything arrives.
    _items.setCatalogue(VodCatalogue());
    _items.select(QStringList(), QString());
}

// The old session is still in _session when relinkLibrary runs, because that call takes both the
// old and the new one; assigning first would lose the session to unlink from. A null session is
// accepted: the categories are then rebuilt with saved counts of 0.
void VodScreenController::setSession(AccountSession* session) {
    if (session == _session)
        return;
    PersonalLibrary* library =
        relinkLibrary(this, _session.data(), session, &VodScreenController::_libraryChanged);
    if (_session)
        disconnect(_session, &AccountSession::clientChanged, this, nullptr);
    _session = session;
    if (_session)
        connect(_session, &AccountSession::clientChanged, this,
                &VodScreenController::_clientChanged);
    _categories.setLibrary(library);
    _items.setLibrary(library);
    emit sessionChanged();
    _rebuildCategories();
}

// Text other than "series" falls back to "movie". Once started the call is ignored, since the
// requests and the stored catalogue already belong to one section.
void VodScreenController::setSection(const QString& section) {
    const QString value = section == kSeries ? kSeries : kMovie;
    if (value == _categories.section() || _started)
        return;
    _categories.setSection(value);
    if (_isSeries())
        _items.setCatalogue(SeriesCatalogue());
    emit sectionChanged();
    _rebuildCategories();
}

// Both property setters land here, each passing the other's current value, so the translator may
// be the same object again. Dropping its connection first keeps a language change from rebuilding
// the categories twice.
void VodScreenController::setServices(Settings* settings, Translator* translator) {
    if (_translator)
        disconnect(_translator, nullptr, this, nullptr);
    _settings = settings;
    _translator = translator;
    if (_translator)
        connect(_translator, &Translator::langChanged, this,
                &VodScreenController::_rebuildCategories);
    _rebuildCategories();
    emit servicesChanged();
}

void VodScreenController::componentComplete() {
    start();
}

void VodScreenController::start() {
    if (_started)
        return;
    _started = true;
    _loadCategories();
    _loadCatalogue();
    _showItems();
}

// Compares the client captured with a request to the session's present one. It also answers false
// once the session is gone, as _session is a QPointer that clears itself.
bool VodScreenController::_isCurrent(const std::shared_ptr<XtreamApi>& api) const {
    return _session && _session->api() == api;
}

// Null until the section's catalogue has arrived; callers use that as the sign that there is no
// list yet.
const CatalogueIndex* VodScreenController::_index() const {
    if (_isSeries())
        return _series ? _series->index.get() : nullptr;
    return _movies ? _movies->index.get() : nullptr;
}

// ---- loads ------------------------------------------------------------------------------------

void VodScreenController::_loadCategories() {
    const auto api = _session ? _session->api() : nullptr;
    _categoriesError.clear();
    if (!api) {
        _categoriesError = XtreamException::connectionError;
        emit categoriesStateChanged();
        return;
    }
    // Clearing the error above turns the state back to loading when no categories are held, so the
    // view is told before the answer comes.
    emit categoriesStateChanged();
    auto request = _isSeries() ? api->seriesCategories() : api->vodCategories();
    // The lambda keeps the client it asked, which lets the answer be recognised as outdated if the
    // session has moved on by then.
    whenFinished(this, request, [this, api](QFuture<QList<Category>> future) {
        if (!_isCurrent(api))
            return; // another account is current now
        _categories.setServer(xtreamResult(future, &_categoriesError));
        if (!_categories.loaded()) {
            emit categoriesStateChanged();
            _showItems();
            return;
        }
        // Visibility is worked out before the first id is picked. The index may still be null
        // here, when the categories arrive ahead of the catalogue.
        _categories.updateVisible(_index());
        // A selection already made survives a reload or a change of client; the first category is
        // chosen just when there is none.
        if (_selectedId.isEmpty()) {
            _selectedId = _categories.firstId();
            emit selectedIdChanged();
        }
        emit categoriesStateChanged();
        _rebuildCategories();
        _showItems();
    });
}

void VodScreenController::_loadCatalogue() {
    const auto api = _session ? _session->api() : nullptr;
    _catalogueError.clear();
    if (!api) {
        // No signal is sent for this error: each caller runs _showItems afterwards, which carries
        // it into the items' state.
        _catalogueError = XtreamException::connectionError;
        return;
    }
    if (_isSeries())
        whenFinished(this, api->seriesCatalogue(), [this, api](QFuture<SeriesCatalogue> future) {
            if (!_isCurrent(api))
                return;
            _series = xtreamResult(future, &_catalogueError);
            _catalogueArrived();
        });
    else
        whenFinished(this, api->vodCatalogue(), [this, api](QFuture<VodCatalogue> future) {
            if (!_isCurrent(api))
                return;
            _movies = xtreamResult(future, &_catalogueError);
            _catalogueArrived();
        });
}

// The old client's answers are never applied: everything is asked again of the new one.
void VodScreenController::_clientChanged() {
    // Before start nothing has been requested, and start will ask whichever client is current
    // then.
    if (!_started)
        return;
    _loadCategories();
    _loadCatalogue();
    _showItems();
}

void VodScreenController::_catalogueArrived() {
    // A failed load leaves no index, so the counting is skipped, while the steps below still run
    // to show the error.
    if (const CatalogueIndex* index = _index())
        _categories.countFrom(*index);
    _catalogueShown = false; // the new list goes into the model at the next showing
    _rebuildCategories();
    _showItems();
}

void VodScreenController::retryCategories() {
    if (!_categoriesError.isEmpty())
        _loadCategories();
    // The counts come from the list.
    if (!_catalogueError.isEmpty())
        _loadCatalogue();
    _showItems();
}

void VodScreenController::retryItems() {
    if (!_catalogueError.isEmpty())
        _loadCatalogue();
    // "All" and a search need the categories too, so a failure there can be what keeps the items
    // away.
    if (!_categoriesError.isEmpty())
        _loadCategories();
    _showItems();
}

void VodScreenController::removeFromResume(int row) {
    if (!_session || !resumeShown() || row < 0 || row >= _items.rowCount())
        return;
    // The library removes by section and id, so the row is translated through the model first. The
    // model itself is left alone here; a new showing comes by way of _libraryChanged.
    const QString id = _items.data(_items.index(row), CatalogueRowsModel::ItemIdRole).toString();
    if (!id.isEmpty())
        _session->library()->removeRecent(section(), id);
}

// ---- categories -------------------------------------------------------------------------------

QList<SavedItem> VodScreenController::_savedOf(const QString& id) const {
    if (!_session)
        return {};
    const PersonalLibrary* library = _session->library();
    // Ids other than "fav" get the continue-watching list, so the result has meaning for the two
    // saved categories alone.
    return id == kFavorites ? library->favoritesOf(section())
                            : library->continueWatching(section());
}

void VodScreenController::_rebuildCategories() {
    _categories.rebuild({{kResume, QStringLiteral("continueWatching"),
                          QStringLiteral("play_circle_filled"), int(_savedOf(kResume).size())},
                         {kFavorites, QStringLiteral("favorites"), QStringLiteral("favorite"),
                          int(_savedOf(kFavorites).size())}},
                        _translator);
}

void VodScreenController::moveCategory(const QString& id, int delta) {
    _categories.move(id, delta);
}

void VodScreenController::resetOrder() {
    _categories.resetOrder();
}

// Favourites, recents, positions, hidden categories and the order all live in the library.
void VodScreenController::_libraryChanged() {
    const bool visibleChanged = _categories.updateVisible(_index());
    _rebuildCategories();
    emit categoriesStateChanged();
    // _savedShown holds a copy of the list on screen, or nothing while the catalogue is shown.
    // Comparing it with the fresh list avoids resetting the model for changes elsewhere: a new
    // favourite does not disturb "resume" if that list stays equal.
    const bool savedChanged = _savedShown && *_savedShown != _savedOf(_selectedId);
    // A change of visible categories matters to a search and to "all", which span them; a single
    // selected category keeps its rows.
    if (savedChanged || (visibleChanged && (!_query.isEmpty() || _selectedId == kAll)))
        _showItems();
}

// ---- items ------------------------------------------------------------------------------------

void VodScreenController::selectCategory(const QString& id) {
    if (id.isEmpty() || id == _selectedId)
        return;
    _selectedId = id;
    emit selectedIdChanged();
    _showItems();
}

void VodScreenController::search(const QString& text) {
    // Outer spaces are dropped before comparing, so typing a space after "abc" starts no new
    // search.
    const QString query = text.trimmed();
    if (query == _query)
        return;
    _query = query;
    emit queryChanged();
    _showItems();
}

void VodScreenController::resort() {
    _showItems();
}

QString VodScreenController::_sortMode() const {
    return _settings ? _settings->sortOf(section()) : QString();
}

void VodScreenController::_setItemsState(bool loading, const QString& error) {
    if (loading == _itemsLoading && error == _itemsError)
        return;
    _itemsLoading = loading;
    _itemsError = error;
    emit itemsStateChanged();
}

// A search takes precedence over the selection, even over "resume" and "fav", and clearing it
// brings the selected category back. The saved lists return early because they need neither server
// answer.
void VodScreenController::_showItems() {
    const bool searching = !_query.isEmpty();
    if (!searching && _selectedId == kResume) {
        // The library's order: newest first, whatever the sort mode.
        _showSaved(_savedOf(kResume), QString());
        return;
    }
    if (!searching && _selectedId == kFavorites) {
        _showSaved(_savedOf(kFavorites), _sortMode());
        return;
    }
    _savedShown.reset();
    // "All" and a search keep only the visible categories, so they wait for those as well.
    const bool overVisible = searching || _selectedId == kAll;
    // With the catalogue present and the categories still loading, a search waits, while a single
    // selected category can be shown at once.
    const bool ready = _index() && (!overVisible || _categories.loaded());
    if (!ready || (_selectedId.isEmpty() && !searching)) {
        // Emptying the selection leaves the model without the rows of the previous choice, and
        // clearing the flag makes the next successful showing set the catalogue again.
        _catalogueShown = false;
        _items.setFilter(QString());
        _items.select(QStringList(), QString());
        // The catalogue's error comes first, since no list can be shown without it. The
        // categories' error counts only where the view spans the visible ones. With neither, the
        // state below becomes loading.
        const QString error = !_catalogueError.isEmpty()                   ? _catalogueError
                              : overVisible && !_categoriesError.isEmpty() ? _categoriesError
                                                                           : QString();
        _setItemsState(error.isEmpty(), error);
        return;
    }
    // The catalogue goes in before the filter and selection, which then apply to the right list
    // after a saved one was shown.
    _showCatalogue();
    _items.setFilter(searching ? _query : QString());
    if (overVisible)
        _items.select(_categories.visibleIds(), _sortMode());
    else
        _items.select(_selectedId, _sortMode());
    _setItemsState(false, {});
}

void VodScreenController::_showCatalogue() {
    // Switching between categories or changing the query reuses the list already in the model. The
    // dereferences below rely on _showItems having checked _index() first.
    if (_catalogueShown)
        return;
    _catalogueShown = true;
    if (_isSeries())
        _items.setCatalogue(*_series);
    else
        _items.setCatalogue(*_movies);
}

void VodScreenController::_showSaved(const QList<SavedItem>& saved, const QString& mode) {
    // Remembered for _libraryChanged to compare against. The flag is cleared with it because the
    // saved items replace the full catalogue in the model.
    _savedShown = saved;
    _catalogueShown = false;
    _items.setFilter(QString());
    if (_isSeries()) {
        QList<Series> list;
        list.reserve(saved.size());
        for (const SavedItem& item : saved)
            list << item.toSeries();
        _items.setCatalogue(SeriesCatalogue::of(std::move(list)));
    } else {
        QList<VodStream> list;
        list.reserve(saved.size());
        for (const SavedItem& item : saved)
            list << item.toMovie();
        _items.setCatalogue(VodCatalogue::of(std::move(list)));
    }
    // Saved items are shown whatever their category, hidden ones included. An empty mode, as
    // passed for "resume", stands for the order they were given in.
    _items.selectAll(mode);
    _setItemsState(false, {});
}
