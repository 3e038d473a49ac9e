/*
 * Keeps the current account's reminders in the preferences and announces each when its programme
 * starts. _upcoming stays sorted by start, so its first entry alone decides the next wait:
 * _schedule() arms it, check() moves what has started to _due, then arms the next. _follow() swaps
 * the lists when the account changes. Changes to _upcoming are saved before they are signalled.
 */
#include "services/reminders/reminders.h"

#include "services/accounts/account_session.h"
#include "services/settings/preferences.h"

#include <QDateTime>

#include <algorithm>

namespace {

const QString kPrefix = QStringLiteral("reminders/");
// A timer's interval is an int of milliseconds; a farther start is looked at again then.
constexpr qint64 kLongestWait = 24LL * 3600 * 1000;

QVariantList listOf(const QList<Reminder>& reminders) {
    QVariantList out;
    for (const Reminder& r : reminders)
        out.append(r.toVariant());
    return out;
}

} // namespace

Reminders::Reminders(Preferences* store, AccountSession* session, RemindersOptions options,
                     QObject* parent)
    : QObject(parent), _store(store), _session(session), _options(std::move(options)) {
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &Reminders::check);
    if (_session)
        connect(_session, &AccountSession::currentChanged, this, &Reminders::_follow);
    _follow();
}

qint64 Reminders::_now() const {
    return _options.clock ? _options.clock() : QDateTime::currentSecsSinceEpoch();
}

void Reminders::_follow() {
    const std::optional<Account> account = _session ? _session->current() : std::nullopt;
    const QString id = account ? account->id() : QString();
    // The same account again keeps its lists; without an account the code goes on, so that the
    // lists are emptied.
    if (id == _accountId && !id.isEmpty())
        return;
    _accountId = id;
    _upcoming.clear();
    if (_store && !id.isEmpty())
        for (const QVariant& item : _store->value(kPrefix + id).toList())
            if (const auto r = Reminder::fromVariant(item.toMap()))
                _upcoming.append(*r);
    std::sort(_upcoming.begin(), _upcoming.end(),
              [](const Reminder& a, const Reminder& b) { return a.start < b.start; });
    if (!_due.isEmpty()) {
        _due.clear();
        emit dueChanged();
    }
    emit changed();
    // Catches up on reminders whose start passed while they were not loaded, and arms the first
    // wait.
    check();
}

void Reminders::_save() {
    if (!_store || _accountId.isEmpty())
        return;
    if (_upcoming.isEmpty())
        _store->remove(kPrefix + _accountId);
    else
        _store->setValue(kPrefix + _accountId, listOf(_upcoming));
}

QVariantList Reminders::upcomingList() const {
    return listOf(_upcoming);
}

QVariantList Reminders::dueList() const {
    return listOf(_due);
}

bool Reminders::add(const Reminder& reminder) {
    if (_accountId.isEmpty() || reminder.streamId.isEmpty() || reminder.start <= _now())
        return false;
    if (has(reminder.streamId, reminder.start))
        return true;
    // Keeps the order check() relies on; a reminder with the same start as others goes after them.
    const auto at =
        std::upper_bound(_upcoming.begin(), _upcoming.end(), reminder.start,
                         [](qint64 start, const Reminder& r) { return start < r.start; });
    _upcoming.insert(at, reminder);
    _save();
    emit changed();
    _schedule();
    return true;
}

bool Reminders::add(const QVariantMap& reminder) {
    const auto r = Reminder::fromVariant(reminder);
    return r && add(*r);
}

void Reminders::cancel(const QString& streamId, qint64 start) {
    const auto n = _upcoming.removeIf(
        [&](const Reminder& r) { return r.streamId == streamId && r.start == start; });
    if (n == 0)
        return;
    _save();
    emit changed();
    _schedule();
}

bool Reminders::has(const QString& streamId, qint64 start) const {
    return std::any_of(_upcoming.begin(), _upcoming.end(), [&](const Reminder& r) {
        return r.streamId == streamId && r.start == start;
    });
}

void Reminders::dismiss(const QString& key) {
    if (_due.removeIf([&](const Reminder& r) { return r.key() == key; }) > 0)
        emit dueChanged();
}

void Reminders::check() {
    const qint64 now = _now();
    QList<Reminder> fire;
    bool dropped = false;
    while (!_upcoming.isEmpty() && _upcoming.first().start <= now) {
        const Reminder r = _upcoming.takeFirst();
        // With late at 300 and now at 1000, a start of 800 fires, while one of 600 is 400 seconds
        // old and is dropped without notice.
        if (now - r.start <= _options.late.count())
            fire.append(r);
        else
            dropped = true;
    }
    if (!fire.isEmpty() || dropped) {
        _save();
        emit changed();
    }
    if (!fire.isEmpty()) {
        // Both lists are up to date before fired() goes out, and the loop walks a local copy, so a
        // receiver may dismiss or cancel reminders meanwhile.
        _due.append(fire);
        emit dueChanged();
        for (const Reminder& r : std::as_const(fire))
            emit fired(r);
    }
    _schedule();
}

void Reminders::_schedule() {
    _timer.stop();
    if (_upcoming.isEmpty())
        return;
    // A start 30 seconds away gives 30000 ms; one three days away is cut to 24 hours, when check()
    // finds nothing due and arms the next wait. The 0 covers a start that has just passed.
    const qint64 wait = qBound<qint64>(0, (_upcoming.first().start - _now()) * 1000, kLongestWait);
    // With wake set the timer stays idle, so whoever takes the wait has to run check() when it
    // ends.
    if (_options.wake)
        _options.wake(std::chrono::milliseconds(wait));
    else
        _timer.start(std::chrono::milliseconds(wait));
}
