/*
 * Fetches one section's categories from the session's current client and turns them into the rows
 * of the screen. A change of session, client or section goes through load(), which drops the old
 * list and starts a new request; a change of search text, library or lock only runs _rebuild()
 * over the list already held. The viewer's choices are written to the library or the lock and
 * leave the rows alone, which follow when those report a change.
 */
#include "controllers/settings/hidden_categories_controller.h"

#include "controllers/browse/library_link.h"
#include "services/accounts/account_session.h"
#include "services/accounts/personal_library.h"
#include "services/async.h"
#include "services/catalogue/catalogue_provider.h"
#include "services/parental/adult_category.h"
#include "services/parental/parental_lock.h"
#include "services/xtream/xtream_api.h"
#include "services/xtream/xtream_exception.h"

HiddenCategoriesController::HiddenCategoriesController(QObject* parent) : QObject(parent) {}

void HiddenCategoriesController::setSession(AccountSession* session) {
    if (session == _session)
        return;
    // A choice made here or anywhere else shows at once.
    relinkLibrary(this, _session.data(), session, &HiddenCategoriesController::_rebuild);
    // The connection made below is to a lambda, which can't be named here, so a null slot removes
    // every clientChanged connection to this object.
    if (_session)
        disconnect(_session, &AccountSession::clientChanged, this, nullptr);
    _session = session;
    if (_session)
        connect(_session, &AccountSession::clientChanged, this, [this] {
            if (_complete)
                load(); // the old client's answer is never applied
        });
    emit sessionChanged();
    if (_complete)
        load();
}

ParentalLock* HiddenCategoriesController::parental() const {
    return _parental;
}

void HiddenCategoriesController::setParental(ParentalLock* parental) {
    if (parental == _parental)
        return;
    if (_parental)
        disconnect(_parental, nullptr, this, nullptr);
    _parental = parental;
    if (_parental)
        connect(_parental, &ParentalLock::lockedCategoriesChanged, this,
                &HiddenCategoriesController::_rebuild);
    emit parentalChanged();
    // Needed for a null lock too: the rebuild then clears the marks left by the old one.
    _rebuild();
}

// Until this runs the setters only store their values, so the initial QML bindings lead to one
// request, not one for each property.
void HiddenCategoriesController::componentComplete() {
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

// Filters the list already loaded, without a new request. The query also stays in force when the
// section changes.
void HiddenCategoriesController::search(const QString& text) {
    const QString query = text.trimmed();
    if (query == _query)
        return;
    _query = query;
    emit queryChanged();
    _rebuild();
}

void HiddenCategoriesController::load() {
    // Makes the answer to any earlier request stale, even when there is no client to ask now.
    const int request = ++_request;
    _cats.reset();
    _error.clear();
    const auto api = _session ? _session->catalogues() : nullptr;
    _loading = api != nullptr;
    if (!api)
        _error = XtreamException::connectionError;
    _rebuild();
    emit stateChanged();
    if (!api)
        return;
    // Any section other than "movie" or "series" asks for the live categories.
    const QFuture<QList<Category>> future = _section == "movie"    ? api->vodCategories()
                                            : _section == "series" ? api->seriesCategories()
                                                                   : api->liveCategories();
    whenFinished(this, future, [this, request, api](QFuture<QList<Category>> done) {
        // A later section or another account took over.
        if (request != _request || !_session || _session->catalogues() != api)
            return;
        _loading = false;
        try {
            done.waitForFinished(); // rethrows a stored failure
            // A future can finish without a result, for example when cancelled, and that counts as
            // a connection error. A server without categories still gives one result, an empty
            // list, which sets _cats and makes empty() true.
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
    if (!_cats || !_session)
        return ids;
    for (const Category& c : *_cats)
        if (_session->library()->isHidden(_section, c))
            ids.insert(c.id);
    return ids;
}

void HiddenCategoriesController::_rebuild() {
    QList<Category> shown;
    if (_cats) {
        // Case is ignored on both sides: the query "SPO" finds "Sports".
        const QString needle = _query.toLower();
        for (const Category& c : *_cats)
            if (needle.isEmpty() || c.name.toLower().contains(needle))
                shown << c;
    }
    QSet<QString> byHand;
    QSet<QString> adult;
    if (_parental && _session) {
        byHand = _parental->lockedByHand(_session->currentId(), _section);
        for (const Category& c : std::as_const(shown))
            if (c.adult || AdultCategory::matches(c))
                adult.insert(c.id);
    }
    _rows.show(shown, _hiddenIds(), byHand, adult);
    emit countsChanged();
}

// Takes the section's complete hidden set, not a change to it. Does nothing until a list has
// loaded.
void HiddenCategoriesController::_setHidden(const QSet<QString>& ids) {
    if (_cats && _session)
        _session->library()->setHidden(_section, *_cats, ids);
}

// Starts from the full set because _setHidden() replaces it: with A and B hidden, toggling B
// leaves A, and toggling C gives A, B and C.
void HiddenCategoriesController::toggle(const QString& categoryId) {
    QSet<QString> ids = _hiddenIds();
    if (!ids.remove(categoryId))
        ids.insert(categoryId);
    _setHidden(ids);
}

// Locks by hand are kept per account and section, so a current account is required. The rows are
// redrawn through lockedCategoriesChanged, not from here.
void HiddenCategoriesController::toggleLock(const QString& categoryId) {
    if (!_parental || !_session || !_session->hasCurrent())
        return;
    const QString account = _session->currentId();
    if (_parental->lockedByHand(account, _section).contains(categoryId))
        _parental->unlockByHand(account, _section, categoryId);
    else
        _parental->lockByHand(account, _section, categoryId);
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
