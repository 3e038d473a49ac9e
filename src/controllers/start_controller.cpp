/*
 * Picks the first screen from the session's accounts and, on request, has the current account
 * checked in the background. A negative answer or an unreadable password ends in accountFailed.
 */
#include "controllers/start_controller.h"

#include "controllers/screens_log.h"
#include "services/accounts/account_session.h"

#include <QFuture>

StartController::StartController(QObject* parent) : QObject(parent) {}

void StartController::setSession(AccountSession* session) {
    if (_session == session)
        return;
    _session = session;
    emit sessionChanged();
}

StartController::Route StartController::firstRoute() const {
    if (_session && _session->hasCurrent())
        return Start;
    return _session && _session->accountCount() > 0 ? Playlists : Login;
}

void StartController::check() {
    if (_checked || !_session)
        return;
    // Set before the answer arrives, so a second call meanwhile asks nothing. A call without a
    // session returns earlier and does not use up the one check.
    _checked = true;
    whenFinished(this, _session->currentWorks().future(), [this](QFuture<bool> works) {
        try {
            works.waitForFinished(); // rethrows the check's failure
            // A cancelled check carries no result, and result() needs one.
            if (works.resultCount() > 0 && !works.result()) {
                qCInfo(lcScreens) << "the current account no longer works";
                emit accountFailed();
            }
        } catch (const PasswordUnavailable&) {
            // The playlists screen says so and offers to ask the keyring again.
            qCWarning(lcScreens) << "the current account's password could not be read";
            emit accountFailed();
        } catch (const std::exception& e) {
            // Other failures do not show that the account is bad, so they are only logged.
            qCWarning(lcScreens) << "account check failed:" << e.what();
        }
    });
}
