/*
 * Builds the session, the panel sync and the fault reporter as children of one object, connects
 * them, and passes settings and loading on to them.
 */
#include "services/accounts/app_state.h"

#include "services/accounts/account_session.h"
#include "services/faults/fault_reporter.h"
#include "services/panel/panel_sync.h"
#include "services/panel/panel_transport.h"

// Each part receives pointers to the parts built before it. Members are initialised in declaration
// order, so _session, _panel and _faults must stay declared that way round.
AppState::AppState(Preferences* prefs, CredentialStore* credentials, PanelTransport* transport,
                   QObject* parent)
    : QObject(parent), _session(new AccountSession(prefs, credentials, this)),
      _panel(new PanelSync(prefs, transport, _session, this)),
      _faults(new FaultReporter(_session, _panel, this)) {
    if (_panel->panelConfigured())
        _session->setPanelProbe([panel = _panel] { return panel->answers().future(); });
}

AppState::~AppState() = default;

void AppState::setXtreamOptions(XtreamApiOptions options) {
    _session->setXtreamOptions(std::move(options));
}

void AppState::setTiming(Timing timing) {
    _panel->setCheckInterval(timing.panelCheck);
    _faults->setLimitRecheck(timing.limitRecheck);
}

void AppState::setPlatformId(std::function<QByteArray()> platformId) {
    _panel->setPlatformId(std::move(platformId));
}

Async<void> AppState::load() {
    // Coroutines here start at once, so this has run before load() returns to its caller.
    _panel->loadStored();
    co_await _session->load();
}
