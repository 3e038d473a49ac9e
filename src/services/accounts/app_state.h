#pragma once

#include "services/async.h"
#include "services/xtream/xtream_api.h"

#include <QObject>
#include <chrono>
#include <functional>

class AccountSession;
class CredentialStore;
class FaultReporter;
class PanelSync;
class PanelTransport;
class Preferences;

// Owns the account state's parts and wires them: the accounts and the current session, the
// panel's synchronisation that follows them, and the fault reports that use both. Screens
// and services are handed the part they show or use, never this.
class AppState : public QObject {
    Q_OBJECT

public:
    struct Timing {
        std::chrono::milliseconds panelCheck{60'000};
        // An account at its connection limit is checked again after this, once.
        std::chrono::milliseconds limitRecheck{4'000};
    };

    AppState(Preferences* prefs, CredentialStore* credentials, PanelTransport* transport,
             QObject* parent = nullptr);
    ~AppState() override;

    // Time limits and HTTP client of every server client made from now on (tests scale them).
    void setXtreamOptions(XtreamApiOptions options);
    void setTiming(Timing timing);
    // Identity source for tests (the machine id otherwise).
    void setPlatformId(std::function<QByteArray()> platformId);

    // What the last run kept: the device's identity, the resellers, the accounts.
    Async<void> load();

    AccountSession* session() const { return _session; }
    PanelSync* panel() const { return _panel; }
    FaultReporter* faults() const { return _faults; }

private:
    AccountSession* _session;
    PanelSync* _panel;
    FaultReporter* _faults;
};
