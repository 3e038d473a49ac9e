/*
 * Loads one section's categories from the current client, keeps the full list in _cats, and
 * derives from it the filtered rows and their hidden marks. A new section, a new client or the end
 * of QML construction leads to load(), while a search only filters again what is already there.
 * toggle(), showAll() and hideAll() each hand the library a complete new hidden set instead of
 * touching the rows; the rows are redrawn by _rebuild(), which setAppState() links to the library.
 */
#include "controllers/settings/hidden_categories_controller.h"

#include "controllers/browse/library_link.h"
#include "services/accounts/app_state.h"
#include "services/accounts/personal_library.h"
#include "services/async.h"
#include "services/xtream/xtream_api.h"
#include "services/xtream/xtream_exception.h"

HiddenCategoriesController::HiddenCategoriesController(QObject* parent) : QObject(parent) {}

void HiddenCategoriesController::setAppState(AppState* appState) {
    if (appState == _appState)
        return;
    // A choice made here or anywhere else shows at once.
    relinkLibrary(this, _appState.data(), appState, &HiddenCategoriesController::_rebuild);
    // The connection below uses a lambda, which cannot be named here, so the null slot drops every
    // clientChanged connection to this object. Otherwise the old app state could still start
    // loads.
    if (_appState)
        disconnect(_appState, &AppState::clientChanged, this, nullptr);
    _appState = appState;
    if (_appState)
        connect(_appState, &AppState::clientChanged, this, [this] {
            if (_complete)
                load(); // the old client's answer is never applied
        });
    emit appStateChanged();
    if (_complete)
        load();
}

void HiddenCategoriesController::componentComplete() {
    // From here on the setters load by themselves. Until then QML may still be assigning appState
    // and section, and this one load covers both.
    _complete = true;
    load();
}

void HiddenCategoriesController::setSection(const QString& section) {
    if (section == _section)
        return;
    _section = section;
    emit sectionChanged();
    if (_complete)
        load();
}

void HiddenCategoriesController::search(const QString& text) {
    const QString query = text.trimmed();
    if (query == _query)
        return;
    _query = query;
    emit queryChanged();
    _rebuild();
}

void HiddenCategoriesController::load() {
    // Counted up even when there is no client to ask, so an answer still under way from an earlier
    // load no longer matches and is dropped.
    const int request = ++_request;
    _cats.reset();
    _error.clear();
    const auto api = _appState ? _appState->api() : nullptr;
    _loading = api != nullptr;
    if (!api)
        _error = XtreamException::connectionError;
    // _cats is empty at this point, so this clears the rows and counts; the previous section's
    // categories do not stay visible during the load.
    _rebuild();
    emit stateChanged();
    if (!api)
        return;
    const QFuture<QList<Category>> future = _section == "movie"    ? api->vodCategories()
                                            : _section == "series" ? api->seriesCategories()
                                                                   : api->liveCategories();
    whenFinished(this, future, [this, request, api](QFuture<QList<Category>> done) {
        // A later section or another account took over.
        if (request != _request || !_appState || _appState->api() != api)
            return;
        _loading = false;
        try {
            done.waitForFinished(); // rethrows a stored failure
            // A future can finish without a result, for instance when it was cancelled, and
            // result() must not be called then.
            if (done.resultCount() > 0)
                _cats = done.result();
            else
                _error = XtreamException::connectionError;
        } catch (const XtreamException& e) {
            _error = e.code();
        } catch (...) {
            _error = XtreamException::connectionError;
        }
        _rebuild();
        emit stateChanged();
    });
}

QSet<QString> HiddenCategoriesController::_hiddenIds() const {
    QSet<QString> ids;
    if (!_cats || !_appState)
        return ids;
    for (const Category& c : *_cats)
        if (_appState->library()->isHidden(_section, c))
            ids.insert(c.id);
    return ids;
}

void HiddenCategoriesController::_rebuild() {
    QList<Category> shown;
    if (_cats) {
        const QString needle = _query.toLower();
        for (const Category& c : *_cats)
            if (needle.isEmpty() || c.name.toLower().contains(needle))
                shown << c;
    }
    // The marks cover the whole section, not just the rows that match; the model looks up only the
    // ids it shows.
    _rows.show(shown, _hiddenIds());
    emit countsChanged();
}

void HiddenCategoriesController::_setHidden(const QSet<QString>& ids) {
    if (_cats && _appState)
        _appState->library()->setHidden(_section, *_cats, ids);
}

void HiddenCategoriesController::toggle(const QString& categoryId) {
    // Starts from the current set and flips one id, as remove() tells whether it was there. With 3
    // and 7 hidden, toggling 7 leaves 3, and toggling 5 gives 3, 5 and 7.
    QSet<QString> ids = _hiddenIds();
    if (!ids.remove(categoryId))
        ids.insert(categoryId);
    _setHidden(ids);
}

void HiddenCategoriesController::showAll() {
    _setHidden({});
}

// The whole section, also what the search leaves out.
void HiddenCategoriesController::hideAll() {
    QSet<QString> ids;
    if (_cats)
        for (const Category& c : *_cats)
            ids.insert(c.id);
    _setHidden(ids);
}
