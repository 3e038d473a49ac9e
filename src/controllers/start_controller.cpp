#include "controllers/start_controller.h"

#include "controllers/screens_log.h"
#include "services/accounts/app_state.h"

#include <QFuture>

StartController::StartController(QObject* parent) : QObject(parent) {}

void StartController::setAppState(AppState* appState) {
    if (_appState == appState)
        return;
    _appState = appState;
    emit appStateChanged();
}

StartController::Route StartController::firstRoute() const {
    if (_appState && _appState->hasCurrent())
        return Start;
    return _appState && _appState->accountCount() > 0 ? Playlists : Login;
}

void StartController::check() {
    if (_checked || !_appState)
        return;
    _checked = true;
    whenFinished(this, _appState->currentWorks().future(), [this](QFuture<bool> works) {
        try {
            works.waitForFinished(); // rethrows the check's failure
            if (works.resultCount() > 0 && !works.result()) {
                qCInfo(lcScreens) << "the current account no longer works";
                emit accountFailed();
            }
        } catch (const PasswordUnavailable&) {
            // The playlists screen says so and offers to ask the keyring again.
            qCWarning(lcScreens) << "the current account's password could not be read";
            emit accountFailed();
        } catch (const std::exception& e) {
            qCWarning(lcScreens) << "account check failed:" << e.what();
        }
    });
}
