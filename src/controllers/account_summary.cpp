/*
 * Answers questions about the current account by reading AppState on each call, keeping no copy
 * that could go stale. The getters lean on one another: hasExpiry() checks hasUserInfo(), and
 * expiry() and daysLeft() check hasExpiry(), so a missing AppState or answer ends in an empty or
 * zero value. Each AppState::changed is passed on as the one changed signal.
 */
#include "controllers/account_summary.h"

#include "services/accounts/app_state.h"

#include <QFuture>

AccountSummary::AccountSummary(QObject* parent)
    : QObject(parent), _now([] { return QDateTime::currentDateTime(); }) {}

void AccountSummary::setAppState(AppState* appState) {
    if (_appState == appState)
        return;
    // Without this, the previous AppState would go on raising changed here after it was replaced.
    if (_appState)
        disconnect(_appState, nullptr, this, nullptr);
    _appState = appState;
    if (_appState)
        connect(_appState, &AppState::changed, this, &AccountSummary::changed);
    emit appStateChanged();
    emit changed();
}

QString AccountSummary::name() const {
    const auto account = _appState ? _appState->current() : std::nullopt;
    return account ? account->name() : QString();
}

QString AccountSummary::username() const {
    const auto account = _appState ? _appState->current() : std::nullopt;
    return account ? account->username() : QString();
}

bool AccountSummary::hasUserInfo() const {
    return _appState && _appState->userInfo().has_value();
}

QString AccountSummary::status() const {
    return hasUserInfo() ? _appState->userInfo()->status : QString();
}

bool AccountSummary::trial() const {
    return hasUserInfo() && _appState->userInfo()->isTrial;
}

int AccountSummary::maxConnections() const {
    return hasUserInfo() ? int(_appState->userInfo()->maxConnections) : 0;
}

int AccountSummary::activeConnections() const {
    return hasUserInfo() ? int(_appState->userInfo()->activeCons) : 0;
}

bool AccountSummary::hasExpiry() const {
    return hasUserInfo() && _appState->userInfo()->expDate.has_value();
}

QDateTime AccountSummary::expiry() const {
    return hasExpiry() ? *_appState->userInfo()->expDate : QDateTime();
}

// 0 means either no expiry or less than a day left; hasExpiry() tells them apart.
int AccountSummary::daysLeft() const {
    return hasExpiry() ? daysBetween(_now(), expiry()) : 0;
}

// With 36 hours left, 129,600,000 ms / 86,400,000 gives 1; 36 hours past expiry gives -1, which is
// raised to 0.
int AccountSummary::daysBetween(const QDateTime& now, const QDateTime& expiry) {
    constexpr qint64 day = 24LL * 60 * 60 * 1000;
    const qint64 days = now.msecsTo(expiry) / day; // truncated towards zero
    return int(std::max<qint64>(days, 0));
}

QString AccountSummary::mac() const {
    return _appState ? _appState->identity().mac() : QString();
}

QString AccountSummary::key() const {
    return _appState ? _appState->identity().key() : QString();
}

void AccountSummary::refresh() {
    if (_appState)
        _appState->refreshUserInfo();
}

void AccountSummary::reload() {
    if (!_appState)
        return;
    // The handler ignores the outcome, so a failed reload also ends in reloaded.
    whenFinished(this, _appState->reload().future(), [this](QFuture<void>) { emit reloaded(); });
}
