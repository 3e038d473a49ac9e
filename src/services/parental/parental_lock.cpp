#include "services/parental/parental_lock.h"

#include "services/parental/adult_category.h"
#include "services/parental/pin_hash.h"
#include "services/settings/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kSalt = QStringLiteral("parentalPinSalt");
const QString kHash = QStringLiteral("parentalPinHash");
const QString kIterations = QStringLiteral("parentalPinIterations");
const QString kFailures = QStringLiteral("parentalFailures");
const QString kWaitUntil = QStringLiteral("parentalWaitUntil"); // ms since the epoch, UTC
const QString kLocked = QStringLiteral("locked_");

// Rounded up, so that a wait shown as 0 is over.
int secondsUntil(const QDateTime& now, const QDateTime& until) {
    const qint64 ms = now.msecsTo(until);
    return ms <= 0 ? 0 : int((ms + 999) / 1000);
}

} // namespace

ParentalLock::ParentalLock(Preferences* store, Clock clock, QObject* parent)
    : QObject(parent), _store(store),
      _now(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); })) {
    _unlockEnd.setSingleShot(true);
    _waitEnd.setSingleShot(true);
    connect(&_unlockEnd, &QTimer::timeout, this, [this] { emit unlockedChanged(); });
    connect(&_waitEnd, &QTimer::timeout, this, [this] { emit waitChanged(); });
    _armTimer(_waitEnd, _waitUntil());
}

ParentalLock::~ParentalLock() = default;

// ---- the PIN ----------------------------------------------------------------------------

bool ParentalLock::pinSet() const {
    return _storedPin().isValid();
}

bool ParentalLock::set(const QString& pin) {
    if (pinSet() || !PinHash::isWellFormed(pin))
        return false;
    _storePin(pin);
    emit pinSetChanged();
    emit lockedCategoriesChanged();
    _openUnlock();
    return true;
}

bool ParentalLock::change(const QString& oldPin, const QString& newPin) {
    if (!PinHash::isWellFormed(newPin) || !verify(oldPin).accepted())
        return false;
    _storePin(newPin);
    return true;
}

bool ParentalLock::clear(const QString& pin) {
    if (!verify(pin).accepted())
        return false;
    for (const QString& key : {kSalt, kHash, kIterations})
        _store->remove(key);
    _store->flush();
    emit pinSetChanged();
    emit lockedCategoriesChanged();
    relock();
    return true;
}

PinCheck ParentalLock::verify(const QString& pin) {
    const PinHash stored = _storedPin();
    if (!stored.isValid())
        return {PinCheck::NoPin, 0};
    if (const int wait = waitSeconds(); wait > 0)
        return {PinCheck::Waiting, wait};
    if (!PinHash::isWellFormed(pin))
        return {PinCheck::Malformed, 0};
    if (!stored.matches(pin)) {
        _failed();
        return {PinCheck::Wrong, waitSeconds()};
    }
    if (stored.iterations < _iterations)
        _storePin(pin);
    _succeeded();
    _openUnlock();
    return {PinCheck::Accepted, 0};
}

PinHash ParentalLock::_storedPin() const {
    return {QByteArray::fromBase64(_store->value(kSalt).toString().toLatin1()),
            QByteArray::fromBase64(_store->value(kHash).toString().toLatin1()),
            _store->value(kIterations).toInt()};
}

void ParentalLock::_storePin(const QString& pin) {
    const PinHash hashed = PinHash::of(pin, _iterations);
    _store->setValue(kSalt, QString::fromLatin1(hashed.salt.toBase64()));
    _store->setValue(kHash, QString::fromLatin1(hashed.hash.toBase64()));
    _store->setValue(kIterations, hashed.iterations);
    _store->flush();
}

// ---- the wait after failures ------------------------------------------------------------

int ParentalLock::failures() const {
    return qMax(0, _store->value(kFailures).toInt());
}

int ParentalLock::waitAfter(int failures) {
    if (failures < kFreeAttempts)
        return 0;
    int wait = kFirstWaitSeconds;
    for (int i = kFreeAttempts; i < failures && wait < kLongestWaitSeconds; ++i)
        wait *= 2;
    return qMin(wait, kLongestWaitSeconds);
}

QDateTime ParentalLock::_waitUntil() const {
    if (!_store->contains(kWaitUntil))
        return {};
    return QDateTime::fromMSecsSinceEpoch(_store->value(kWaitUntil).toLongLong(), Qt::UTC);
}

int ParentalLock::waitSeconds() const {
    const QDateTime until = _waitUntil();
    if (!until.isValid())
        return 0;
    // A clock put back must not stretch the wait beyond what the failures earned.
    return qMin(secondsUntil(_now(), until), waitAfter(failures()));
}

void ParentalLock::_failed() {
    const int count = failures() + 1;
    _store->setValue(kFailures, count);
    if (const int wait = waitAfter(count); wait > 0) {
        const QDateTime until = _now().addSecs(wait);
        _store->setValue(kWaitUntil, until.toMSecsSinceEpoch());
        _armTimer(_waitEnd, until);
    }
    _store->flush();
    if (waitAfter(count) > 0)
        emit waitChanged();
}

void ParentalLock::_succeeded() {
    if (failures() == 0 && !_store->contains(kWaitUntil))
        return;
    _store->remove(kFailures);
    _store->remove(kWaitUntil);
    _store->flush();
    _waitEnd.stop();
    emit waitChanged();
}

// ---- the unlock -------------------------------------------------------------------------

bool ParentalLock::unlocked() const {
    if (!_unlockedUntil.isValid())
        return false;
    const int left = secondsUntil(_now(), _unlockedUntil);
    return left > 0 && left <= kUnlockSeconds;
}

void ParentalLock::relock() {
    _setUnlockedUntil({});
}

void ParentalLock::_openUnlock() {
    _setUnlockedUntil(_now().addSecs(kUnlockSeconds));
}

void ParentalLock::_setUnlockedUntil(const QDateTime& until) {
    const bool was = unlocked();
    _unlockedUntil = until;
    _armTimer(_unlockEnd, until);
    if (unlocked() != was)
        emit unlockedChanged();
}

void ParentalLock::_armTimer(QTimer& timer, const QDateTime& at) {
    timer.stop();
    if (at.isValid())
        timer.start(int(qBound<qint64>(0, _now().msecsTo(at), kUnlockSeconds * 1000LL)));
}

// ---- the lock rules ---------------------------------------------------------------------

bool ParentalLock::isLocked(const QString& accountId, const QString& section,
                            const Category& category) const {
    if (!pinSet())
        return false;
    return category.adult || AdultCategory::matches(category) ||
           _handLocks(accountId).value(section).contains(category.id);
}

QSet<QString> ParentalLock::lockedIds(const QString& accountId, const QString& section,
                                      const QList<Category>& categories) const {
    QSet<QString> ids;
    if (!pinSet())
        return ids;
    const QSet<QString> byHand = _handLocks(accountId).value(section);
    for (const Category& c : categories)
        if (c.adult || byHand.contains(c.id) || AdultCategory::matches(c))
            ids.insert(c.id);
    return ids;
}

QSet<QString> ParentalLock::lockedByHand(const QString& accountId, const QString& section) const {
    return _handLocks(accountId).value(section);
}

void ParentalLock::lockByHand(const QString& accountId, const QString& section,
                              const QString& categoryId) {
    QSet<QString> ids = lockedByHand(accountId, section);
    if (ids.contains(categoryId))
        return;
    ids.insert(categoryId);
    _setHandLocks(accountId, section, ids);
}

void ParentalLock::unlockByHand(const QString& accountId, const QString& section,
                                const QString& categoryId) {
    QSet<QString> ids = lockedByHand(accountId, section);
    if (!ids.remove(categoryId))
        return;
    _setHandLocks(accountId, section, ids);
}

QStringList ParentalLock::keysFor(const QString& accountId) {
    return {kLocked + accountId};
}

void ParentalLock::forgetAccount(const QString& accountId) {
    for (const QString& key : keysFor(accountId))
        _store->remove(key);
    if (_handLockCache.remove(accountId) > 0)
        emit lockedCategoriesChanged();
}

// Stored as the hidden categories are: {"live": ["12", …], "movie": […], …}.
QMap<QString, QSet<QString>> ParentalLock::_handLocks(const QString& accountId) const {
    if (const auto it = _handLockCache.constFind(accountId); it != _handLockCache.constEnd())
        return *it;
    QMap<QString, QSet<QString>> locks;
    const QJsonObject stored =
        QJsonDocument::fromJson(_store->value(kLocked + accountId).toString().toUtf8()).object();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        QSet<QString> ids;
        for (const QJsonValue& v : it.value().toArray())
            if (v.isString())
                ids.insert(v.toString());
        locks.insert(it.key(), ids);
    }
    _handLockCache.insert(accountId, locks);
    return locks;
}

void ParentalLock::_setHandLocks(const QString& accountId, const QString& section,
                                 const QSet<QString>& ids) {
    QMap<QString, QSet<QString>> locks = _handLocks(accountId);
    locks.insert(section, ids);
    _handLockCache.insert(accountId, locks);
    QJsonObject o;
    for (auto it = locks.cbegin(); it != locks.cend(); ++it) {
        QStringList sorted(it->begin(), it->end());
        sorted.sort();
        o.insert(it.key(), QJsonArray::fromStringList(sorted));
    }
    _store->setValue(kLocked + accountId,
                     QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
    emit lockedCategoriesChanged();
}
