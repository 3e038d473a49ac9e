#include "controllers/live/live_screen_controller.h"

#include "app/startup.h"
#include "l10n/translator.h"
#include "models/play_item.h"
#include "services/accounts/app_state.h"
#include "services/accounts/personal_library.h"
#include "services/async.h"
#include "services/settings/settings.h"
#include "services/xtream/xtream_api.h"
#include "services/xtream/xtream_exception.h"

#include <QQmlEngine>

namespace {

const QString kLive = QStringLiteral("live");

// The answer, or none with what the viewer is told: the client's own code (a translation key),
// else "no connection".
template <typename T> std::optional<T> resultOf(QFuture<T> future, QString* error) {
    try {
        future.waitForFinished(); // rethrows a stored failure
        if (future.resultCount() > 0)
            return future.result();
    } catch (const XtreamException& e) {
        *error = e.code();
        return std::nullopt;
    } catch (...) {
    }
    *error = XtreamException::connectionError;
    return std::nullopt;
}

} // namespace

LiveScreenController::LiveScreenController(QObject* parent) : QObject(parent) {
    // The proxy takes its role names from its source; it has one from the start, so the view
    // knows them before anything arrives.
    _channels.show(&_catalogueChannels);
    _catalogueChannels.select(QStringList(), QString());
}

LiveScreenController::~LiveScreenController() {
    // The proxy lets go of its source before the source goes.
    _channels.setSourceModel(nullptr);
}

void LiveScreenController::setAppState(AppState* appState) {
    if (appState == _appState)
        return;
    if (_appState)
        disconnect(_appState->library(), nullptr, this, nullptr);
    _appState = appState;
    PersonalLibrary* library = _appState ? _appState->library() : nullptr;
    if (library)
        connect(library, &PersonalLibrary::changed, this, &LiveScreenController::_libraryChanged);
    _channels.setLibrary(library);
    emit appStateChanged();
    _rebuildCategories();
}

void LiveScreenController::setServices(Settings* settings, Translator* translator) {
    if (_translator)
        disconnect(_translator, nullptr, this, nullptr);
    _settings = settings;
    _translator = translator;
    if (_translator)
        connect(_translator, &Translator::langChanged, this,
                &LiveScreenController::_rebuildCategories);
    _rebuildCategories();
}

void LiveScreenController::componentComplete() {
    if (const QQmlEngine* engine = qmlEngine(this))
        if (const Startup* startup = Startup::of(engine))
            setServices(startup->settings(), startup->translator());
    start();
}

void LiveScreenController::start() {
    if (_started)
        return;
    _started = true;
    _loadCategories();
    _loadCatalogue();
    _showChannels();
}

bool LiveScreenController::_isCurrent(const std::shared_ptr<XtreamApi>& api) const {
    return _appState && _appState->api() == api;
}

// ---- loads ------------------------------------------------------------------------------------

void LiveScreenController::_loadCategories() {
    const auto api = _appState ? _appState->api() : nullptr;
    _categoriesError.clear();
    if (!api) {
        _categoriesError = XtreamException::connectionError;
        emit categoriesStateChanged();
        return;
    }
    emit categoriesStateChanged();
    whenFinished(this, api->liveCategories(), [this, api](QFuture<QList<Category>> future) {
        if (!_isCurrent(api))
            return; // another account is current now
        _serverCategories = resultOf(future, &_categoriesError);
        if (!_serverCategories) {
            emit categoriesStateChanged();
            _showChannels();
            return;
        }
        _updateVisible();
        if (_selectedId.isEmpty()) {
            _selectedId = _visible.isEmpty() ? kAll : _visible.first().id;
            emit selectedIdChanged();
        }
        emit categoriesStateChanged();
        _rebuildCategories();
        _showChannels();
    });
}

void LiveScreenController::_loadCatalogue() {
    const auto api = _appState ? _appState->api() : nullptr;
    _catalogueError.clear();
    if (!api) {
        _catalogueError = XtreamException::connectionError;
        return;
    }
    whenFinished(this, api->liveCatalogue(), [this, api](QFuture<LiveCatalogue> future) {
        if (!_isCurrent(api))
            return;
        _catalogue = resultOf(future, &_catalogueError);
        if (!_catalogue) {
            _showChannels();
            return;
        }
        _catalogueChannels.setCatalogue(*_catalogue);
        _counts = _serverCategories ? _catalogue->index->counts(_visibleIds()) : CategoryCounts();
        _rebuildCategories();
        _showChannels();
    });
}

void LiveScreenController::retryCategories() {
    if (!_categoriesError.isEmpty())
        _loadCategories();
    // The counts come from the channel list.
    if (!_catalogueError.isEmpty())
        _loadCatalogue();
    _showChannels();
}

void LiveScreenController::retryChannels() {
    if (!_catalogueError.isEmpty())
        _loadCatalogue();
    if (!_categoriesError.isEmpty())
        _loadCategories();
    _showChannels();
}

// ---- categories -------------------------------------------------------------------------------

QStringList LiveScreenController::_visibleIds() const {
    QStringList ids;
    ids.reserve(_visible.size());
    for (const Category& c : _visible)
        ids << c.id;
    return ids;
}

void LiveScreenController::_updateVisible() {
    if (!_serverCategories || !_appState)
        return;
    const QStringList before = _visibleIds();
    _visible = _appState->library()->filterCategories(kLive, *_serverCategories);
    const QStringList after = _visibleIds();
    // A new order alone changes no count.
    if (_catalogue && (_counts.isEmpty() || QSet<QString>(after.cbegin(), after.cend()) !=
                                                QSet<QString>(before.cbegin(), before.cend())))
        _counts = _catalogue->index->counts(after);
}

QList<SavedItem> LiveScreenController::_savedOf(const QString& id) const {
    if (!_appState)
        return {};
    const PersonalLibrary* library = _appState->library();
    return id == kFavorites ? library->favoritesOf(kLive) : library->recentOf(kLive);
}

void LiveScreenController::_rebuildCategories() {
    auto label = [this](const QString& key) { return _translator ? _translator->text(key) : key; };
    QList<CategoryItem> items{
        {kRecent, label(QStringLiteral("recent")), QStringLiteral("history"),
         int(_savedOf(kRecent).size())},
        {kFavorites, label(QStringLiteral("favorites")), QStringLiteral("star"),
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

bool LiveScreenController::hasCustomOrder() const {
    return _appState && _appState->library()->hasCustomOrder(kLive);
}

void LiveScreenController::moveCategory(const QString& id, int delta) {
    if (!_appState)
        return;
    for (qsizetype p = 0; p < _visible.size(); ++p)
        if (_visible.at(p).id == id) {
            _appState->library()->moveCategory(kLive, _visible, id, int(p) + delta);
            return;
        }
}

void LiveScreenController::resetOrder() {
    if (_appState)
        _appState->library()->resetOrder(kLive);
}

// Favourites, recents, hidden categories and the order all live in the library.
void LiveScreenController::_libraryChanged() {
    const QStringList before = _visibleIds();
    _updateVisible();
    _rebuildCategories();
    emit categoriesStateChanged();
    const bool visibleChanged = before != _visibleIds();
    const bool savedChanged = _savedShown && *_savedShown != _savedOf(_selectedId);
    if (savedChanged || (visibleChanged && (!_query.isEmpty() || _selectedId == kAll)))
        _showChannels();
}

// ---- channels ---------------------------------------------------------------------------------

void LiveScreenController::selectCategory(const QString& id) {
    if (id.isEmpty() || id == _selectedId)
        return;
    _selectedId = id;
    emit selectedIdChanged();
    _showChannels();
}

void LiveScreenController::search(const QString& text) {
    const QString query = text.trimmed();
    if (query == _query)
        return;
    _query = query;
    emit queryChanged();
    _showChannels();
}

void LiveScreenController::_setChannelsState(bool loading, const QString& error) {
    if (loading == _channelsLoading && error == _channelsError)
        return;
    _channelsLoading = loading;
    _channelsError = error;
    emit channelsStateChanged();
}

void LiveScreenController::_showChannels() {
    const bool searching = !_query.isEmpty();
    if (!searching && (_selectedId == kFavorites || _selectedId == kRecent)) {
        const QList<SavedItem> saved = _savedOf(_selectedId);
        QList<LiveStream> list;
        list.reserve(saved.size());
        for (const SavedItem& item : saved)
            list << item.toLive();
        _savedShown = saved;
        _savedChannels.setCatalogue(LiveCatalogue::of(std::move(list)));
        _channels.show(&_savedChannels);
        _setChannelsState(false, {});
        return;
    }
    _savedShown.reset();
    _channels.show(&_catalogueChannels);
    // "All" and a search keep only the visible categories, so they wait for those as well.
    const bool overVisible = searching || _selectedId == kAll;
    const bool ready = _catalogue && (!overVisible || _serverCategories);
    if (!ready || (_selectedId.isEmpty() && !searching)) {
        _catalogueChannels.select(QStringList(), QString());
        const QString error = !_catalogueError.isEmpty()                   ? _catalogueError
                              : overVisible && !_categoriesError.isEmpty() ? _categoriesError
                                                                           : QString();
        _setChannelsState(error.isEmpty(), error);
        return;
    }
    _catalogueChannels.setFilter(searching ? _query : QString());
    if (overVisible)
        _catalogueChannels.select(_visibleIds(), QString());
    else
        _catalogueChannels.select(_selectedId, QString());
    _setChannelsState(false, {});
}

void LiveScreenController::toggleFavorite(int row) {
    const auto channel = _channels.channelAt(row);
    if (channel && _appState)
        _appState->library()->toggleFavorite(SavedItem::live(*channel));
}

QVariantMap LiveScreenController::channelAt(int row) const {
    const auto channel = _channels.channelAt(row);
    if (!channel)
        return {};
    return {{QStringLiteral("id"), channel->id},
            {QStringLiteral("name"), channel->name},
            {QStringLiteral("logo"), channel->icon}};
}

QVariantList LiveScreenController::playItems(int row) const {
    const auto api = _appState ? _appState->api() : nullptr;
    if (!api || row < 0 || row >= _channels.count())
        return {};
    const QString format = _settings ? _settings->liveFormat() : QStringLiteral("ts");
    QVariantList items;
    items.reserve(_channels.count());
    for (int i = 0; i < _channels.count(); ++i) {
        const auto channel = _channels.channelAt(i);
        if (!channel)
            continue;
        items << PlayItem::channel(*channel, api->liveUrl(channel->id, format), i + 1).toVariant();
    }
    return items;
}
