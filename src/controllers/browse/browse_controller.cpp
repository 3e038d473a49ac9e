/*
 * Drives one browse screen: loads a section's categories and its whole listing separately, and
 * shows a category, the saved rows or a search. The two answers may come in either order, so each
 * handler stores its part and calls _showItems(), which works out from the current state what the
 * view gets. Changes of selection, query and lock end there too, as do library changes that touch
 * the shown list. The section has to be set before start(), which begins the loads. A new client
 * starts them afresh; a replaced snapshot also repeats them, but keeps the viewer's place through
 * _replaceLists() and _keepFocus().
 */
#include "controllers/browse/browse_controller.h"

#include "controllers/browse/copy_age_note.h"
#include "controllers/browse/library_link.h"
#include "controllers/browse/xtream_result.h"
#include "l10n/translator.h"
#include "models/play_item.h"
#include "services/accounts/account_session.h"
#include "services/accounts/personal_library.h"
#include "services/async.h"
#include "services/catalogue/snapshot_catalogues.h"
#include "services/parental/locked_categories.h"
#include "services/settings/settings.h"
#include "services/xtream/xtream_api.h"
#include "services/xtream/xtream_exception.h"

// _section points to a section from the start, so the other methods use it without a null check.
// It is declared before _categories, whose initialiser reads its key.
BrowseController::BrowseController(QObject* parent)
    : QObject(parent), _section(&BrowseSection::of(QString())), _categories(_section->key) {
    // The proxy takes its role names from its source; it has one from the start, so the view
    // knows them before anything arrives.
    _items.setSection(_section->key);
    _items.show(&_listed);
    _listed.select(QStringList(), QString());
    // The note counts minutes.
    _copyNoteTimer.setInterval(60'000);
    connect(&_copyNoteTimer, &QTimer::timeout, this, &BrowseController::_updateCopyNote);
}

namespace {

// Any key other than "live" and "series" is taken as movies.
CatalogueSection snapshotSectionOf(const QString& key) {
    if (key == QLatin1String("live"))
        return CatalogueSection::Live;
    if (key == QLatin1String("series"))
        return CatalogueSection::Series;
    return CatalogueSection::Movies;
}

} // namespace

BrowseController::~BrowseController() {
    // The proxy lets go of its source before the source goes.
    _items.setSourceModel(nullptr);
}

// ---- the way in -------------------------------------------------------------------------------

std::shared_ptr<CatalogueProvider> BrowseController::_api() const {
    return _session ? _session->catalogues() : nullptr;
}

PersonalLibrary* BrowseController::_library() const {
    return _session ? _session->library() : nullptr;
}

AccountSession* BrowseController::session() const {
    return _session;
}

Settings* BrowseController::settings() const {
    return _settings;
}

Translator* BrowseController::translator() const {
    return _translator;
}

void BrowseController::setSession(AccountSession* session) {
    if (session == _session)
        return;
    PersonalLibrary* library =
        relinkLibrary(this, _session.data(), session, &BrowseController::_libraryChanged);
    if (_session)
        disconnect(_session, &AccountSession::clientChanged, this, nullptr);
    _session = session;
    if (_session)
        connect(_session, &AccountSession::clientChanged, this, &BrowseController::_clientChanged);
    // The category column, both item models and the proxy each hold the library, so all four are
    // given the new one before sessionChanged goes out.
    _categories.setLibrary(library);
    _listed.setLibrary(library);
    _saved.setLibrary(library);
    _items.setLibrary(library);
    emit sessionChanged();
    _rebuildCategories();
}

void BrowseController::setSettings(Settings* settings) {
    if (settings == _settings)
        return;
    _settings = settings;
    emit servicesChanged();
}

void BrowseController::setTranslator(Translator* translator) {
    if (translator == _translator)
        return;
    // Drops both langChanged connections at once; left in place, the old translator would go on
    // triggering rebuilds.
    if (_translator)
        disconnect(_translator, nullptr, this, nullptr);
    _translator = translator;
    if (_translator) {
        // The row labels and the copy note are finished texts made here, so a new language has to
        // make them again.
        connect(_translator, &Translator::langChanged, this, &BrowseController::_rebuildCategories);
        connect(_translator, &Translator::langChanged, this, &BrowseController::_updateCopyNote);
    }
    emit servicesChanged();
    _rebuildCategories();
    _updateCopyNote();
}

LockedCategories* BrowseController::locked() const {
    return _locked;
}

void BrowseController::setLocked(LockedCategories* locked) {
    if (!followLocks(this, _locked, locked, &BrowseController::_lockChanged))
        return;
    emit servicesChanged();
    _lockChanged();
}

// Empty without a lock object. The first selection, the marks on the rows and the refusal in
// selectCategory() all use this set, so they agree.
QSet<QString> BrowseController::_leftOut() const {
    return _locked ? _locked->leftOut(_section->key) : QSet<QString>();
}

void BrowseController::setSection(const QString& section) {
    const BrowseSection* value = &BrowseSection::of(section);
    // Sections are compared by address and the pointer is kept, so of() has to hand out lasting
    // objects. Once started the section is fixed, because the loads and the snapshot handlers are
    // tied to it.
    if (value == _section || _started)
        return;
    _section = value;
    _categories.setSection(_section->key);
    _items.setSection(_section->key);
    emit sectionChanged();
    _rebuildCategories();
}

void BrowseController::start() {
    if (_started)
        return;
    _started = true;
    // Watched before the loads, so that a copy state they change is noticed. _showItems() comes
    // last and puts the item area into loading, or shows the connection error when there is no
    // client.
    _watchSnapshots();
    _loadCategories();
    _loadListing();
    _showItems();
}

// ---- lists kept from an earlier run ------------------------------------------------------------

void BrowseController::_watchSnapshots() {
    SnapshotCatalogues* snapshots = _session ? _session->snapshots().get() : nullptr;
    // The same source keeps its connections; connecting again would run each handler twice.
    if (snapshots == _snapshots)
        return;
    if (_snapshots)
        disconnect(_snapshots, nullptr, this, nullptr);
    _snapshots = snapshots;
    if (_snapshots) {
        // Both callers get here only once started, when the section can no longer change, so the
        // handlers may hold it by value.
        const CatalogueSection mine = snapshotSectionOf(_section->key);
        connect(_snapshots, &SnapshotCatalogues::copyStateChanged, this,
                [this, mine](CatalogueSection section) {
                    if (section == mine)
                        _updateCopyNote();
                });
        connect(_snapshots, &SnapshotCatalogues::replaced, this,
                [this, mine](CatalogueSection section) {
                    if (section == mine)
                        _replaceLists();
                });
    }
    _updateCopyNote();
}

// There is a note only for a copy with a valid save time that is being refreshed or has failed.
// Its text ages, so the timer runs just as long as there is a note.
void BrowseController::_updateCopyNote() {
    const auto state =
        _snapshots ? _snapshots->copyState(snapshotSectionOf(_section->key)) : std::nullopt;
    QString note;
    if (state && state->savedAt.isValid() && (state->refreshing || state->failed))
        note = copyAgeNote(_translator ? _translator->lang() : QStringLiteral("ar"), state->savedAt,
                           QDateTime::currentDateTimeUtc());
    // A running timer is left alone: starting it again at each state change would keep pushing the
    // next update back.
    if (note.isEmpty())
        _copyNoteTimer.stop();
    else if (!_copyNoteTimer.isActive())
        _copyNoteTimer.start();
    if (note == _copyNote)
        return;
    _copyNote = note;
    emit copyNoteChanged();
}

void BrowseController::noteFocus(int row) {
    // A replacement under way resets the view: its rows say nothing of the viewer's item.
    if (_restoreFocus || row < 0 || row >= _items.count())
        return;
    // Both are kept because _keepFocus() looks for the id first and falls back on the row when the
    // item is gone.
    _focusedRow = row;
    _focusedId = _items.index(row, 0).data(CatalogueModel::ItemIdRole).toString();
}

// The server's lists differ from those kept: asked again (the client has them now), shown in
// place of the old ones with the selection and the viewer's item kept.
void BrowseController::_replaceLists() {
    if (!_started)
        return;
    // Set before the loads: _restoreFocus stops noteFocus() from overwriting the noted item, and
    // the two flags make _keepFocus() wait for both answers. itemsReplacing goes out while the old
    // rows are still shown.
    _restoreFocus = true;
    _replacingCategories = true;
    _replacingListing = true;
    emit itemsReplacing();
    _loadCategories();
    _loadListing();
}

// Called after each answer, but goes on only when both are in. If the categories come first,
// _replacingListing is still set and this returns; the listing's answer then finishes the
// replacement.
void BrowseController::_keepFocus() {
    if (!_restoreFocus || _replacingCategories || _replacingListing)
        return;
    _restoreFocus = false;
    // A selected category the server no longer has gives way to the first one.
    const QString selected = _selectedId;
    // "All", the recents and the favourites are not server categories, so visibleIds() cannot
    // vouch for them and they are checked by id.
    const bool known = selected == kAll || selected == _section->recents.id ||
                       selected == _section->favorites.id ||
                       _categories.visibleIds().contains(selected);
    if (!known) {
        _selectedId = _categories.firstId(_leftOut());
        emit selectedIdChanged();
        _showItems();
    }
    const CatalogueModel* shown = _items.shown();
    // If the item noted at row 7 is gone and 5 rows are left, the view goes to row 4. With nothing
    // noted (-1) it goes to row 0, and with an empty list the row stays -1.
    int row = shown && !_focusedId.isEmpty() ? shown->rowOf(_focusedId) : -1;
    if (row < 0 && _items.count() > 0)
        row = qBound(0, _focusedRow, _items.count() - 1);
    // Works again because _restoreFocus was cleared above. It notes the id of the item now at that
    // row, which may be another one than before.
    if (row >= 0)
        noteFocus(row);
    emit itemsReplaced(row);
}

// Null until a listing is there; updateVisible() then leaves the counts to countFrom().
const CatalogueIndex* BrowseController::_index() const {
    return _listing ? &_listing->index() : nullptr;
}

// ---- loads ------------------------------------------------------------------------------------

void BrowseController::_loadCategories() {
    const auto api = _api();
    _categoriesError.clear();
    if (!api) {
        _categoriesError = XtreamException::connectionError;
        emit categoriesStateChanged();
        return;
    }
    // With the error cleared this reads as loading if no list is held. A list already held stays
    // until the answer replaces it.
    emit categoriesStateChanged();
    // The handler holds the provider it asked, so a later provider cannot have the same address,
    // and the comparison reliably tells a late answer.
    whenFinished(this, _section->categories(*api), [this, api](QFuture<QList<Category>> future) {
        if (_api() != api)
            return; // another account is current now
        _replacingCategories = false;
        _categories.setServer(xtreamResult(future, &_categoriesError));
        // Without a list the selection stays as it was. A category already selected needs only the
        // listing and can go on showing, while "all" and a search cannot.
        if (!_categories.loaded()) {
            emit categoriesStateChanged();
            _showItems();
            _keepFocus();
            return;
        }
        // Comes first because firstId() and the rows read the visible list made here.
        _categories.updateVisible(_index());
        // Only an empty selection is filled in; a reload keeps the viewer's own.
        if (_selectedId.isEmpty()) {
            _selectedId = _categories.firstId(_leftOut());
            emit selectedIdChanged();
        }
        emit categoriesStateChanged();
        _rebuildCategories();
        _showItems();
        _keepFocus();
    });
}

void BrowseController::_loadListing() {
    const auto api = _api();
    _listingError.clear();
    if (!api) {
        _listingError = XtreamException::connectionError;
        return;
    }
    whenFinished(this, _section->listing(*api), [this, api](QFuture<BrowseListing> future) {
        if (_api() != api)
            return;
        _replacingListing = false;
        // A failed load also drops the listing held before. _listed keeps its old source then, but
        // _showItems() empties its selection as long as _listing is null.
        _listing = xtreamResult(future, &_listingError).value_or(nullptr);
        if (_listing) {
            _listed.setSource(_listing);
            _categories.countFrom(_listing->index());
        }
        _rebuildCategories();
        _showItems();
        _keepFocus();
    });
}

// The old client's answers are never applied: everything is asked again of the new one.
void BrowseController::_clientChanged() {
    if (!_started)
        return;
    // Calls off a replacement begun under the old client. Otherwise the new client's answers would
    // complete it and send the view to a row noted in the old lists.
    _restoreFocus = _replacingCategories = _replacingListing = false;
    _focusedId.clear();
    _focusedRow = -1;
    _watchSnapshots();
    _loadCategories();
    _loadListing();
    _showItems();
}

void BrowseController::retryCategories() {
    if (!_categoriesError.isEmpty())
        _loadCategories();
    // The counts come from the list.
    if (!_listingError.isEmpty())
        _loadListing();
    // The loads have cleared their errors, so this turns the error into loading without waiting
    // for an answer; without a client they have set the error again.
    _showItems();
}

void BrowseController::retryItems() {
    if (!_listingError.isEmpty())
        _loadListing();
    // "All" and a search also fail on the categories' error, even when the listing is there.
    if (!_categoriesError.isEmpty())
        _loadCategories();
    _showItems();
}

// ---- categories -------------------------------------------------------------------------------

QList<SavedItem> BrowseController::_savedOf(const QString& id) const {
    const PersonalLibrary* library = _library();
    if (!library)
        return {};
    // Any id but the favourites' is read as the recents', so callers must pass one of the two.
    // _libraryChanged() passes the selected id only while _savedShown is set, which guarantees
    // that.
    QList<SavedItem> saved = id == _section->favorites.id ? library->favoritesOf(_section->key)
                                                          : _section->recentsOf(*library);
    // Filtered here and not at display, so that the count on the pseudo-category agrees with the
    // rows it opens.
    if (_locked && _locked->inForce())
        saved.removeIf([this](const SavedItem& item) { return _locked->leavesOut(item); });
    return saved;
}

void BrowseController::_rebuildCategories() {
    const BrowseSection::Saved& recents = _section->recents;
    const BrowseSection::Saved& favorites = _section->favorites;
    _categories.rebuild(
        {{recents.id, recents.labelKey, recents.icon, int(_savedOf(recents.id).size())},
         {favorites.id, favorites.labelKey, favorites.icon, int(_savedOf(favorites.id).size())}},
        _translator, _leftOut());
}

void BrowseController::moveCategory(const QString& id, int delta) {
    _categories.move(id, delta);
}

void BrowseController::resetOrder() {
    _categories.resetOrder();
}

// Favourites, recents, positions, hidden categories and the order all live in the library.
void BrowseController::_libraryChanged() {
    // Runs before the rows are rebuilt, since they are made from the visible list it refreshes.
    const bool visibleChanged = _categories.updateVisible(_index());
    _rebuildCategories();
    emit categoriesStateChanged();
    // The items are shown again only if the saved rows on screen differ, or if the visible
    // categories changed under "all" or a search. A favourite added while a single category is
    // shown updates the counts alone.
    const bool savedChanged = _savedShown && *_savedShown != _savedOf(_selectedId);
    if (savedChanged || (visibleChanged && (!_query.isEmpty() || _selectedId == kAll)))
        _showItems();
}

// The lock closed or opened: the marks, the saved rows and the lists over many categories
// follow, and a category that is locked now is left for the first open one.
void BrowseController::_lockChanged() {
    _rebuildCategories();
    // Before the start only the marks matter, as no list has been asked for yet.
    if (!_started)
        return;
    const QSet<QString> leftOut = _leftOut();
    // If every visible category is locked, firstId() falls back to "all", which leaves their items
    // out.
    if (leftOut.contains(_selectedId)) {
        _selectedId = _categories.firstId(leftOut);
        emit selectedIdChanged();
    }
    _showItems();
}

// ---- items ------------------------------------------------------------------------------------

void BrowseController::selectCategory(const QString& id) {
    if (id.isEmpty() || id == _selectedId)
        return;
    // Refused before the selection changes, so giving up on the PIN needs no undoing. Nothing here
    // selects the category after unlocking: it has to be selected again.
    if (_leftOut().contains(id)) {
        emit pinNeeded(id);
        return;
    }
    _selectedId = id;
    emit selectedIdChanged();
    _showItems();
}

void BrowseController::search(const QString& text) {
    // Compared after trimming, so a space typed after "news" does not run the search again. The
    // selection is not touched, and an emptied search returns to it.
    const QString query = text.trimmed();
    if (query == _query)
        return;
    _query = query;
    emit queryChanged();
    _showItems();
}

void BrowseController::resort() {
    _showItems();
}

// Empty, meaning the list's own order, when the section does not sort or there are no settings.
QString BrowseController::_sortMode() const {
    return _section->sortable && _settings ? _settings->sortOf(_section->key) : QString();
}

// _showItems() runs after many kinds of change, often with the same outcome, so the signal goes
// out only when the state differs.
void BrowseController::_setItemsState(bool loading, const QString& error) {
    if (loading == _itemsLoading && error == _itemsError)
        return;
    _itemsLoading = loading;
    _itemsError = error;
    emit itemsStateChanged();
}

// Tries three cases in order: saved rows, which come from the library and wait for no load; then
// an empty list while something is missing; then the cached list. A search takes precedence over
// the selection.
void BrowseController::_showItems() {
    const bool searching = !_query.isEmpty();
    const bool recents = _selectedId == _section->recents.id;
    if (!searching && (recents || _selectedId == _section->favorites.id)) {
        const QList<SavedItem> saved = _savedOf(_selectedId);
        // Kept as shown, so _libraryChanged() can tell whether a change touches these rows.
        _savedShown = saved;
        _saved.setSource(_section->listingOf(saved));
        // The recents keep the library's order: newest first, whatever the sort mode.
        _saved.selectAll(recents ? QString() : _sortMode());
        _items.show(&_saved);
        _setItemsState(false, {});
        return;
    }
    // No saved rows are on screen from here on, so library changes must not be compared with them.
    _savedShown.reset();
    _items.show(&_listed);
    // "All" and a search keep only the visible categories, so they wait for those as well.
    const bool overVisible = searching || _selectedId == kAll;
    // With the lock in force nothing shows before it can tell what to leave out.
    const bool lockKnows =
        !_locked || (overVisible ? _locked->knows(_section->key)
                                 : !_locked->leavesOut(_section->key, _selectedId));
    // If the listing is here but the categories are not, a selected category can show while "all"
    // still waits. The lock has to know the whole section for lists over many categories; for a
    // single one it is enough that it does not leave that one out.
    const bool ready = _listing && (!overVisible || _categories.loaded()) && lockKnows;
    if (!ready || (_selectedId.isEmpty() && !searching)) {
        // Emptied so that no rows of the former list stay under the loading or error state.
        _listed.setFilter(QString());
        _listed.select(QStringList(), QString());
        // The listing's error goes first, since nothing from the cached list can show without it.
        // The categories' error counts only where the list depends on them, and no error means
        // still loading.
        const QString error = !_listingError.isEmpty()                     ? _listingError
                              : overVisible && !_categoriesError.isEmpty() ? _categoriesError
                                                                           : QString();
        _setItemsState(error.isEmpty(), error);
        return;
    }
    _listed.setFilter(searching ? _query : QString());
    if (overVisible) {
        QStringList ids = _categories.visibleIds();
        // Taken out here and not in visibleIds(), because the category column still shows locked
        // categories, marked as such.
        if (_locked && _locked->inForce())
            ids.removeIf([&](const QString& id) { return _locked->leavesOut(_section->key, id); });
        _listed.select(ids, _sortMode());
    } else {
        _listed.select(_selectedId, _sortMode());
    }
    _setItemsState(false, {});
}

// ---- rows -------------------------------------------------------------------------------------

QVariant BrowseController::entryAt(int row) const {
    const CatalogueModel* shown = _items.shown();
    return shown ? shown->entryAt(row) : QVariant();
}

void BrowseController::toggleFavorite(int row) {
    PersonalLibrary* library = _library();
    // Only the library is changed here; the counts and any saved rows on screen follow through
    // _libraryChanged().
    if (const auto item = savedItemOf(entryAt(row)); item && library)
        library->toggleFavorite(*item);
}

void BrowseController::removeFromRecents(int row) {
    PersonalLibrary* library = _library();
    if (!library || !recentsShown() || row < 0 || row >= _items.count())
        return;
    // The row is a place in the proxy, while the library removes by id, so the id is read from the
    // shown row first.
    const QString id = _items.index(row, 0).data(CatalogueModel::ItemIdRole).toString();
    if (!id.isEmpty())
        library->removeRecent(_section->key, id);
}

QVariantMap BrowseController::previewAt(int row) const {
    if (row < 0 || row >= _items.count())
        return {};
    const QModelIndex index = _items.index(row, 0);
    // A row without a channel is still previewed, with "archived" false.
    const auto channel = _items.channelAt(row);
    return {{QStringLiteral("id"), index.data(CatalogueModel::ItemIdRole)},
            {QStringLiteral("name"), index.data(CatalogueModel::TitleRole)},
            {QStringLiteral("logo"), index.data(CatalogueModel::ImageRole)},
            {QStringLiteral("archived"), channel && channel->archiveDays > 0}};
}

QVariantList BrowseController::playItems(int row) const {
    const auto api = _api();
    // The row is only checked, not used to cut the list: with 40 channels shown, rows 3 and 30
    // give the same result, in the order on screen.
    if (!api || !_section->streamUrl || row < 0 || row >= _items.count())
        return {};
    QList<LiveStream> channels;
    channels.reserve(_items.count());
    for (int i = 0; i < _items.count(); ++i)
        if (const auto channel = _items.channelAt(i))
            channels << *channel;
    return PlayItem::channelList(channels, [&](const LiveStream& channel) {
        return _section->streamUrl(*api, channel, _settings);
    });
}
