/*
 * Copies a stored account into form fields and, on saving, passes the edited fields to the
 * session, turning the outcome into `saved` or an error key. The fields are refilled when either
 * the session or the account id changes, so the two may be set in any order. A busy flag keeps a
 * second save out while one is running.
 */
#include "controllers/playlist_edit_controller.h"

#include "controllers/screens_log.h"
#include "services/accounts/account_session.h"
#include "services/async.h"
#include "services/xtream/xtream_exception.h"

namespace {

const QString kServer = QStringLiteral("server");
const QString kUsername = QStringLiteral("username");
const QString kKeyringUnreadable = QStringLiteral("keyringUnreadable");

} // namespace

PlaylistEditController::PlaylistEditController(QObject* parent) : QObject(parent) {}

void PlaylistEditController::setSession(AccountSession* session) {
    if (session == _session)
        return;
    _session = session;
    emit sessionChanged();
    _fill();
}

void PlaylistEditController::setAccountId(const QString& accountId) {
    if (accountId == _accountId)
        return;
    _accountId = accountId;
    emit accountIdChanged();
    _fill();
}

// Replaces whatever was typed. An id that matches no account leaves the fields untouched.
void PlaylistEditController::_fill() {
    if (!_session)
        return;
    for (const Account& a : _session->accounts()) {
        if (a.id() != _accountId)
            continue;
        // All four fields are written before the first signal, so a handler that reads the others
        // never sees a mix of two accounts.
        _name = a.name();
        _server = a.mainServer();
        _username = a.username();
        _password.clear(); // never shown; left empty it stays as stored
        emit nameChanged();
        emit serverChanged();
        emit usernameChanged();
        emit passwordChanged();
        return;
    }
}

void PlaylistEditController::_setBusy(bool busy) {
    if (busy == _busy)
        return;
    _busy = busy;
    emit busyChanged();
}

void PlaylistEditController::_setError(const QString& key) {
    if (key == _error)
        return;
    _error = key;
    emit errorChanged();
}

void PlaylistEditController::save() {
    if (_busy || !_session)
        return;
    QStringList blank;
    if (_server.trimmed().isEmpty())
        blank << kServer;
    if (_username.trimmed().isEmpty())
        blank << kUsername;
    // Updated before the early return and also when nothing is blank, so old marks vanish once the
    // fields are filled.
    if (blank != _missing) {
        _missing = blank;
        emit missingChanged();
    }
    if (!blank.isEmpty())
        return;
    _setBusy(true);
    // Clearing the key first lets the same failure be announced again, as _setError() ignores an
    // equal key.
    _setError(QString());
    // Only the password is trimmed here, so one made of spaces counts as left empty.
    const QFuture<void> done =
        _session->edit(_accountId, _name, _server, _username, _password.trimmed()).future();
    whenFinished(this, done, [this](QFuture<void> edited) {
        // Released before the outcome is examined, so each path below leaves the form ready for
        // another save.
        _setBusy(false);
        try {
            edited.waitForFinished(); // rethrows the sign-in's failure
            // Waiting on a cancelled future does not throw by itself; without this check it would
            // pass for a success and emit `saved`.
            if (edited.isCanceled())
                throw AsyncCanceled();
        } catch (const XtreamException& failure) {
            _setError(failure.code());
            return;
        } catch (const PasswordUnavailable&) {
            _setError(kKeyringUnreadable);
            return;
        } catch (...) {
            // Any other failure is logged and shown as a connection error, so the viewer still
            // gets an answer.
            qCWarning(lcScreens) << "editing a playlist failed unexpectedly";
            _setError(XtreamException::connectionError);
            return;
        }
        emit saved();
    });
}
