/*
 * Works out why the current account's streams fail, and turns stream failures and crashes into
 * field lists for the panel. Both kinds of report take their account fields from _accountFields
 * and leave through _sendFault, which drops them when the panel cannot take faults. Crashes alone
 * are limited per run, by the state _faults keeps.
 */
#include "services/faults/fault_reporter.h"

#include "services/accounts/account_session.h"
#include "services/panel/panel_sync.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFaults, "ombrix.faults")

FaultReporter::FaultReporter(AccountSession* session, PanelSync* panel, QObject* parent)
    : QObject(parent), _session(session), _panel(panel) {}

Async<PlayDiagnosis> FaultReporter::diagnosePlay() {
    auto client = _session->api();
    if (!client)
        co_return PlayDiagnosis{};
    XtreamCheck check{std::nullopt, QStringLiteral("noanswer")};
    std::optional<bool> online;
    try {
        check = co_await client->check();
        // A viewer who just stopped a stream elsewhere may already be under the limit again.
        if (check.kind == QLatin1String("ok") && check.info && check.info->maxConnections > 0 &&
            check.info->activeCons >= check.info->maxConnections) {
            // With 2 of 2 connections in use the first answer may be out of date, so one wait and
            // one more check decide. If that second check throws, the first answer stands.
            co_await delayed(this, _limitRecheck);
            check = co_await client->check();
        }
        // When this question throws too, online stays empty and classify answers "server".
        if (check.kind == QLatin1String("noanswer"))
            online = co_await _panel->api().online();
    } catch (...) {
        // A client dropped on the way (the account changed) is a check without an answer.
        if (!check.info)
            check.kind = QStringLiteral("noanswer");
    }
    co_return PlayDiagnosis{check.info, PlayError::classify(check, online)};
}

void FaultReporter::reportStreamFault(const QString& address, const QString& name,
                                      const QString& reason) {
    if (!_session->hasCurrent())
        return;
    const FaultReport::StreamRef ref = FaultReport::streamRef(address);
    PanelFields fields{
        {"kind", "stream"}, {"type", ref.type}, {"sid", ref.sid}, {"name", name.left(150)}};
    fields.append(_accountFields());
    if (!reason.isEmpty())
        fields.append({"reason", reason});
    _sendFault(std::move(fields));
}

void FaultReporter::reportCrash(const FaultReport::Error& error, const QString& stackTrace,
                                const QString& library) {
    // Asked here although _sendFault asks again: a crash that cannot be sent must not use up one
    // of the run's kMaxCrashes.
    if (!_panel->canReportFaults())
        return;
    if (!FaultReport::isCrash(error, library))
        return;
    const QString text = FaultReport::clean(error, stackTrace);
    // Compared after cleaning, so two crashes that differ only in a URL count as one.
    if (!_faults.crashOnce(text))
        return;
    PanelFields fields{{"kind", "crash"}, {"error", text}};
    fields.append(_accountFields());
    _sendFault(std::move(fields));
}

PanelFields FaultReporter::_accountFields() const {
    PanelFields fields;
    // A crash can come without an account; its report then goes out without these fields.
    if (const auto account = _session->current()) {
        fields.append({"server", account->mainServer()});
        if (account->dnsId())
            fields.append({"dns_id", QString::number(*account->dnsId())});
    }
    return fields;
}

void FaultReporter::_sendFault(const PanelFields& fields) {
    if (!_panel->canReportFaults())
        return;
    // Logs the first field's value alone, so callers put "kind" first and the stream name or crash
    // text stays out of this line.
    qCInfo(lcFaults) << "fault report:" << fields.value(0).second;
    // Best effort: the answer, or its absence, changes nothing.
    _panel->api().fault(fields);
}
