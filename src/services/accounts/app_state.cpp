#include "services/accounts/app_state.h"

#include "services/links/external_link_gate.h"

#include "services/accounts/credential_store.h"
#include "services/accounts/personal_library.h"
#include "services/panel/panel_transport.h"
#include "services/settings/preferences.h"
#include "services/xtream/stream_address.h"
#include "services/xtream/xtream_api.h"
#include "services/xtream/xtream_exception.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <chrono>
#include <utility>

Q_LOGGING_CATEGORY(lcAppState, "ombrix.appstate")

namespace {

const QString kAccounts = QStringLiteral("accounts");
const QString kCurrent = QStringLiteral("currentAccount");
const QString kUserInfo = QStringLiteral("userInfo_");

QString compact(const QJsonValue& value) {
    return QString::fromUtf8(value.isArray()
                                 ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

QJsonDocument stored(Preferences* prefs, const QString& key) {
    if (!prefs->contains(key))
        return {};
    QJsonParseError error;
    auto doc = QJsonDocument::fromJson(prefs->value(key).toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qCWarning(lcAppState) << "skipping undecodable" << key.section('_', 0, 0);
    return doc;
}

} // namespace

AppState::AppState(Preferences* prefs, CredentialStore* credentials, PanelTransport* transport,
                   QObject* parent)
    : QObject(parent), _prefs(prefs), _credentials(credentials), _transport(transport),
      _library(new PersonalLibrary(prefs, this)) {
    connect(_library, &PersonalLibrary::changed, this, &AppState::changed);
    connect(&_timer, &QTimer::timeout, this, [this] { applyAssigned(); });
}

AppState::~AppState() = default;

std::shared_ptr<XtreamApi> AppState::_makeApi(const Account& account, OnSwitch onSwitch) const {
    XtreamApiOptions options = _xtreamOptions;
    options.onSwitch = std::move(onSwitch);
    // Deleted on the event loop: the last owner may let go inside one of its answers.
    return std::shared_ptr<XtreamApi>(new XtreamApi(account, options),
                                      [](XtreamApi* api) { api->deleteLater(); });
}

void AppState::_setApi(std::shared_ptr<XtreamApi> api) {
    if (api == _api)
        return;
    _api = std::move(api);
    // Several replacements in one operation make one notice.
    if (std::exchange(_clientNoticeDue, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (std::exchange(_clientNoticeDue, false))
                emit clientChanged();
        },
        Qt::QueuedConnection);
}

// ---- getters ------------------------------------------------------------------------------

std::optional<Account> AppState::current() const {
    if (!_currentId)
        return std::nullopt;
    for (const Account& a : _accounts)
        if (a.id() == *_currentId)
            return a;
    return std::nullopt;
}

PanelApi AppState::panel() const {
    return PanelApi(_transport, _identity);
}

bool AppState::panelConfigured() const {
    return _transport && _transport->configured();
}

QString AppState::supportNumber() const {
    const auto account = current();
    const qint64 rid = account ? account->rid().value_or(0) : 0;
    return _resellers.value(rid).support;
}

QString AppState::brandLogo() const {
    const auto account = current();
    const qint64 rid = account ? account->rid().value_or(0) : 0;
    // A panel's address: only a web picture, never a local file.
    const QString logo = _resellers.value(rid).logo;
    return ExternalLinkGate::allows(QUrl(logo)) ? logo : QString();
}

QString AppState::_nowMillis() {
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

QString AppState::_nowMicros() {
    using namespace std::chrono;
    return QString::number(
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

// ---- load and activation --------------------------------------------------------------------

Async<void> AppState::load() {
    _identity =
        _platformId ? DeviceIdentity::load(_prefs, _platformId) : DeviceIdentity::load(_prefs);
    const QJsonArray list = stored(_prefs, kAccounts).array();
    QList<QJsonObject> records;
    // Every password is asked for at once: a keyring that hangs costs one time limit, not one
    // per account.
    QHash<QString, QFuture<CredentialResult>> reads;
    for (const QJsonValue& element : list) {
        if (!element.isObject()) {
            qCWarning(lcAppState) << "skipping a stored account that is not an object";
            continue;
        }
        records << element.toObject();
        const QString id = Account::fromJson(records.last()).id();
        if (records.last().value("password").toString().isEmpty() && !reads.contains(id))
            reads.insert(id, _credentials->read(id));
    }
    QList<Account> accounts;
    for (QJsonObject record : records) {
        const QString id = Account::fromJson(record).id();
        if (reads.contains(id)) {
            const CredentialResult secret = co_await reads.value(id);
            _takeSecret(id, secret);
            record.insert("password", secret.password);
        }
        accounts << Account::fromJson(record);
    }
    _accounts = accounts;
    if (_prefs->contains(kCurrent))
        _currentId = _prefs->value(kCurrent).toString();
    _loadResellers();
    if (const auto account = current())
        _activate(*account);
    _clientNoticeDue = false; // nothing has loaded yet: the first client is no change
}

void AppState::_takeSecret(const QString& accountId, const CredentialResult& secret) {
    if (secret.found()) {
        _storedSecrets.insert(accountId, secret.password);
        _unreadSecrets.remove(accountId);
    } else if (!secret.ok()) {
        qCWarning(lcAppState).noquote()
            << "could not read the password of account" << accountId << "-" << secret.error;
        _unreadSecrets.insert(accountId, secret.error);
    } else {
        _unreadSecrets.remove(accountId);
    }
}

void AppState::_activate(const Account& account) {
    _currentId = account.id();
    _setApi(_makeApi(account, [this](const Account& a) { _serverSwitched(a); }));
    _userInfo.reset();
    const QString key = kUserInfo + account.id();
    if (_prefs->contains(key))
        _userInfo = UserInfo::fromJson(stored(_prefs, key).object());
    _library->load(account.id());
}

void AppState::_storeUserInfo(const QString& accountId, const UserInfo& info) {
    _prefs->setValue(kUserInfo + accountId, compact(info.toJson()));
}

Async<void> AppState::_saveAccounts() {
    QList<Account> changedSecrets;
    for (const Account& a : _accounts)
        if (!_unreadSecrets.contains(a.id()) &&
            (!_storedSecrets.contains(a.id()) || _storedSecrets.value(a.id()) != a.password()))
            changedSecrets << a;
    // Passwords first: a listed account must never point at a password that is not stored.
    for (const Account& a : changedSecrets) {
        const CredentialResult written = co_await _credentials->write(a.id(), a.password());
        if (written.ok())
            _storedSecrets.insert(a.id(), a.password());
        else
            qCWarning(lcAppState).noquote()
                << "could not keep the password of account" << a.id() << "-" << written.error;
    }
    // The list as it is now: a save started meanwhile may have changed it.
    QJsonArray list;
    for (const Account& a : _accounts) {
        QJsonObject record = a.toJson();
        record.remove("password");
        list << record;
    }
    _prefs->setValue(kAccounts, compact(list));
    if (_currentId)
        _prefs->setValue(kCurrent, *_currentId);
}

std::optional<QString> AppState::passwordFailure(const QString& accountId) const {
    const auto it = _unreadSecrets.constFind(accountId);
    if (it == _unreadSecrets.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> AppState::streamAddress(const QString& accountId,
                                               const QString& stored) const {
    if (_unreadSecrets.contains(accountId))
        return std::nullopt;
    for (const Account& a : _accounts)
        if (a.id() == accountId) {
            const QString full = StreamAddress::withCredentials(stored, a);
            return full.isEmpty() ? stored : full;
        }
    return std::nullopt;
}

Async<void> AppState::_readPasswordAgain(QString accountId) {
    if (!_unreadSecrets.contains(accountId))
        co_return;
    const QStringList ids(accountId);
    co_await _readPasswordsAgain(ids);
}

Async<void> AppState::readPasswordsAgain() {
    co_await _readPasswordsAgain(_unreadSecrets.keys());
    emit changed();
}

Async<void> AppState::_readPasswordsAgain(QStringList accountIds) {
    QHash<QString, QFuture<CredentialResult>> reads;
    for (const QString& id : accountIds)
        reads.insert(id, _credentials->read(id)); // all at once, as at start
    for (auto it = reads.cbegin(); it != reads.cend(); ++it) {
        const QString id = it.key();
        const CredentialResult secret = co_await it.value();
        if (!_unreadSecrets.contains(id))
            continue; // a sign-in gave the account a password meanwhile
        _takeSecret(id, secret);
        if (!secret.ok())
            continue;
        for (Account& a : _accounts) {
            if (a.id() != id)
                continue;
            Account::Fields fields = a.fields();
            fields.password = secret.password;
            a = Account(fields);
            if (_currentId == id)
                _setApi(
                    _makeApi(a, [this](const Account& switched) { _serverSwitched(switched); }));
        }
    }
}

// ---- sign-in ------------------------------------------------------------------------------

Async<void> AppState::login(Account account) {
    auto temp = _makeApi(account);
    const UserInfo info = co_await temp->authenticate();
    const Account signedIn = temp->account();
    _unreadSecrets.remove(signedIn.id()); // the password just worked
    _removeAll(signedIn.id());
    _accounts << signedIn;
    _activate(signedIn);
    _userInfo = info;
    _storeUserInfo(signedIn.id(), info);
    co_await _saveAccounts();
    emit changed();
    if (!panelConfigured())
        co_return;
    loadPanelInfo();
    // One queue per account: "active" leaves only after the report has finished.
    if (!signedIn.fromPanel())
        _queueReport(Report::Report, signedIn);
    if (!signedIn.backups().isEmpty())
        _sendActive(signedIn);
}

void AppState::_sendActive(const Account& account) {
    _queueReport(Report::Active, account);
}

QFuture<void> AppState::_queueReport(Report kind, const Account& account) {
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

Async<void> AppState::_sendReports(QString accountId) {
    _reporting.insert(accountId);
    while (!_reportQueues.value(accountId).isEmpty()) {
        const PendingReport next = _reportQueues[accountId].takeFirst();
        const PanelApi api = panel();
        QFuture<std::optional<QJsonObject>> answer;
        switch (next.kind) {
        case Report::Report:
            answer = api.report(next.account);
            break;
        case Report::Active:
            answer = api.active(next.account);
            break;
        case Report::Removed:
            answer = api.removed(next.account);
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

void AppState::_removeAll(const QString& id) {
    _accounts.removeIf([&](const Account& a) { return a.id() == id; });
}

Async<void> AppState::loginWithCode(QString username, QString password, QString code,
                                    QString name) {
    const PanelApi::CodeHosts answer = co_await panel().codeHosts(code);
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
        auto client = _makeApi(attempt);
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
    co_await login(winner);
}

// ---- status -------------------------------------------------------------------------------

bool AppState::_statusWorks(const UserInfo& info) {
    const QString status = info.status.toLower();
    return status.isEmpty() || status == QLatin1String("active");
}

Async<bool> AppState::currentWorks() {
    if (!_api)
        co_return false;
    co_await _readPasswordAgain(_api->account().id());
    auto client = _api;
    if (!client)
        co_return false;
    const QString id = client->account().id();
    // An empty password would only earn "wrong password" from the server.
    if (const auto failure = passwordFailure(id))
        throw PasswordUnavailable(*failure);
    std::optional<QString> failure;
    bool foreignError = false;
    std::optional<UserInfo> info;
    try {
        info = co_await client->authenticate();
    } catch (const XtreamException& error) {
        failure = error.code();
    } catch (...) {
        foreignError = true;
    }
    if (info) {
        if (client == _api) {
            _userInfo = info;
            _storeUserInfo(id, *info);
            emit changed();
        }
        co_return _statusWorks(*info);
    }
    if (foreignError)
        co_return true;
    if (failure == XtreamException::invalidLogin)
        co_return false;
    if (!panelConfigured())
        co_return true;
    // The server did not answer: when the panel does not either, the device is offline.
    const auto config = co_await panel().config();
    co_return !config.has_value();
}

Async<void> AppState::refreshUserInfo() {
    if (!_api)
        co_return;
    co_await _readPasswordAgain(_api->account().id());
    auto client = _api;
    if (!client || passwordFailure(client->account().id()))
        co_return;
    try {
        const UserInfo info = co_await client->authenticate();
        if (client == _api) {
            _userInfo = info;
            _storeUserInfo(client->account().id(), info);
            emit changed();
        }
    } catch (...) {
        // The cached status stays in use.
    }
}

void AppState::_retryMain() {
    const auto account = current();
    if (account && account->server() != account->mainServer())
        refreshUserInfo();
}

void AppState::_serverSwitched(const Account& account) {
    for (Account& a : _accounts) {
        if (a.id() != account.id())
            continue;
        a = account;
        _saveAccounts();
        if (panelConfigured())
            _sendActive(account);
        return;
    }
}

// ---- editing -----------------------------------------------------------------------------

Async<void> AppState::edit(QString accountId, QString name, QString server, QString username,
                           QString password) {
    std::optional<Account> existing;
    for (const Account& a : _accounts)
        if (a.id() == accountId)
            existing = a;
    if (!existing)
        throw XtreamException(XtreamException::connectionError);
    if (password.isEmpty())
        if (const auto failure = passwordFailure(accountId))
            throw PasswordUnavailable(*failure);
    Account::Fields fields = existing->fields();
    fields.username = username.trimmed();
    fields.name = name.trimmed().isEmpty() ? fields.username : name.trimmed();
    if (!password.isEmpty())
        fields.password = password;
    const QString address = Account::normalizeServer(server);
    if (address != existing->server() && address != existing->mainServer()) {
        // An address of the viewer's own: the panel's hosts and backups no longer apply.
        fields.server = address;
        fields.primary.clear();
        fields.backups.clear();
        fields.dnsId.reset();
    }
    auto temp = _makeApi(Account(fields));
    const UserInfo info = co_await temp->authenticate();
    const Account edited = temp->account();
    bool found = false;
    for (Account& a : _accounts)
        if (a.id() == accountId && !std::exchange(found, true))
            a = edited; // in place: the list keeps its order
    if (!found)
        co_return;                    // removed while signing in
    _unreadSecrets.remove(accountId); // the password just worked
    _storeUserInfo(accountId, info);
    if (_currentId == accountId) {
        _setApi(_makeApi(edited, [this](const Account& a) { _serverSwitched(a); }));
        _userInfo = info;
    }
    co_await _saveAccounts();
    emit changed();
    if (panelConfigured() && !edited.fromPanel())
        _queueReport(Report::Report, edited);
}

// ---- switching and removal ----------------------------------------------------------------

Async<void> AppState::switchTo(Account account) {
    _activate(account);
    co_await _saveAccounts();
    emit changed();
    refreshUserInfo();
    loadPanelInfo();
}

Async<void> AppState::remove(Account account) {
    const QString id = account.id();
    _removeAll(id);
    emit accountRemoved(id);
    if (panelConfigured() && !account.fromPanel())
        _queueReport(Report::Removed, account);
    _prefs->remove(kUserInfo + id);
    for (const QString& key : PersonalLibrary::keysFor(id))
        _prefs->remove(key);
    whenFinished(this, _credentials->remove(id), [id](QFuture<CredentialResult> removed) {
        if (removed.resultCount() > 0 && !removed.result().ok())
            qCWarning(lcAppState).noquote() << "could not delete the password of account" << id
                                            << "-" << removed.result().error;
    });
    _storedSecrets.remove(id);
    _unreadSecrets.remove(id);
    if (_currentId == id) {
        _currentId.reset();
        _setApi(nullptr);
        _userInfo.reset();
        _prefs->remove(kCurrent);
        if (!_accounts.isEmpty())
            _activate(_accounts.first());
    }
    co_await _saveAccounts();
    emit changed();
}

Async<void> AppState::reload() {
    if (_api)
        _api->clearCache();
    syncWithPanel();
    co_await refreshUserInfo();
}
