#include "services/parental/locked_categories.h"

#include "services/accounts/account_session.h"
#include "services/async.h"
#include "services/catalogue/catalogue_provider.h"
#include "services/catalogue/snapshot_catalogues.h"
#include "services/parental/parental_lock.h"

#include <algorithm>

namespace {

const QStringList& sections() {
    static const QStringList all{QStringLiteral("live"), QStringLiteral("movie"),
                                 QStringLiteral("series")};
    return all;
}

} // namespace

LockedCategories::LockedCategories(ParentalLock* lock, AccountSession* session, QObject* parent)
    : QObject(parent), _lock(lock), _session(session) {
    if (_lock) {
        connect(_lock, &ParentalLock::unlockedChanged, this, &LockedCategories::changed);
        connect(_lock, &ParentalLock::pinSetChanged, this, &LockedCategories::changed);
        connect(_lock, &ParentalLock::pinSetChanged, this, &LockedCategories::_follow);
        connect(_lock, &ParentalLock::lockedCategoriesChanged, this, &LockedCategories::_rework);
    }
    if (_session) {
        // The current account is known before its client's change is told: its lists are
        // asked for from then, not after the first screen.
        connect(_session, &AccountSession::currentChanged, this, &LockedCategories::_follow);
        connect(_session, &AccountSession::clientChanged, this, &LockedCategories::_follow);
        connect(_session, &AccountSession::reloading, this, &LockedCategories::reload);
    }
    _follow();
}

bool LockedCategories::inForce() const {
    return _lock && _lock->pinSet() && !_lock->unlocked();
}

bool LockedCategories::knows(const QString& section) const {
    return !inForce() || (!_stale() && _open.contains(section));
}

bool LockedCategories::ready() const {
    return std::all_of(sections().cbegin(), sections().cend(),
                       [this](const QString& section) { return knows(section); });
}

QSet<QString> LockedCategories::leftOut(const QString& section) const {
    return inForce() && !_stale() ? _locked.value(section) : QSet<QString>();
}

bool LockedCategories::leavesOut(const QString& section, const QString& categoryId) const {
    return inForce() && (_stale() || !_open.value(section).contains(categoryId));
}

QSet<QString> LockedCategories::leftOutAmong(const QString& section,
                                             const QStringList& categoryIds) const {
    QSet<QString> out;
    if (inForce())
        for (const QString& id : categoryIds)
            if (leavesOut(section, id))
                out.insert(id);
    return out;
}

bool LockedCategories::leavesOut(const SavedItem& item) const {
    return leavesOut(item.kind,
                     item.data.value(QLatin1String("categoryId")).toVariant().toString());
}

QList<PlayItem> LockedCategories::zappable(const QList<PlayItem>& items, int* index) const {
    if (!inForce())
        return items;
    QList<PlayItem> kept;
    int start = 0;
    for (int i = 0; i < int(items.size()); ++i) {
        const PlayItem& item = items.at(i);
        if (i == *index)
            start = int(kept.size());
        else if (item.saved && leavesOut(*item.saved))
            continue;
        kept << item;
    }
    *index = start;
    return kept;
}

std::shared_ptr<CatalogueProvider> LockedCategories::_wanted() const {
    // Without a PIN nothing is locked, so nothing is asked of the server.
    return _session && _lock && _lock->pinSet() ? _session->catalogues() : nullptr;
}

// Another account's library is current before its client's change is told: the lists read
// for the one before say nothing of it.
bool LockedCategories::_stale() const {
    return _wanted() != _asked.lock();
}

void LockedCategories::_follow() {
    if (_stale())
        reload();
    else
        _rework();
}

void LockedCategories::reload() {
    ++_request;
    const auto api = _wanted();
    _asked = api;
    _categories.clear();
    _watchSnapshots();
    _rework();
    if (!api)
        return;
    for (const QString& section : sections())
        _ask(section);
}

// A refreshed catalogue may bring categories the lock has not seen: that section is asked
// again, and its new categories stay out until the answer names them.
void LockedCategories::_watchSnapshots() {
    SnapshotCatalogues* snapshots = _session ? _session->snapshots().get() : nullptr;
    if (snapshots == _snapshots)
        return;
    if (_snapshots)
        disconnect(_snapshots, nullptr, this, nullptr);
    _snapshots = snapshots;
    if (!_snapshots)
        return;
    connect(_snapshots, &SnapshotCatalogues::replaced, this, [this](CatalogueSection replaced) {
        static const CatalogueSection order[] = {CatalogueSection::Live, CatalogueSection::Movies,
                                                 CatalogueSection::Series};
        for (int k = 0; k < int(sections().size()); ++k)
            if (order[k] == replaced && _asked.lock())
                _ask(sections().at(k));
    });
}

void LockedCategories::_ask(const QString& section) {
    const auto api = _asked.lock();
    if (!api)
        return;
    const int request = _request;
    const int serial = ++_sectionRequests[section];
    const QFuture<QList<Category>> list = section == QLatin1String("live") ? api->liveCategories()
                                          : section == QLatin1String("movie")
                                              ? api->vodCategories()
                                              : api->seriesCategories();
    whenFinished(this, list, [this, request, serial, section](QFuture<QList<Category>> done) {
        if (request != _request || serial != _sectionRequests.value(section))
            return; // another client or a newer question took over
        try {
            if (done.resultCount() > 0)
                _categories.insert(section, done.result());
        } catch (...) {
            // The section stays as it was: unknown until a later answer, its titles left out.
            return;
        }
        _rework();
    });
}

void LockedCategories::_rework() {
    QHash<QString, QSet<QString>> locked;
    QHash<QString, QSet<QString>> open;
    const QString account = _session ? _session->currentId() : QString();
    if (_lock && !account.isEmpty())
        for (auto it = _categories.cbegin(); it != _categories.cend(); ++it) {
            const QSet<QString> closed = _lock->lockedIds(account, it.key(), it.value());
            QSet<QString>& kept = open[it.key()];
            for (const Category& category : it.value())
                if (!closed.contains(category.id))
                    kept.insert(category.id);
            locked.insert(it.key(), closed);
        }
    if (locked == _locked && open == _open)
        return;
    _locked = locked;
    _open = open;
    emit changed();
}
