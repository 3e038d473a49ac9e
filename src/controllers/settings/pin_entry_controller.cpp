/*
 * Collects digits up to kDigits, then passes the PIN on or has the lock verify it, depending on
 * _checks. press() leads to _complete(), which empties the digits before it reports anything.
 * _followWait() ties the one-second timer to the lock's wait, so the count redraws while the wait
 * lasts and stops with it.
 */
#include "controllers/settings/pin_entry_controller.h"

#include "services/parental/parental_lock.h"

PinEntryController::PinEntryController(QObject* parent) : QObject(parent) {
    _countdown.setInterval(1000);
    connect(&_countdown, &QTimer::timeout, this, [this] {
        emit waitChanged();
        _followWait();
    });
}

PinEntryController::~PinEntryController() = default;

ParentalLock* PinEntryController::lock() const {
    return _lock;
}

void PinEntryController::setLock(ParentalLock* lock) {
    if (lock == _lock)
        return;
    if (_lock)
        disconnect(_lock, nullptr, this, nullptr);
    _lock = lock;
    if (_lock)
        connect(_lock, &ParentalLock::waitChanged, this, [this] {
            emit waitChanged();
            _followWait();
        });
    emit lockChanged();
    emit waitChanged();
    _followWait();
}

void PinEntryController::setChecks(bool checks) {
    if (checks == _checks)
        return;
    _checks = checks;
    emit checksChanged();
}

int PinEntryController::waitSeconds() const {
    return _lock ? _lock->waitSeconds() : 0;
}

// May be called at any time: a running timer is not restarted, which would put off its next tick,
// and the tick itself ends the timer once the wait reaches 0.
void PinEntryController::_followWait() {
    if (waitSeconds() > 0) {
        if (!_countdown.isActive())
            _countdown.start();
        _clearDigits();
    } else {
        _countdown.stop();
    }
}

bool PinEntryController::press(int digit) {
    if (digit < 0 || digit > 9 || _digits.size() >= kDigits || waitSeconds() > 0)
        return false;
    _digits.append(QChar(u'0' + digit));
    _setError({});
    emit filledChanged();
    // filledChanged has already reported the fourth digit, so filled() goes 3, 4, 0. The true
    // returned below says only that the digit was taken, even if the PIN proves wrong.
    if (_digits.size() == kDigits)
        _complete();
    return true;
}

void PinEntryController::backspace() {
    if (_digits.isEmpty())
        return;
    _digits.chop(1);
    emit filledChanged();
}

void PinEntryController::reset() {
    _clearDigits();
    _setError({});
    _followWait();
}

void PinEntryController::fail(const QString& errorKey) {
    _clearDigits();
    _setError(errorKey);
}

void PinEntryController::_complete() {
    // Copied and cleared first, as a slot on the signals below may call reset() or fail() on this
    // object.
    const QString pin = _digits;
    _clearDigits();
    if (!_checks) {
        emit entered(pin);
        return;
    }
    const PinCheck check = _lock ? _lock->verify(pin) : PinCheck{};
    switch (check.outcome) {
    case PinCheck::Accepted:
        emit accepted();
        return;
    case PinCheck::Waiting:
        _followWait();
        return;
    case PinCheck::NoPin:
        // Nothing to open: the lock is not in the way.
        emit accepted();
        return;
    default:
        _setError(QStringLiteral("wrongPin"));
        // The failure just counted may have started a wait, so the countdown has to begin now.
        _followWait();
    }
}

void PinEntryController::_setError(const QString& key) {
    if (key == _error)
        return;
    _error = key;
    emit errorChanged();
}

void PinEntryController::_clearDigits() {
    if (_digits.isEmpty())
        return;
    _digits.clear();
    emit filledChanged();
}
