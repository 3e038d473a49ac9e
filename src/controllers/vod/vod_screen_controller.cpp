#include "controllers/vod/vod_screen_controller.h"

#include "app/startup.h"
#include "controllers/browse/xtream_result.h"
#include "l10n/translator.h"
#include "services/accounts/app_state.h"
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

void VodScreenController::setAppState(AppState* appState) {
    if (appState == _appState)
        return;
    if (_appState)
        disconnect(_appState->library(), nullptr, this, nullptr);
    _appState = appState;
    PersonalLibrary* library = _appState ? _appState->library() : nullptr;
    if (library)
        connect(library, &PersonalLibrary::changed, this, &VodScreenController::_libraryChanged);
    _items.setLibrary(library);
    emit appStateChanged();
    _rebuildCategories();
}

void VodScreenController::setSection(const QString& section) {
    const QString value = section == kSeries ? kSeries : kMovie;
    if (value == _section || _started)
        return;
    _section = value;
    if (_isSeries())
        _items.setCatalogue(SeriesCatalogue());
    emit sectionChanged();
    _rebuildCategories();
}

void VodScreenController::setServices(Settings* settings, Translator* translator) {
    if (_translator)
        disconnect(_translator, nullptr, this, nullptr);
    _settings = settings;
    _translator = translator;
    if (_translator)
        connect(_translator, &Translator::langChanged, this,
                &VodScreenController::_rebuildCategories);
    _rebuildCategories();
}

void VodScreenController::componentComplete() {
    if (const QQmlEngine* engine = qmlEngine(this))
        if (const Startup* startup = Startup::of(engine))
            setServices(startup->settings(), startup->translator());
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

bool VodScreenController::_isCurrent(const std::shared_ptr<XtreamApi>& api) const {
    return _appState && _appState->api() == api;
}

const CatalogueIndex* VodScreenController::_index() const {
    if (_isSeries())
        return _series ? _series->index.get() : nullptr;
    return _movies ? _movies->index.get() : nullptr;
}

// ---- loads ------------------------------------------------------------------------------------

void VodScreenController::_loadCategories() {
    const auto api = _appState ? _appState->api() : nullptr;
    _categoriesError.clear();
    if (!api) {
        _categoriesError = XtreamException::connectionError;
        emit categoriesStateChanged();
        return;
    }
    emit categoriesStateChanged();
    auto request = _isSeries() ? api->seriesCategories() : api->vodCategories();
    whenFinished(this, request, [this, api](QFuture<QList<Category>> future) {
        if (!_isCurrent(api))
            return; // another account is current now
        _serverCategories = xtreamResult(future, &_categoriesError);
        if (!_serverCategories) {
            emit categoriesStateChanged();
            _showItems();
            return;
        }
        _updateVisible();
        if (_selectedId.isEmpty()) {
            _selectedId = _visible.isEmpty() ? kAll : _visible.first().id;
            emit selectedIdChanged();
        }
        emit categoriesStateChanged();
        _rebuildCategories();
        _showItems();
    });
}

void VodScreenController::_loadCatalogue() {
    const auto api = _appState ? _appState->api() : nullptr;
    _catalogueError.clear();
    if (!api) {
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

void VodScreenController::_catalogueArrived() {
    if (const CatalogueIndex* index = _index())
        _counts = _serverCategories ? index->counts(_visibleIds()) : CategoryCounts();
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
    if (!_categoriesError.isEmpty())
        _loadCategories();
    _showItems();
}

// ---- categories -------------------------------------------------------------------------------

QStringList VodScreenController::_visibleIds() const {
    QStringList ids;
    ids.reserve(_visible.size());
    for (const Category& c : _visible)
        ids << c.id;
    return ids;
}

void VodScreenController::_updateVisible() {
    if (!_serverCategories || !_appState)
        return;
    const QStringList before = _visibleIds();
    _visible = _appState->library()->filterCategories(_section, *_serverCategories);
    const QStringList after = _visibleIds();
    // A new order alone changes no count.
    const CatalogueIndex* index = _index();
    if (index && (_counts.isEmpty() || QSet<QString>(after.cbegin(), after.cend()) !=
                                           QSet<QString>(before.cbegin(), before.cend())))
        _counts = index->counts(after);
}

QList<SavedItem> VodScreenController::_savedOf(const QString& id) const {
    if (!_appState)
        return {};
    const PersonalLibrary* library = _appState->library();
    return id == kFavorites ? library->favoritesOf(_section) : library->continueWatching(_section);
}

void VodScreenController::_rebuildCategories() {
    auto label = [this](const QString& key) { return _translator ? _translator->text(key) : key; };
    QList<CategoryItem> items{
        {kResume, label(QStringLiteral("continueWatching")), QStringLiteral("play_circle_filled"),
         int(_savedOf(kResume).size())},
        {kFavorites, label(QStringLiteral("favorites")), QStringLiteral("favorite"),
         int(_savedOf(kFavorites).size())},
        {kAll, label(kAll), QStringLiteral("apps"),
         _counts.contains(kAll) ? std::optional<int>(_counts.value(kAll)) : std::nullopt},
    };
    for (const Category& c : std::as_const(_visible))
        items.append(
            {c.id, c.name, QString(),
             _counts.contains(c.id) ? std::optional<int>(_counts.value(c.id)) : std::nullopt});
    _categoryRows.setItems(items);
}

bool VodScreenController::hasCustomOrder() const {
    return _appState && _appState->library()->hasCustomOrder(_section);
}

void VodScreenController::moveCategory(const QString& id, int delta) {
    if (!_appState)
        return;
    for (qsizetype p = 0; p < _visible.size(); ++p)
        if (_visible.at(p).id == id) {
            _appState->library()->moveCategory(_section, _visible, id, int(p) + delta);
            return;
        }
}

void VodScreenController::resetOrder() {
    if (_appState)
        _appState->library()->resetOrder(_section);
}

// Favourites, recents, positions, hidden categories and the order all live in the library.
void VodScreenController::_libraryChanged() {
    const QStringList before = _visibleIds();
    _updateVisible();
    _rebuildCategories();
    emit categoriesStateChanged();
    const bool visibleChanged = before != _visibleIds();
    const bool savedChanged = _savedShown && *_savedShown != _savedOf(_selectedId);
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
    return _settings ? _settings->sortOf(_section) : QString();
}

void VodScreenController::_setItemsState(bool loading, const QString& error) {
    if (loading == _itemsLoading && error == _itemsError)
        return;
    _itemsLoading = loading;
    _itemsError = error;
    emit itemsStateChanged();
}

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
    const bool ready = _index() && (!overVisible || _serverCategories);
    if (!ready || (_selectedId.isEmpty() && !searching)) {
        _catalogueShown = false;
        _items.setFilter(QString());
        _items.select(QStringList(), QString());
        const QString error = !_catalogueError.isEmpty()                   ? _catalogueError
                              : overVisible && !_categoriesError.isEmpty() ? _categoriesError
                                                                           : QString();
        _setItemsState(error.isEmpty(), error);
        return;
    }
    _showCatalogue();
    _items.setFilter(searching ? _query : QString());
    if (overVisible)
        _items.select(_visibleIds(), _sortMode());
    else
        _items.select(_selectedId, _sortMode());
    _setItemsState(false, {});
}

void VodScreenController::_showCatalogue() {
    if (_catalogueShown)
        return;
    _catalogueShown = true;
    if (_isSeries())
        _items.setCatalogue(*_series);
    else
        _items.setCatalogue(*_movies);
}

void VodScreenController::_showSaved(const QList<SavedItem>& saved, const QString& mode) {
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
    _items.selectAll(mode);
    _setItemsState(false, {});
}
