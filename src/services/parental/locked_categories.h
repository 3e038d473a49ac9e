#pragma once

#include "models/category.h"
#include "models/play_item.h"
#include "models/saved_item.h"
#include "services/parental/parental_lock.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>

class AccountSession;
class CatalogueProvider;
class SnapshotCatalogues;

// What the parental lock leaves out of the current account's lists right now, while a PIN is
// set and no correct PIN has opened the lock. Every screen filters by category id, never by
// the lock's rules row by row. The lock fails closed: until a section's categories have
// arrived nothing of it is shown, and once they have, a title shows only when its category is
// among them and not locked, so a title of a category the lock has not seen (new since the
// lists were read, or gone from the server) stays out too. With a PIN set the categories are
// asked for as soon as the account has a client, again when it changes, and again when the
// catalogue is refreshed; without one, never.
class LockedCategories : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool inForce READ inForce NOTIFY changed FINAL)
    Q_PROPERTY(bool ready READ ready NOTIFY changed FINAL)

public:
    LockedCategories(ParentalLock* lock, AccountSession* session, QObject* parent = nullptr);

    ParentalLock* lock() const { return _lock; }
    // A PIN is set and the lock is not open.
    bool inForce() const;
    // The lock knows the section's categories, or is not in force: nothing waits on it.
    bool knows(const QString& section) const;
    bool ready() const;
    // The ids of the section's locked categories, to mark them; none while the lock is not in
    // force. Filters use leavesOut(), which also leaves out what the lock does not know yet.
    QSet<QString> leftOut(const QString& section) const;
    bool leavesOut(const QString& section, const QString& categoryId) const;
    // Those of `categoryIds` whose titles are left out.
    QSet<QString> leftOutAmong(const QString& section, const QStringList& categoryIds) const;
    // A saved item's section is its kind.
    bool leavesOut(const SavedItem& item) const;
    // The items a player may zap to: those not left out, and always the one it starts on,
    // which the viewer chose. `index` follows its item.
    QList<PlayItem> zappable(const QList<PlayItem>& items, int* index) const;

    // Asks for the current account's categories again.
    Q_INVOKABLE void reload();

signals:
    void changed();

private:
    std::shared_ptr<CatalogueProvider> _wanted() const;
    bool _stale() const;
    void _follow();
    void _watchSnapshots();
    void _ask(const QString& section);
    void _rework();

    QPointer<ParentalLock> _lock;
    QPointer<AccountSession> _session;
    QPointer<SnapshotCatalogues> _snapshots;
    std::weak_ptr<CatalogueProvider> _asked;
    // Only the sections whose lists have arrived.
    QHash<QString, QList<Category>> _categories;
    QHash<QString, QSet<QString>> _locked;
    QHash<QString, QSet<QString>> _open;
    int _request = 0;
    QHash<QString, int> _sectionRequests;
};

// Moves `held` (a screen's QPointer) from its locked categories to `to`: the old one's signals
// to `receiver` go, and `slot` follows the new one's changes. False when nothing changed.
template <class Receiver, class Slot>
bool followLocks(Receiver* receiver, QPointer<LockedCategories>& held, LockedCategories* to,
                 Slot slot) {
    if (held == to)
        return false;
    if (held)
        QObject::disconnect(held, nullptr, receiver, nullptr);
    held = to;
    if (held)
        QObject::connect(held, &LockedCategories::changed, receiver, slot);
    return true;
}
