#include "services/panel/panel_sync.h"

#include "models/json_read.h"
#include "services/accounts/account_session.h"
#include "services/links/external_link_gate.h"
#include "services/panel/panel_transport.h"
#include "services/settings/preferences.h"
#include "services/xtream/xtream_api.h"
#include "services/xtream/xtream_exception.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <chrono>
#include <utility>

Q_LOGGING_CATEGORY(lcPanelSync, "ombrix.appstate")

namespace {

const QString kResellers = QStringLiteral("resellers");
const QString kPanelInfo = QStringLiteral("panelInfo");
const QString kVersion = QStringLiteral(OMBRIX_VERSION);

} // namespace

PanelSync::PanelSync(Preferences* prefs, PanelTransport* transport, AccountSession* session,
                     QObject* parent)
    : QObject(parent), _prefs(prefs), _transport(transport), _session(session) {
    connect(&_timer, &QTimer::timeout, this, [this] { applyAssigned(); });
    // The support number and logo are the current account's reseller's.
    connect(session, &AccountSession::currentChanged, this, &PanelSync::_announce);
    connect(session, &AccountSession::accountsChanged, this, &PanelSync::_announce);
    connect(session, &AccountSession::signedIn, this, &PanelSync::_onSignedIn);
    connect(session, &AccountSession::edited, this, [this](const Account& account) {
        if (panelConfigured() && !account.fromPanel())
            _queueReport(Report::Report, account);
    });
    connect(session, &AccountSession::removedByViewer, this, [this](const Account& account) {
        if (panelConfigured() && !account.fromPanel())
            _queueReport(Report::Removed, account);
    });
    connect(session, &AccountSession::serverSwitched, this, [this](const Account& account) {
        if (panelConfigured())
            _queueReport(Report::Active, account);
    });
    connect(session, &AccountSession::switched, this, [this] { loadPanelInfo(); });
    connect(session, &AccountSession::reloading, this, [this] { syncWithPanel(); });
}

PanelSync::~PanelSync() = default;

void PanelSync::loadStored() {
    _identity =
        _platformId ? DeviceIdentity::load(_prefs, _platformId) : DeviceIdentity::load(_prefs);
    _loadResellers();
    _announce();
}

PanelApi PanelSync::api() const {
    return PanelApi(_transport, _identity);
}

bool PanelSync::panelConfigured() const {
    return _transport && _transport->configured();
}

QString PanelSync::supportNumber() const {
    const auto account = _session->current();
    const qint64 rid = account ? account->rid().value_or(0) : 0;
    return _resellers.value(rid).support;
}

QString PanelSync::brandLogo() const {
    const auto account = _session->current();
    const qint64 rid = account ? account->rid().value_or(0) : 0;
    // A panel's address: only a web picture, never a local file.
    const QString logo = _resellers.value(rid).logo;
    return ExternalLinkGate::allows(QUrl(logo)) ? logo : QString();
}

QString PanelSync::_nowMicros() {
    using namespace std::chrono;
    return QString::number(
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

void PanelSync::_onSignedIn(const Account& account) {
    if (!panelConfigured())
        return;
    loadPanelInfo();
    // One queue per account: "active" leaves only after the report has finished.
    if (!account.fromPanel())
        _queueReport(Report::Report, account);
    if (!account.backups().isEmpty())
        _queueReport(Report::Active, account);
}

Async<bool> PanelSync::answers() {
    const auto config = co_await api().config();
    co_return config.has_value();
}

Async<bool> PanelSync::applyAssigned() {
    if (!panelConfigured())
        co_return false;
    const std::optional<QList<Account>> answer = co_await api().assigned();
    if (!answer)
        co_return false;
    const bool signedIn = co_await _session->mergeAssigned(*answer);
    co_return signedIn;
}

Async<bool> PanelSync::syncWithPanel() {
    if (!panelConfigured())
        co_return false;
    if (!_timer.isActive()) {
        _timer.setInterval(_checkInterval);
        _timer.start();
    }
    loadPanelInfo();
    _reportAll();
    // A user-added account's "active" follows its report (queued by _reportAll).
    for (const Account& a : _session->accounts())
        if (a.fromPanel() && !a.backups().isEmpty())
            _queueReport(Report::Active, a);

    QList<qint64> rids{0};
    for (const Account& a : _session->accounts())
        if (a.rid() && !rids.contains(*a.rid()))
            rids << *a.rid();
    const auto answer = co_await api().resellers(rids);
    if (answer) {
        for (auto it = answer->cbegin(); it != answer->cend(); ++it)
            if (it->status != QLatin1String("unknown"))
                _resellers.insert(it.key(), *it);
        _saveResellers();
    }
    _announce();
    if (answer)
        co_await _session->followHosts(*answer);
    const bool signedIn = co_await applyAssigned();
    co_return signedIn;
}

Async<void> PanelSync::loadPanelInfo() {
    if (!panelConfigured())
        co_return;
    if (_prefs->contains(kPanelInfo) && !_config.login && !_config.notice) {
        const QJsonObject info =
            QJsonDocument::fromJson(_prefs->value(kPanelInfo).toString().toUtf8()).object();
        _config = PanelConfig::fromStored(info, kVersion);
        _announce();
        emit configChanged();
    }
    const auto account = _session->current();
    const auto fresh = co_await api().config(account ? account->rid() : std::nullopt);
    if (fresh) {
        _config = *fresh;
        const QJsonObject info = fresh->toStored(kVersion);
        _prefs->setValue(kPanelInfo,
                         QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact)));
    }
    _announce();
    emit configChanged();
}

Async<void> PanelSync::_reportAll() {
    const QList<Account> accounts = _session->accounts();
    for (const Account& a : accounts) {
        if (a.fromPanel())
            continue;
        QFuture<void> reported = _queueReport(Report::Report, a);
        if (!a.backups().isEmpty())
            _queueReport(Report::Active, a);
        co_await reported;
    }
}

QFuture<void> PanelSync::_queueReport(Report kind, const Account& account) {
    QList<PendingReport>& queue = _reportQueues[account.id()];
    // A report still waiting says less than this one: it is dropped, never sent after it.
    queue.removeIf([kind](const PendingReport& waiting) {
        if (waiting.kind != kind)
            return false;
        waiting.sent->finish();
        return true;
    });
    auto sent = std::make_shared<QPromise<void>>();
    sent->start();
    queue.append({kind, account, sent});
    if (!_reporting.contains(account.id()))
        _sendReports(account.id());
    return sent->future();
}

Async<void> PanelSync::_sendReports(QString accountId) {
    _reporting.insert(accountId);
    while (!_reportQueues.value(accountId).isEmpty()) {
        const PendingReport next = _reportQueues[accountId].takeFirst();
        const PanelApi panel = api();
        QFuture<std::optional<QJsonObject>> answer;
        switch (next.kind) {
        case Report::Report:
            answer = panel.report(next.account);
            break;
        case Report::Active:
            answer = panel.active(next.account);
            break;
        case Report::Removed:
            answer = panel.removed(next.account);
            break;
        }
        try {
            co_await answer;
        } catch (...) {
            // Panel reports are not watched: a lost one is not an error.
        }
        next.sent->finish();
    }
    _reportQueues.remove(accountId);
    _reporting.remove(accountId);
}

Async<void> PanelSync::loginWithCode(QString username, QString password, QString code,
                                     QString name) {
    const PanelApi::CodeHosts answer = co_await api().codeHosts(code);
    if (answer.hosts.isEmpty())
        throw XtreamException(XtreamException::connectionError);
    _resellers.insert(answer.rid, ResellerInfo{"ok", answer.hosts, answer.support, answer.logo});
    _saveResellers();

    // Every host at once; the first success wins, the last failure decides the error.
    struct Race {
        QPromise<Account> promise;
        int pending = 0;
        bool done = false;
        bool sawInvalidLogin = false;
    };
    auto race = std::make_shared<Race>();
    race->promise.start();
    race->pending = int(answer.hosts.size());
    QList<std::shared_ptr<XtreamApi>> clients;
    for (const PanelHost& host : answer.hosts) {
        Account attempt({.id = _nowMicros(),
                         .name = name.isEmpty() ? username : name,
                         .server = host.url,
                         .username = username,
                         .password = password,
                         .dnsId = host.id,
                         .rid = answer.rid,
                         .backups = host.backups});
        auto client = _session->makeClient(attempt);
        clients << client;
        whenFinished(this, client->authenticate(), [race, client](QFuture<UserInfo> attempt) {
            bool succeeded = false;
            try {
                attempt.waitForFinished(); // rethrows the attempt's failure
                succeeded = attempt.resultCount() > 0;
            } catch (const XtreamException& error) {
                if (error.code() == XtreamException::invalidLogin)
                    race->sawInvalidLogin = true;
            } catch (...) {
            }
            if (race->done)
                return;
            if (succeeded) {
                race->done = true;
                race->promise.addResult(client->account());
                race->promise.finish();
            } else if (--race->pending == 0) {
                race->done = true;
                race->promise.setException(XtreamException(race->sawInvalidLogin
                                                               ? XtreamException::invalidLogin
                                                               : XtreamException::connectionError));
                race->promise.finish();
            }
        });
    }
    const Account winner = co_await race->promise.future();
    co_await _session->login(winner);
}

void PanelSync::_loadResellers() {
    if (!_prefs->contains(kResellers))
        return;
    QJsonParseError error;
    const QJsonDocument doc =
        QJsonDocument::fromJson(_prefs->value(kResellers).toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcPanelSync) << "skipping undecodable reseller data";
        return;
    }
    QMap<qint64, ResellerInfo> loaded;
    const QJsonObject all = doc.object();
    for (auto it = all.begin(); it != all.end(); ++it) {
        bool ok = false;
        const qint64 rid = it.key().toLongLong(&ok);
        if (!ok) {
            qCWarning(lcPanelSync) << "skipping undecodable reseller data";
            return;
        }
        const QJsonObject entry = JsonRead::objectOf(it.value());
        loaded.insert(rid, ResellerInfo{JsonRead::textOf(entry.value("status")),
                                        {},
                                        JsonRead::textOf(entry.value("support")),
                                        JsonRead::textOf(entry.value("logo"))});
    }
    _resellers = loaded;
}

void PanelSync::_saveResellers() {
    QJsonObject all;
    for (auto it = _resellers.cbegin(); it != _resellers.cend(); ++it)
        all.insert(
            QString::number(it.key()),
            QJsonObject{{"status", it->status}, {"support", it->support}, {"logo", it->logo}});
    _prefs->setValue(kResellers,
                     QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)));
}

void PanelSync::_announce() {
    Shown now{supportNumber(), brandLogo(), manualHost(), pairOffered(), matchesOffered()};
    const Shown before = std::exchange(_shown, now);
    if (now.supportNumber != before.supportNumber)
        emit supportNumberChanged();
    if (now.brandLogo != before.brandLogo)
        emit brandLogoChanged();
    if (now.manualHost != before.manualHost)
        emit manualHostChanged();
    if (now.pairOffered != before.pairOffered)
        emit pairOfferedChanged();
    if (now.matchesOffered != before.matchesOffered)
        emit matchesOfferedChanged();
}
