/*
 * Runs the PIN flows as a state machine over _step. Each PIN collected by the entry arrives in
 * enter(), which checks or stores it for the current step, then moves on through _go(), stays put
 * through _refused() or ends through _finish(). Setting a PIN goes NewPin, ConfirmPin, Idle;
 * changing it puts OldPin in front; switching off goes OffPin, Idle.
 */
#include "controllers/settings/parental_settings_controller.h"

#include "services/parental/parental_lock.h"

ParentalSettingsController::ParentalSettingsController(QObject* parent) : QObject(parent) {
    // The entry only collects: which check a PIN needs depends on the step, so enter() asks the
    // lock itself.
    _entry.setChecks(false);
    connect(&_entry, &PinEntryController::entered, this, &ParentalSettingsController::enter);
}

ParentalLock* ParentalSettingsController::lock() const {
    return _lock;
}

void ParentalSettingsController::setLock(ParentalLock* lock) {
    if (lock == _lock)
        return;
    if (_lock)
        disconnect(_lock, nullptr, this, nullptr);
    _lock = lock;
    if (_lock)
        connect(_lock, &ParentalLock::pinSetChanged, this,
                &ParentalSettingsController::lockStateChanged);
    // The entry checks nothing here but still needs the lock, to refuse digits during the wait.
    _entry.setLock(lock);
    emit lockChanged();
    emit lockStateChanged();
}

bool ParentalSettingsController::pinSet() const {
    return _lock && _lock->pinSet();
}

QString ParentalSettingsController::prompt() const {
    switch (_step) {
    case OldPin:
        return QStringLiteral("enterCurrentPin");
    case NewPin:
        return QStringLiteral("enterNewPin");
    case ConfirmPin:
        return QStringLiteral("confirmNewPin");
    case OffPin:
        return QStringLiteral("enterPin");
    default:
        return {};
    }
}

void ParentalSettingsController::setPin() {
    if (_lock && !pinSet())
        _go(NewPin);
}

void ParentalSettingsController::changePin() {
    if (pinSet())
        _go(OldPin);
}

void ParentalSettingsController::switchOff() {
    if (pinSet())
        _go(OffPin);
}

void ParentalSettingsController::cancel() {
    // The old PIN typed for a change opened the lock; leaving the change closes it again.
    if (!_oldPin.isEmpty() && _lock)
        _lock->relock();
    // Has to follow the test above, as it wipes _oldPin.
    _go(Idle);
}

void ParentalSettingsController::enter(const QString& pin) {
    if (!_lock)
        return;
    switch (_step) {
    case Idle:
        return;
    case OldPin:
        if (!_lock->verify(pin).accepted())
            return _refused();
        _oldPin = pin;
        return _go(NewPin);
    case NewPin:
        _newPin = pin;
        return _go(ConfirmPin);
    case ConfirmPin:
        if (pin != _newPin) {
            // _go() resets the entry, so fail() must come after it or its message would be lost.
            // _oldPin survives this step back, so a change goes on without asking for it again.
            _go(NewPin);
            _entry.fail(QStringLiteral("pinsDoNotMatch"));
            return;
        }
        // An empty _oldPin means the flow began at NewPin, so this is a first PIN and not a
        // change.
        if (!(_oldPin.isEmpty() ? _lock->set(pin) : _lock->change(_oldPin, pin)))
            return _refused();
        // The PINs typed here opened the lock; the viewer leaves settings with it closed.
        _lock->relock();
        return _finish(_oldPin.isEmpty() ? QStringLiteral("pinSaved")
                                         : QStringLiteral("pinChanged"));
    case OffPin:
        if (!_lock->clear(pin))
            return _refused();
        return _finish(QStringLiteral("parentalOff"));
    }
}

// During the wait the entry shows the time left; otherwise the PIN was wrong.
void ParentalSettingsController::_refused() {
    _entry.fail(_lock && _lock->waitSeconds() > 0 ? QString() : QStringLiteral("wrongPin"));
}

void ParentalSettingsController::_finish(const QString& noticeKey) {
    _go(Idle);
    _setNotice(noticeKey);
}

void ParentalSettingsController::_go(Step step) {
    // NewPin and ConfirmPin keep the typed PINs, which the confirmation still needs; the other
    // steps begin or end a flow and wipe them.
    if (step == Idle || step == OldPin || step == OffPin) {
        _oldPin.clear();
        _newPin.clear();
    }
    if (step != Idle)
        _setNotice({});
    // Runs even when the step stays the same, so starting a flow again still empties the boxes.
    _entry.reset();
    if (step == _step)
        return;
    _step = step;
    emit stepChanged();
}

void ParentalSettingsController::_setNotice(const QString& key) {
    if (key == _notice)
        return;
    _notice = key;
    emit noticeChanged();
}
