#include "services/parental/locked_categories.h"

#include "services/accounts/account_session.h"
#include "services/async.h"
#include "services/catalogue/catalogue_provider.h"
#include "services/parental/parental_lock.h"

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
        connect(_lock, &ParentalLock::pinSetChanged, this, &LockedCategories::reload);
        connect(_lock, &ParentalLock::lockedCategoriesChanged, this, &LockedCategories::_rework);
    }
    if (_session) {
        connect(_session, &AccountSession::clientChanged, this, &LockedCategories::reload);
        connect(_session, &AccountSession::currentChanged, this, &LockedCategories::_rework);
    }
}

bool LockedCategories::inForce() const {
    return _lock && _lock->pinSet() && !_lock->unlocked();
}

QSet<QString> LockedCategories::leftOut(const QString& section) const {
    return inForce() ? _locked.value(section) : QSet<QString>();
}

bool LockedCategories::leavesOut(const QString& section, const QString& categoryId) const {
    return inForce() && _locked.value(section).contains(categoryId);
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

void LockedCategories::reload() {
    const int request = ++_request;
    _categories.clear();
    _rework();
    // Without a PIN nothing is locked, so nothing is asked of the server.
    const auto api = _session && _lock && _lock->pinSet() ? _session->catalogues() : nullptr;
    if (!api)
        return;
    const QFuture<QList<Category>> lists[] = {api->liveCategories(), api->vodCategories(),
                                              api->seriesCategories()};
    for (int k = 0; k < int(sections().size()); ++k) {
        const QString section = sections().at(k);
        whenFinished(this, lists[k], [this, request, section](QFuture<QList<Category>> done) {
            if (request != _request)
                return; // another client took over
            try {
                if (done.resultCount() > 0)
                    _categories.insert(section, done.result());
            } catch (...) {
                return; // a failed list locks nothing it cannot name
            }
            _rework();
        });
    }
}

void LockedCategories::_rework() {
    QHash<QString, QSet<QString>> locked;
    const QString account = _session ? _session->currentId() : QString();
    if (_lock && !account.isEmpty())
        for (const QString& section : sections())
            locked.insert(section, _lock->lockedIds(account, section, _categories.value(section)));
    if (locked == _locked)
        return;
    _locked = locked;
    emit changed();
}
