#pragma once

#include "models/category.h"
#include "services/parental/pin_check.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>

class Preferences;
struct PinHash;

// The parental lock: a four-digit PIN kept only as a slow salted hash in the device's store,
// the rules that lock categories, and the unlock a correct PIN opens. With a PIN set a
// category is locked when its name or its server's mark says adult, or when the viewer locked
// it by hand (per account and section). Without a PIN nothing is locked. Whether locked
// categories are left out depends on unlocked(): the rules themselves ignore it.
//
// After kFreeAttempts wrong PINs in a row every check waits: kFirstWaitSeconds, doubling at
// each further failure up to kLongestWaitSeconds. The count and the wait's end survive a
// restart; the unlock does not.
class ParentalLock : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool pinSet READ pinSet NOTIFY pinSetChanged)
    Q_PROPERTY(bool unlocked READ unlocked NOTIFY unlockedChanged)
    Q_PROPERTY(int waitSeconds READ waitSeconds NOTIFY waitChanged)
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int kDefaultIterations = 100000;
    static constexpr int kFreeAttempts = 3;
    static constexpr int kFirstWaitSeconds = 30;
    static constexpr int kLongestWaitSeconds = 3600;
    static constexpr int kUnlockSeconds = 4 * 3600;

    // No clock: the system's.
    explicit ParentalLock(Preferences* store, Clock clock = {}, QObject* parent = nullptr);
    ~ParentalLock() override;

    // New hashes use this count; a correct PIN under a smaller one is hashed again.
    void setIterations(int iterations) { _iterations = iterations; }

    bool pinSet() const;
    // Only when no PIN is set; a malformed PIN is refused. Opens the unlock.
    bool set(const QString& pin);
    // Both need the current PIN, checked like verify() (so they count failures and wait).
    bool change(const QString& oldPin, const QString& newPin);
    bool clear(const QString& pin);
    // A correct PIN opens the unlock for kUnlockSeconds and ends any wait.
    PinCheck verify(const QString& pin);

    bool unlocked() const;
    // Ends the unlock before its time.
    void relock();
    int waitSeconds() const;
    int failures() const;
    // The wait after so many wrong PINs in a row.
    static int waitAfter(int failures);

    bool isLocked(const QString& accountId, const QString& section, const Category& category) const;
    // The ids of the locked categories among these, to filter long lists by category id.
    QSet<QString> lockedIds(const QString& accountId, const QString& section,
                            const QList<Category>& categories) const;

    QSet<QString> lockedByHand(const QString& accountId, const QString& section) const;
    void lockByHand(const QString& accountId, const QString& section, const QString& categoryId);
    void unlockByHand(const QString& accountId, const QString& section, const QString& categoryId);
    // The keys kept for an account, for removing the account.
    static QStringList keysFor(const QString& accountId);
    // The account is gone: its hand locks too, also those read already.
    void forgetAccount(const QString& accountId);

signals:
    void pinSetChanged();
    void unlockedChanged();
    void lockedCategoriesChanged();
    void waitChanged();

private:
    PinHash _storedPin() const;
    void _storePin(const QString& pin);
    void _failed();
    void _succeeded();
    void _openUnlock();
    void _setUnlockedUntil(const QDateTime& until);
    void _armTimer(QTimer& timer, const QDateTime& at);
    QDateTime _waitUntil() const;
    QMap<QString, QSet<QString>> _handLocks(const QString& accountId) const;
    void _setHandLocks(const QString& accountId, const QString& section, const QSet<QString>& ids);

    Preferences* _store;
    Clock _now;
    int _iterations = kDefaultIterations;
    QDateTime _unlockedUntil;
    mutable QHash<QString, QMap<QString, QSet<QString>>> _handLockCache;
    QTimer _unlockEnd;
    QTimer _waitEnd;
};
