/*
 * Drives a category list and a channel list from two independent requests, the categories and the
 * live catalogue, which may finish in either order. Their handlers store the answer and end in
 * _showChannels(), which decides afresh from the selected category, the search text and what has
 * arrived whether to show saved channels, catalogue rows, loading or an error. Selecting,
 * searching and relevant library changes lead to the same method. Answers are first checked
 * against the session's current client, so those of a replaced client are dropped.
 */
#include "controllers/live/live_screen_controller.h"

#include "controllers/browse/library_link.h"
#include "controllers/browse/xtream_result.h"
#include "l10n/translator.h"
#include "models/play_item.h"
#include "services/accounts/account_session.h"
#include "services/accounts/personal_library.h"
#include "services/async.h"
#include "services/settings/settings.h"
#include "services/xtream/xtream_api.h"
#include "services/xtream/xtream_exception.h"

#include <QQmlEngine>

namespace {

const QString kLive = QStringLiteral("live");

} // namespace

LiveScreenController::LiveScreenController(QObject* parent) : QObject(parent), _categories(kLive) {
    // The proxy takes its role names from its source; it has one from the start, so the view
    // knows them before anything arrives.
    _channels.show(&_catalogueChannels);
    _catalogueChannels.select(QStringList(), QString());
}

LiveScreenController::~LiveScreenController() {
    // The proxy lets go of its source before the source goes.
    _channels.setSourceModel(nullptr);
}

void LiveScreenController::setSession(AccountSession* session) {
    if (session == _session)
        return;
    // Relinking needs both the old and the new session, so it must run before _session is
    // overwritten. The library it returns goes to both models below, which keeps them on the same
    // one as this controller.
    PersonalLibrary* library =
        relinkLibrary(this, _session.data(), session, &LiveScreenController::_libraryChanged);
    if (_session)
        disconnect(_session, &AccountSession::clientChanged, this, nullptr);
    _session = session;
    if (_session)
        connect(_session, &AccountSession::clientChanged, this,
                &LiveScreenController::_clientChanged);
    _categories.setLibrary(library);
    _channels.setLibrary(library);
    emit sessionChanged();
    _rebuildCategories();
}

void LiveScreenController::setServices(Settings* settings, Translator* translator) {
    // Dropping the old connection first also keeps a second call with the same translator from
    // connecting twice and rebuilding twice per language change.
    if (_translator)
        disconnect(_translator, nullptr, this, nullptr);
    _settings = settings;
    _translator = translator;
    if (_translator)
        connect(_translator, &Translator::langChanged, this,
                &LiveScreenController::_rebuildCategories);
    _rebuildCategories();
    emit servicesChanged();
}

void LiveScreenController::componentComplete() {
    start();
}

// Runs once, however often it is called. The loads come first because they set or clear the error
// texts from which _showChannels() then picks the loading or error state.
void LiveScreenController::start() {
    if (_started)
        return;
    _started = true;
    _loadCategories();
    _loadCatalogue();
    _showChannels();
}

// Compares client identity, not account data. The handlers hold their own reference to the client
// they asked, so a new client cannot turn up at the same address and pass for the old one.
bool LiveScreenController::_isCurrent(const std::shared_ptr<XtreamApi>& api) const {
    return _session && _session->api() == api;
}

// Null until the catalogue has arrived, and again after a failed load of it.
const CatalogueIndex* LiveScreenController::_index() const {
    return _catalogue ? _catalogue->index.get() : nullptr;
}

// ---- loads ------------------------------------------------------------------------------------

void LiveScreenController::_loadCategories() {
    const auto api = _session ? _session->api() : nullptr;
    // The old error goes before the new request, so a retry reads as loading instead of as the
    // previous failure.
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
        // On failure the error text is written through the pointer, and loaded() below tells
        // whether a list is there.
        _categories.setServer(xtreamResult(future, &_categoriesError));
        if (!_categories.loaded()) {
            emit categoriesStateChanged();
            _showChannels();
            return;
        }
        _categories.updateVisible(_index());
        // The first category is chosen only when none is selected yet, so a retry or a new client
        // keeps the viewer's choice.
        if (_selectedId.isEmpty()) {
            _selectedId = _categories.firstId();
            emit selectedIdChanged();
        }
        emit categoriesStateChanged();
        _rebuildCategories();
        _showChannels();
    });
}

// Only clears or sets the error and asks; before the answer it does not touch the shown state, so
// callers follow it with _showChannels().
void LiveScreenController::_loadCatalogue() {
    const auto api = _session ? _session->api() : nullptr;
    _catalogueError.clear();
    if (!api) {
        _catalogueError = XtreamException::connectionError;
        return;
    }
    whenFinished(this, api->liveCatalogue(), [this, api](QFuture<LiveCatalogue> future) {
        if (!_isCurrent(api))
            return;
        // The result is assigned either way, so a failed reload also drops the catalogue held
        // before and the screen shows the error instead of old channels.
        _catalogue = xtreamResult(future, &_catalogueError);
        if (!_catalogue) {
            _showChannels();
            return;
        }
        _catalogueChannels.setCatalogue(*_catalogue);
        _categories.countFrom(*_catalogue->index);
        _rebuildCategories();
        _showChannels();
    });
}

// The old client's answers are never applied: everything is asked again of the new one.
void LiveScreenController::_clientChanged() {
    // Before start() nothing has been asked, and start() takes whichever client is current by
    // then.
    if (!_started)
        return;
    _loadCategories();
    _loadCatalogue();
    _showChannels();
}

// Asks again only for what failed: a list that arrived is kept. The cleared error makes the final
// _showChannels() switch from the error to loading where the channels depend on that request.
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

QList<SavedItem> LiveScreenController::_savedOf(const QString& id) const {
    if (!_session)
        return {};
    const PersonalLibrary* library = _session->library();
    // Any id other than kFavorites yields the recents, so callers must pass one of the two saved
    // categories.
    return id == kFavorites ? library->favoritesOf(kLive) : library->recentOf(kLive);
}

// The sizes of the two saved lists are read anew on each call, so it has to run after library
// changes as well as after loads and language changes.
void LiveScreenController::_rebuildCategories() {
    _categories.rebuild({{kRecent, QStringLiteral("recent"), QStringLiteral("history"),
                          int(_savedOf(kRecent).size())},
                         {kFavorites, QStringLiteral("favorites"), QStringLiteral("star"),
                          int(_savedOf(kFavorites).size())}},
                        _translator);
}

void LiveScreenController::moveCategory(const QString& id, int delta) {
    _categories.move(id, delta);
}

void LiveScreenController::resetOrder() {
    _categories.resetOrder();
}

// Favourites, recents, hidden categories and the order all live in the library.
void LiveScreenController::_libraryChanged() {
    const bool visibleChanged = _categories.updateVisible(_index());
    _rebuildCategories();
    emit categoriesStateChanged();
    // The snapshot taken when the saved list was shown tells whether this change concerns it.
    // Starring a channel while the recents are shown leaves them equal, so the list is not reset
    // under the viewer; removing a recent makes them differ. Hidden categories matter only to a
    // search or "All".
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

// Surrounding spaces do not count, so "news" and "news " are one query. _selectedId stays as it
// is, and clearing the text brings the selected category back.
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

// A search takes precedence over the selected category, even over favourites and recents, and runs
// over the visible catalogue categories. Saved channels come from the library alone, so they show
// without waiting for either request.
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
    // Without this reset _libraryChanged() would go on comparing a saved list that is no longer
    // shown.
    _savedShown.reset();
    _channels.show(&_catalogueChannels);
    // "All" and a search keep only the visible categories, so they wait for those as well.
    const bool overVisible = searching || _selectedId == kAll;
    // With "All" selected, the catalogue in and the categories failed, overVisible is true and
    // ready is false, so the categories' error is shown. A plain category in the same state is
    // ready and shows its channels.
    const bool ready = _catalogue && (!overVisible || _categories.loaded());
    if (!ready || (_selectedId.isEmpty() && !searching)) {
        _catalogueChannels.select(QStringList(), QString());
        const QString error = !_catalogueError.isEmpty()                   ? _catalogueError
                              : overVisible && !_categoriesError.isEmpty() ? _categoriesError
                                                                           : QString();
        // Not ready and no error means an answer is still awaited, so loading is the opposite of
        // having an error text.
        _setChannelsState(error.isEmpty(), error);
        return;
    }
    // An empty filter has to be set too, or the text of the last search would keep narrowing the
    // category.
    _catalogueChannels.setFilter(searching ? _query : QString());
    if (overVisible)
        _catalogueChannels.select(_categories.visibleIds(), QString());
    else
        _catalogueChannels.select(_selectedId, QString());
    _setChannelsState(false, {});
}

void LiveScreenController::toggleFavorite(int row) {
    const auto channel = _channels.channelAt(row);
    if (channel && _session)
        _session->library()->toggleFavorite(SavedItem::live(*channel));
}

// Does nothing unless the recents are shown, since a row of another list does not stand for a
// recent entry.
void LiveScreenController::removeFromRecent(int row) {
    const auto channel = _channels.channelAt(row);
    if (channel && _session && recentShown())
        _session->library()->removeRecent(QStringLiteral("live"), channel->id);
}

QVariantMap LiveScreenController::channelAt(int row) const {
    const auto channel = _channels.channelAt(row);
    if (!channel)
        return {};
    return {{QStringLiteral("id"), channel->id},
            {QStringLiteral("name"), channel->name},
            {QStringLiteral("logo"), channel->icon}};
}

// The row is only checked against the range; the result is the whole shown list, so the player can
// zap through it. Row 3 of 50 channels still gives 50 items. Without a client there are no
// addresses to build, and the list is empty.
QVariantList LiveScreenController::playItems(int row) const {
    const auto api = _session ? _session->api() : nullptr;
    if (!api || row < 0 || row >= _channels.count())
        return {};
    const QString format = _settings ? _settings->liveFormat() : QStringLiteral("ts");
    QVariantList items;
    items.reserve(_channels.count());
    for (int i = 0; i < _channels.count(); ++i) {
        const auto channel = _channels.channelAt(i);
        if (!channel)
            continue;
        // Numbers follow the shown list from 1, so row 0 carries 1. A skipped row leaves a gap in
        // the numbers instead of shifting the later ones.
        items << PlayItem::channel(*channel, api->liveUrl(channel->id, format), i + 1).toVariant();
    }
    return items;
}
