/*
 * Gives QML a read-only view of the current account by asking the session and the panel sync each
 * time a property is read. Apart from the clock and the two source pointers it stores nothing, so
 * there is no copy to keep in step. The session's signals are all funnelled into changed(), which
 * makes bindings read the values again.
 */
#include "controllers/account_summary.h"

#include "services/accounts/account_session.h"

#include <QFuture>

AccountSummary::AccountSummary(QObject* parent)
    : QObject(parent), _now([] { return QDateTime::currentDateTime(); }) {}

void AccountSummary::setSession(AccountSession* session) {
    if (_session == session)
        return;
    // Drops all connections from the old session, so its later signals no longer trigger changed()
    // here.
    if (_session)
        disconnect(_session, nullptr, this, nullptr);
    _session = session;
    if (_session) {
        connect(_session, &AccountSession::currentChanged, this, &AccountSummary::changed);
        connect(_session, &AccountSession::accountsChanged, this, &AccountSummary::changed);
        connect(_session, &AccountSession::userInfoChanged, this, &AccountSummary::changed);
    }
    emit sessionChanged();
    emit changed();
}

void AccountSummary::setPanelSync(PanelSync* panelSync) {
    if (panelSync == _panelSync)
        return;
    if (_panelSync)
        disconnect(_panelSync, nullptr, this, nullptr);
    _panelSync = panelSync;
    emit panelSyncChanged();
    emit changed();
}

QString AccountSummary::name() const {
    const auto account = _session ? _session->current() : std::nullopt;
    return account ? account->name() : QString();
}

QString AccountSummary::username() const {
    const auto account = _session ? _session->current() : std::nullopt;
    return account ? account->username() : QString();
}

// The getters below rely on this check before they dereference the session and its optional user
// info.
bool AccountSummary::hasUserInfo() const {
    return _session && _session->userInfo().has_value();
}

QString AccountSummary::status() const {
    return hasUserInfo() ? _session->userInfo()->status : QString();
}

bool AccountSummary::trial() const {
    return hasUserInfo() && _session->userInfo()->isTrial;
}

int AccountSummary::maxConnections() const {
    return hasUserInfo() ? int(_session->userInfo()->maxConnections) : 0;
}

int AccountSummary::activeConnections() const {
    return hasUserInfo() ? int(_session->userInfo()->activeCons) : 0;
}

bool AccountSummary::hasExpiry() const {
    return hasUserInfo() && _session->userInfo()->expDate.has_value();
}

QDateTime AccountSummary::expiry() const {
    return hasExpiry() ? *_session->userInfo()->expDate : QDateTime();
}

// 0 can mean no expiry, an expiry in the past or less than a day left; hasExpiry() tells the first
// case apart.
int AccountSummary::daysLeft() const {
    return hasExpiry() ? daysBetween(_now(), expiry()) : 0;
}

int AccountSummary::daysBetween(const QDateTime& now, const QDateTime& expiry) {
    constexpr qint64 day = 24LL * 60 * 60 * 1000;
    // 47 hours are 169,200,000 ms, which gives 1 day. An expiry 30 hours ago gives -1, which the
    // next line raises to 0.
    const qint64 days = now.msecsTo(expiry) / day; // truncated towards zero
    return int(std::max<qint64>(days, 0));
}

QString AccountSummary::mac() const {
    return _panelSync ? _panelSync->identity().mac() : QString();
}

QString AccountSummary::key() const {
    return _panelSync ? _panelSync->identity().key() : QString();
}

void AccountSummary::refresh() {
    if (_session)
        _session->refreshUserInfo();
}

void AccountSummary::reload() {
    // Without a session nothing is started and reloaded() is not emitted.
    if (!_session)
        return;
    // The finished future is not examined, so reloaded() does not tell success from failure.
    whenFinished(this, _session->reload().future(), [this](QFuture<void>) { emit reloaded(); });
}
