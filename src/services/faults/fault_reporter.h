#pragma once

#include "services/async.h"
#include "services/faults/fault_report.h"
#include "services/faults/play_error.h"
#include "services/panel/panel_api.h"

#include <QObject>
#include <chrono>

class AccountSession;
class PanelSync;

// What goes wrong, found out and told to the panel: why the current account's streams fail,
// a stream that would not play, a crash.
class FaultReporter : public QObject {
    Q_OBJECT

public:
    FaultReporter(AccountSession* session, PanelSync* panel, QObject* parent = nullptr);

    // An account at its connection limit is checked again after this, once.
    void setLimitRecheck(std::chrono::milliseconds wait) { _limitRecheck = wait; }

    // Why the current account's streams fail: asks its server and, when that does not answer,
    // the network. Never fails; without an account the reason is empty.
    Async<PlayDiagnosis> diagnosePlay();
    // Best effort, return at once; the stream address itself is never sent.
    void reportStreamFault(const QString& address, const QString& name, const QString& reason);
    void reportCrash(const FaultReport::Error& error, const QString& stackTrace,
                     const QString& library = QString());

private:
    PanelFields _accountFields() const;
    void _sendFault(const PanelFields& fields);

    AccountSession* _session;
    PanelSync* _panel;
    std::chrono::milliseconds _limitRecheck{4'000};
    FaultReport _faults;
};
