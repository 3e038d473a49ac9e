// AppState's half that talks to the provider panel: assigned playlists, reseller hosts, the
// remote configuration and the periodic check.
#include "services/accounts/app_state.h"

#include "models/json_read.h"
#include "services/settings/preferences.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSet>

Q_DECLARE_LOGGING_CATEGORY(lcAppState)

namespace {

const QString kResellers = QStringLiteral("resellers");
const QString kPanelInfo = QStringLiteral("panelInfo");
const QString kVersion = QStringLiteral(OMBRIX_VERSION);

// The account `next` as it should be stored when `existing` is the same playlist: a device
// that is on one of the playlist's backups stays there, remembering the main address.
Account keepBackupInUse(const Account& existing, const Account& next) {
    // Normalized first, because the comparison with the addresses in next is by exact text.
    const QString inUse = Account::normalizeServer(existing.server());
    // If next is on A and lists A and B, a device on B gets main A with B in use. A device on an
    // address that is no longer listed takes next unchanged.
    if (inUse != next.server() && next.servers().contains(inUse)) {
        const QString main = next.primary().isEmpty() ? next.server() : next.primary();
        return next.copyWith(main, inUse);
    }
    return next;
}

} // namespace

// The result tells whether a login made here succeeded, not whether the account list changed. No
// answer leaves the accounts alone, while an empty list is a real answer and still reaches the
// removal pass below.
Async<bool> AppState::applyAssigned() {
    if (!panelConfigured())
        co_return false;
    const std::optional<QList<Account>> answer = co_await panel().assigned();
    if (!answer)
        co_return false;
    bool changed = false;
    bool signedIn = false;

    const bool hadOldPanelAccount =
        std::any_of(_accounts.begin(), _accounts.end(),
                    [](const Account& a) { return a.id() == QLatin1String("panel"); });
    if (!answer->isEmpty() && hadOldPanelAccount) {
        _removeAll("panel");
        emit accountRemoved(QStringLiteral("panel"));
        // Without this the id would point at an account that was just removed, and the loop below
        // could not sign in to an assigned one in its place.
        if (_currentId == QLatin1String("panel"))
            _currentId.reset();
        changed = true;
    }

    for (Account assigned : *answer) {
        std::optional<Account> existing;
        for (const Account& a : _accounts)
            if (a.id() == assigned.id()) {
                existing = a;
                break;
            }
        // This has to precede the comparison: otherwise a device on a backup would differ from the
        // panel's main address at each sync and be moved back to it.
        if (existing)
            assigned = keepBackupInUse(*existing, assigned);
        if (existing && existing->server() == assigned.server() &&
            existing->sameServers(assigned) && existing->username() == assigned.username() &&
            existing->password() == assigned.password() && existing->name() == assigned.name())
            continue;
        // With nobody signed in, the assigned accounts are tried in turn until one login succeeds.
        // A failed one is still stored below, so it stays in the list without being signed in.
        if (!current()) {
            bool ok = true;
            try {
                co_await login(assigned);
            } catch (...) {
                ok = false;
            }
            if (ok) {
                signedIn = true;
                continue;
            }
        }
        // Removing before appending keeps one entry per id. A changed account therefore moves to
        // the end of the list.
        _removeAll(assigned.id());
        _unreadSecrets.remove(assigned.id()); // the panel's password replaces the unread one
        _accounts << assigned;
        if (_currentId == assigned.id()) {
            _activate(assigned);
            if (assigned.server() != assigned.mainServer())
                refreshUserInfo();
        }
        changed = true;
    }

    QSet<QString> assignedIds;
    for (const Account& a : *answer)
        assignedIds.insert(a.id());
    // The loop walks a copy because _removeAll changes _accounts on the way.
    const QList<Account> snapshot = _accounts;
    for (const Account& a : snapshot) {
        if (!a.fromPanel() || assignedIds.contains(a.id()))
            continue;
        const bool isCurrent = _currentId == a.id();
        // The size is read afresh on each pass. With unassigned panel accounts P1 (current) and P2
        // and nothing else, P1 is removed and P2 activated; then P2 is the last one and stays.
        if (isCurrent && _accounts.size() == 1)
            continue; // never leave the device without its only, current account
        _removeAll(a.id());
        emit accountRemoved(a.id());
        if (isCurrent) {
            // The removed account's client and user info are dropped before another account is
            // activated, so neither carries over.
            _currentId.reset();
            _setApi(nullptr);
            _userInfo.reset();
            if (!_accounts.isEmpty())
                _activate(_accounts.first());
        }
        changed = true;
    }

    if (changed) {
        co_await _saveAccounts();
        // The local flag hides the signal of the same name, hence the explicit this.
        emit this->changed();
    }
    co_return signedIn;
}

Async<bool> AppState::syncWithPanel() {
    if (!panelConfigured())
        co_return false;
    // Later calls, including periodic ones, leave a running timer as it is.
    if (!_timer.isActive()) {
        _timer.setInterval(_timing.panelCheck);
        _timer.start();
    }
    // Neither this nor _reportAll is awaited, so the reseller request below does not wait for them
    // to finish.
    loadPanelInfo();
    _reportAll();
    // A user-added account's "active" follows its report (queued by _reportAll).
    for (const Account& a : _accounts)
        if (a.fromPanel() && !a.backups().isEmpty())
            _sendActive(a);

    // Id 0 is asked for in every sync because accounts without a reseller id look up their hosts
    // under it below.
    QList<qint64> rids{0};
    for (const Account& a : _accounts)
        if (a.rid() && !rids.contains(*a.rid()))
            rids << *a.rid();
    const auto answer = co_await panel().resellers(rids);
    bool accountChanged = false;
    if (answer) {
        // An "unknown" status does not overwrite what is already held for that reseller, and
        // resellers absent from the answer keep their entry too.
        for (auto it = answer->cbegin(); it != answer->cend(); ++it)
            if (it->status != QLatin1String("unknown"))
                _resellers.insert(it.key(), *it);
        _saveResellers();
        for (qsizetype k = 0; k < _accounts.size(); ++k) {
            const Account old = _accounts[k];
            // A reseller absent from the answer yields an empty host list, which leaves the
            // account untouched.
            const QList<PanelHost> hosts = answer->value(old.rid().value_or(0)).hosts;
            for (const PanelHost& host : hosts) {
                if (!old.dnsId() || host.id != *old.dnsId())
                    continue;
                // The account is rebuilt on the host's main url with an empty primary;
                // keepBackupInUse then restores the address in use if it is still listed. With url
                // A and backup B, an account on B stays on B and remembers A, while one on C moves
                // to A.
                Account fresh({.id = old.id(),
                               .name = old.name(),
                               .server = host.url,
                               .username = old.username(),
                               .password = old.password(),
                               .dnsId = old.dnsId(),
                               .fromPanel = old.fromPanel(),
                               .rid = old.rid(),
                               .primary = {},
                               .backups = host.backups});
                fresh = keepBackupInUse(old, fresh);
                if (fresh.server() == old.server() && fresh.sameServers(old))
                    continue;
                _accounts[k] = fresh;
                accountChanged = true;
            }
        }
    }
    emit changed();
    if (accountChanged) {
        co_await _saveAccounts();
        // Read again after the save, since the current account may have changed during the wait.
        if (const auto account = current())
            _activate(*account);
        emit changed();
        _retryMain();
    }
    // Runs last so that assigned accounts are compared with host addresses already brought up to
    // date.
    const bool signedIn = co_await applyAssigned();
    co_return signedIn;
}

void AppState::_applyPanelConfig(const PanelConfig& config) {
    _panelConfig = config;
}

Async<void> AppState::loadPanelInfo() {
    if (!panelConfigured())
        co_return;
    // The stored copy only fills in while neither login nor notice is set, so it cannot replace a
    // configuration already received with either.
    if (_prefs->contains(kPanelInfo) && !_panelConfig.login && !_panelConfig.notice) {
        const QJsonObject info =
            QJsonDocument::fromJson(_prefs->value(kPanelInfo).toString().toUtf8()).object();
        const PanelConfig cached = PanelConfig::fromStored(info, kVersion);
        _applyPanelConfig(cached);
        emit changed();
    }
    const auto account = current();
    const auto fresh = co_await panel().config(account ? account->rid() : std::nullopt);
    // A failed request keeps both the configuration in use and the stored copy.
    if (fresh) {
        _applyPanelConfig(*fresh);
        const QJsonObject info = fresh->toStored(kVersion);
        _prefs->setValue(kPanelInfo,
                         QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact)));
    }
    emit changed();
}

Async<void> AppState::_reportAll() {
    // A copy, because _accounts may change while a report is awaited.
    const QList<Account> accounts = _accounts;
    for (const Account& a : accounts) {
        if (a.fromPanel())
            continue;
        // The report is queued before the account's "active" message, and awaiting it afterwards
        // keeps the accounts one after another.
        QFuture<void> reported = _queueReport(Report::Report, a);
        if (!a.backups().isEmpty())
            _sendActive(a);
        co_await reported;
    }
}

void AppState::_loadResellers() {
    if (!_prefs->contains(kResellers))
        return;
    QJsonParseError error;
    const QJsonDocument doc =
        QJsonDocument::fromJson(_prefs->value(kResellers).toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcAppState) << "skipping undecodable reseller data";
        return;
    }
    // Loading is all or nothing: a key such as "12" becomes 12, but a single key that is not a
    // number returns early and leaves _resellers as it was.
    QMap<qint64, ResellerInfo> loaded;
    const QJsonObject all = doc.object();
    for (auto it = all.begin(); it != all.end(); ++it) {
        bool ok = false;
        const qint64 rid = it.key().toLongLong(&ok);
        if (!ok) {
            qCWarning(lcAppState) << "skipping undecodable reseller data";
            return;
        }
        const QJsonObject entry = JsonRead::objectOf(it.value());
        // The second member stays empty because hosts are not saved; syncWithPanel takes them from
        // a fresh answer.
        loaded.insert(rid, ResellerInfo{JsonRead::textOf(entry.value("status")),
                                        {},
                                        JsonRead::textOf(entry.value("support")),
                                        JsonRead::textOf(entry.value("logo"))});
    }
    _resellers = loaded;
}

void AppState::_saveResellers() {
    QJsonObject all;
    for (auto it = _resellers.cbegin(); it != _resellers.cend(); ++it)
        all.insert(
            QString::number(it.key()),
            QJsonObject{{"status", it->status}, {"support", it->support}, {"logo", it->logo}});
    _prefs->setValue(kResellers,
                     QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)));
}
