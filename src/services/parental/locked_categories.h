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

class AccountSession;

// What the parental lock leaves out of the current account's lists right now: the ids of its
// locked categories per section ("live", "movie", "series") while a PIN is set and no correct
// PIN has opened the lock. Every screen filters by these sets, so a long list is filtered by
// category id, never by the lock's rules row by row. With a PIN set the categories are asked
// for again whenever the account's client changes; without one, never.
class LockedCategories : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool inForce READ inForce NOTIFY changed FINAL)

public:
    LockedCategories(ParentalLock* lock, AccountSession* session, QObject* parent = nullptr);

    ParentalLock* lock() const { return _lock; }
    // A PIN is set and the lock is not open.
    bool inForce() const;
    // The ids to leave out of section; none while the lock is not in force.
    QSet<QString> leftOut(const QString& section) const;
    bool leavesOut(const QString& section, const QString& categoryId) const;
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
    void _rework();

    QPointer<ParentalLock> _lock;
    QPointer<AccountSession> _session;
    QHash<QString, QList<Category>> _categories;
    QHash<QString, QSet<QString>> _locked;
    int _request = 0;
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
