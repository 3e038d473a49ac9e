/*
 * Keeps the list of accounts and at most one active client, either an XtreamApi or a
 * PlaylistClient, with an optional catalogue wrapper around it. Changes to the current account go
 * through _activate, which replaces the client, restores the cached status and loads the library,
 * or through the client setters directly. Public operations change the members first, then await
 * _saveAccounts, then call _announce, which emits signals by comparing with the last announced
 * state. Each co_await lets other operations run, so code after one looks accounts up by id again
 * or compares its client with _api before applying an answer.
 */
#include "services/accounts/account_session.h"

#include "services/accounts/credential_store.h"
#include "services/accounts/personal_library.h"
#include "services/parental/parental_lock.h"
#include "services/settings/preferences.h"
#include "services/xtream/stream_address.h"
#include "services/xtream/xtream_api.h"
#include "services/xtream/xtream_exception.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSet>
#include <chrono>
#include <utility>

Q_LOGGING_CATEGORY(lcAccounts, "ombrix.appstate")

namespace {

const QString kAccounts = QStringLiteral("accounts");
const QString kCurrent = QStringLiteral("currentAccount");
// Followed by the account's id, so each account has its own cached status.
const QString kUserInfo = QStringLiteral("userInfo_");

// A QJsonDocument holds only an array or an object, so the value is turned into one of the two.
// Anything that is not an array goes through toObject(), which makes a plain number or string come
// out as "{}".
QString compact(const QJsonValue& value) {
    return QString::fromUtf8(value.isArray()
                                 ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

// An absent key and text that does not parse both give a null document, whose array() and object()
// are empty. Callers therefore need no error path of their own.
QJsonDocument stored(Preferences* prefs, const QString& key) {
    if (!prefs->contains(key))
        return {};
    QJsonParseError error;
    auto doc = QJsonDocument::fromJson(prefs->value(key).toString().toUtf8(), &error);
    // Only the part before the first underscore is logged: "userInfo_abc" appears as "userInfo",
    // without the account's id.
    if (error.error != QJsonParseError::NoError)
        qCWarning(lcAccounts) << "skipping undecodable" << key.section('_', 0, 0);
    return doc;
}

} // namespace

AccountSession::AccountSession(Preferences* prefs, CredentialStore* credentials, QObject* parent)
    : QObject(parent), _prefs(prefs), _credentials(credentials),
      _library(new PersonalLibrary(prefs, this)) {}

AccountSession::~AccountSession() = default;

// Made without the switch callback, so a client that is only trying out an account cannot change
// the stored one. login() and edit() copy its account back themselves once the sign-in has worked.
std::shared_ptr<XtreamApi> AccountSession::makeClient(const Account& account) const {
    return _makeApi(account, false);
}

std::shared_ptr<XtreamApi> AccountSession::_makeApi(const Account& account, bool follow) const {
    XtreamApiOptions options = _xtreamOptions;
    // The current account's client moves the stored account along when it changes servers.
    if (follow)
        options.onSwitch = [self = const_cast<AccountSession*>(this)](const Account& a) {
            // The method is const but the callback changes the session, hence the const_cast
            // above.
            self->moveToServer(a);
        };
    // Deleted on the event loop: the last owner may let go inside one of its answers.
    return std::shared_ptr<XtreamApi>(new XtreamApi(account, options),
                                      [](XtreamApi* api) { api->deleteLater(); });
}

// Without an HTTP client of its own in the playlist options, a playlist shares the one set for the
// server clients. Deletion is deferred to the event loop here too.
std::shared_ptr<PlaylistClient> AccountSession::_makePlaylist(const Account& account) const {
    PlaylistClientOptions options = _playlistOptions;
    if (!options.network)
        options.network = _xtreamOptions.network;
    return std::shared_ptr<PlaylistClient>(new PlaylistClient(account, options),
                                           [](PlaylistClient* client) { client->deleteLater(); });
}

// The copy on disk comes first when there is one, because it wraps the same client. Without any
// account the result is null, so callers must check it.
std::shared_ptr<CatalogueProvider> AccountSession::catalogues() const {
    if (_snapshots)
        return _snapshots;
    if (_api)
        return _api;
    return _playlist;
}

void AccountSession::setCatalogueCopies(const QString& folder) {
    if (folder.isEmpty())
        _copies.reset();
    else
        _copies.emplace(folder);
    _wrapCatalogues();
}

void AccountSession::_forgetCopies(const QString& accountId) {
    if (!_copies)
        return;
    // take() also drops the flag from the map, so an account added later under the same id gets a
    // fresh flag instead of one that is already raised. The flag is raised before the copies are
    // removed, so a wrapper still alive can tell that its account is gone.
    if (const auto flag = _copiesRetired.take(accountId))
        *flag = true;
    _copies->remove(accountId);
}

// Rebuilds the wrapper to match the current client. It runs after each change of _api or
// _playlist; while both are set for a moment during a switch, _api wins.
void AccountSession::_wrapCatalogues() {
    std::shared_ptr<CatalogueProvider> source = _api;
    QString accountId;
    if (_api)
        accountId = _api->account().id();
    else if (_playlist) {
        source = _playlist;
        accountId = _playlist->account().id();
    }
    if (!_copies || !source) {
        _snapshots.reset();
        return;
    }
    // The same source keeps its wrapper, so setting the other, unused client to null does not
    // throw away a wrapper in use.
    if (_snapshots && _snapshots->source() == source)
        return;
    SnapshotCataloguesOptions options;
    options.accountId = accountId;
    options.copies = *_copies;
    options.keepAddresses = !_api;
    // The flag is shared by all wrappers made for one account id, so raising it once in
    // _forgetCopies reaches older wrappers that are still finishing as well.
    auto& retired = _copiesRetired[accountId];
    if (!retired)
        retired = std::make_shared<std::atomic_bool>(false);
    options.retired = retired;
    _snapshots = std::shared_ptr<SnapshotCatalogues>(
        new SnapshotCatalogues(std::move(source), std::move(options)),
        [](SnapshotCatalogues* snapshots) { snapshots->deleteLater(); });
}

// Leaves exactly one kind of client set. The other kind is cleared first, so the wrapper built
// last belongs to the new client.
void AccountSession::_useClientOf(const Account& account) {
    if (account.isPlaylist()) {
        _setApi(nullptr);
        // A playlist client that already serves an equal account is kept: login() sets the source
        // that has just read the playlist, and _activate must not replace it with an unread one. A
        // server account gets a new client every time.
        if (!_playlist || _playlist->account() != account)
            _setPlaylist(_makePlaylist(account));
    } else {
        _setPlaylist(nullptr);
        _setApi(_makeApi(account, true));
    }
}

void AccountSession::_setPlaylist(std::shared_ptr<PlaylistClient> playlist) {
    if (playlist == _playlist)
        return;
    _playlist = std::move(playlist);
    _wrapCatalogues();
    _noticeClientChange();
}

// Since _makeApi returns a new object each time, the equality test mostly catches clearing a
// client that is already absent, which then causes no notice.
void AccountSession::_setApi(std::shared_ptr<XtreamApi> api) {
    if (api == _api)
        return;
    _api = std::move(api);
    _wrapCatalogues();
    _noticeClientChange();
}

void AccountSession::_noticeClientChange() {
    // Several replacements in one operation make one notice.
    if (std::exchange(_clientNoticeDue, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked again here because load() clears the flag to cancel a notice that is already
            // queued.
            if (std::exchange(_clientNoticeDue, false))
                emit clientChanged();
        },
        Qt::QueuedConnection);
}

// ---- getters ------------------------------------------------------------------------------

std::optional<Account> AccountSession::current() const {
    // Gives a copy, which stays valid when the list changes. An id that matches no account counts
    // as no current account, so code that needs a usable account asks current() and not
    // _currentId.
    if (!_currentId)
        return std::nullopt;
    for (const Account& a : _accounts)
        if (a.id() == *_currentId)
            return a;
    return std::nullopt;
}

// ---- load and activation --------------------------------------------------------------------

Async<void> AccountSession::load() {
    const QJsonArray list = stored(_prefs, kAccounts).array();
    QList<QJsonObject> records;
    // Every password is asked for at once: a keyring that hangs costs one time limit, not one
    // per account.
    QHash<QString, QFuture<CredentialResult>> reads;
    for (const QJsonValue& element : list) {
        if (!element.isObject()) {
            qCWarning(lcAccounts) << "skipping a stored account that is not an object";
            continue;
        }
        records << element.toObject();
        const QString id = Account::fromJson(records.last()).id();
        // A record that still carries its password needs no read. That password is not in
        // _storedSecrets, so the next save hands it to the credential store. Two records with the
        // same id share one read.
        if (records.last().value("password").toString().isEmpty() && !reads.contains(id))
            reads.insert(id, _credentials->read(id));
    }
    QList<Account> accounts;
    for (QJsonObject record : records) {
        const QString id = Account::fromJson(record).id();
        if (reads.contains(id)) {
            // The reads are already running, so awaiting them in turn takes about as long as the
            // slowest one, not their sum.
            const CredentialResult secret = co_await reads.value(id);
            _takeSecret(id, secret);
            record.insert("password", secret.password);
        }
        accounts << Account::fromJson(record);
    }
    // The list is set in one step after the last password has arrived; nobody sees half-filled
    // accounts during the waits.
    _accounts = accounts;
    if (_prefs->contains(kCurrent))
        _currentId = _prefs->value(kCurrent).toString();
    if (const auto account = current())
        _activate(*account);
    _clientNoticeDue = false; // nothing has loaded yet: the first client is no change
    _announce();
}

// Sorts an answer into three cases: a password found, a failed read, and a store that answered but
// has none. Only the failed read marks the account as unread.
void AccountSession::_takeSecret(const QString& accountId, const CredentialResult& secret) {
    if (secret.found()) {
        _storedSecrets.insert(accountId, secret.password);
        _unreadSecrets.remove(accountId);
    } else if (!secret.ok()) {
        qCWarning(lcAccounts).noquote()
            << "could not read the password of account" << accountId << "-" << secret.error;
        _unreadSecrets.insert(accountId, secret.error);
    } else {
        _unreadSecrets.remove(accountId);
    }
}

// Needs no saved state but does not save either: callers follow with _saveAccounts and _announce
// where the change must last. The old status is reset before the cached one is read, so an account
// without a cached status never shows the previous account's.
void AccountSession::_activate(const Account& account) {
    _currentId = account.id();
    _useClientOf(account);
    _userInfo.reset();
    const QString key = kUserInfo + account.id();
    if (_prefs->contains(key))
        _userInfo = UserInfo::fromJson(stored(_prefs, key).object());
    _library->load(account.id());
}

void AccountSession::_storeUserInfo(const QString& accountId, const UserInfo& info) {
    _prefs->setValue(kUserInfo + accountId, compact(info.toJson()));
}

Async<void> AccountSession::_saveAccounts() {
    // Passwords to write are those never confirmed by the store or different from the confirmed
    // text. A failed write leaves _storedSecrets as it was, so the next save tries that password
    // again. They are copied out because _accounts may change during the writes below.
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
            qCWarning(lcAccounts).noquote()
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
    // Without a current account the stored id is left alone, which is why remove() deletes the key
    // itself.
    if (_currentId)
        _prefs->setValue(kCurrent, *_currentId);
}

std::optional<QString> AccountSession::passwordFailure(const QString& accountId) const {
    const auto it = _unreadSecrets.constFind(accountId);
    if (it == _unreadSecrets.constEnd())
        return std::nullopt;
    return *it;
}

// An account whose password is unread gives nothing, because an address built with the empty
// password could not work. If withCredentials returns an empty text, the stored address is handed
// back unchanged.
std::optional<QString> AccountSession::streamAddress(const QString& accountId,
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

// The id is taken by value, as in the other coroutines here: a reference could dangle once the
// coroutine is suspended.
Async<void> AccountSession::_readPasswordAgain(QString accountId) {
    if (!_unreadSecrets.contains(accountId))
        co_return;
    const QStringList ids(accountId);
    co_await _readPasswordsAgain(ids);
}

Async<void> AccountSession::readPasswordsAgain() {
    co_await _readPasswordsAgain(_unreadSecrets.keys());
    _announce();
}

Async<void> AccountSession::_readPasswordsAgain(QStringList accountIds) {
    QHash<QString, QFuture<CredentialResult>> reads;
    for (const QString& id : accountIds)
        reads.insert(id, _credentials->read(id)); // all at once, as at start
    // The loop runs over a local map, so changes to _unreadSecrets during a wait do not disturb
    // it.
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
            // The account is rebuilt from its fields with the new password. If it is the current
            // one, its client must be rebuilt too, since the old client was made with the empty
            // password.
            Account::Fields fields = a.fields();
            fields.password = secret.password;
            a = Account(fields);
            if (_currentId == id)
                _useClientOf(a);
        }
    }
}

// ---- sign-in ------------------------------------------------------------------------------

Async<void> AccountSession::login(Account account) {
    if (account.isPlaylist()) {
        // Read before anything is kept; the source that read it becomes the current one.
        auto source = _makePlaylist(account);
        co_await source->playlist();
        _unreadSecrets.remove(account.id());
        _removeAll(account.id());
        _accounts << account;
        _setPlaylist(source);
        _activate(account);
        co_await _saveAccounts();
        _announce();
        co_return;
    }
    // Nothing is stored until authenticate() has succeeded. If it throws, the exception reaches
    // the caller and the accounts, the client and the status are as before.
    auto temp = makeClient(account);
    const UserInfo info = co_await temp->authenticate();
    // Read back from the client after the sign-in, since the client may have changed servers on
    // the way.
    const Account signedIn = temp->account();
    _unreadSecrets.remove(signedIn.id()); // the password just worked
    _removeAll(signedIn.id());
    _accounts << signedIn;
    _activate(signedIn);
    // Must come after _activate, which resets the status and loads the older cached one.
    _userInfo = info;
    _storeUserInfo(signedIn.id(), info);
    co_await _saveAccounts();
    _announce();
    emit this->signedIn(signedIn);
}

void AccountSession::_removeAll(const QString& id) {
    _accounts.removeIf([&](const Account& a) { return a.id() == id; });
}

// ---- status -------------------------------------------------------------------------------

bool AccountSession::_statusWorks(const UserInfo& info) {
    // The comparison ignores case, and a missing status counts as working: "Active" and "" give
    // true, "Expired" gives false.
    const QString status = info.status.toLower();
    return status.isEmpty() || status == QLatin1String("active");
}

Async<bool> AccountSession::currentWorks() {
    // A playlist has no status to ask: its screens tell what cannot be read.
    if (!_api)
        co_return _playlist != nullptr;
    co_await _readPasswordAgain(_api->account().id());
    // Taken only after the wait, because a password that has just been read replaces _api with a
    // new client.
    auto client = _api;
    if (!client)
        co_return false;
    const QString id = client->account().id();
    // An empty password would only earn "wrong password" from the server.
    if (const auto failure = passwordFailure(id))
        throw PasswordUnavailable(*failure);
    // The outcome is recorded and judged after the try block, since C++ does not allow co_await
    // inside a catch handler and the panel probe below needs one.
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
        // If the account was switched during the request, the answer is neither stored nor shown,
        // but the caller still gets the verdict for the client it asked about.
        if (client == _api) {
            _userInfo = info;
            _storeUserInfo(id, *info);
            _announce();
        }
        co_return _statusWorks(*info);
    }
    // An error that is not an XtreamException says nothing about the account, so it does not count
    // as failing.
    if (foreignError)
        co_return true;
    if (failure == XtreamException::invalidLogin)
        co_return false;
    if (!_panelProbe)
        co_return true;
    // The server did not answer: when the panel does not either, the device is offline.
    const bool panelAnswers = co_await _panelProbe();
    // Panel reachable but server silent gives false, the server is at fault. Neither reachable
    // gives true, so an offline device does not condemn the account.
    co_return !panelAnswers;
}

// Failures of the sign-in are swallowed, which lets switchTo and others start it without awaiting
// it. An account with an unread password is not asked at all.
Async<void> AccountSession::refreshUserInfo() {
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
            _announce();
        }
    } catch (...) {
        // The cached status stays in use.
    }
}

void AccountSession::_retryMain() {
    const auto account = current();
    // An account already on its main server causes no request here.
    if (account && account->server() != account->mainServer())
        refreshUserInfo();
}

void AccountSession::moveToServer(const Account& account) {
    for (Account& a : _accounts) {
        if (a.id() != account.id())
            continue;
        // Replaces the stored account with the same id. An account removed in the meantime is not
        // found, so nothing is saved or signalled.
        a = account;
        _saveAccounts();
        emit serverSwitched(account);
        return;
    }
}

// ---- editing -----------------------------------------------------------------------------

Async<void> AccountSession::edit(QString accountId, QString name, QString server, QString username,
                                 QString password) {
    std::optional<Account> existing;
    for (const Account& a : _accounts)
        if (a.id() == accountId)
            existing = a;
    // A playlist's links are not edited here: it is added again instead.
    if (!existing || existing->isPlaylist())
        throw XtreamException(XtreamException::connectionError);
    // Only a kept password needs to be readable; typing a new one gets past a failed read.
    if (password.isEmpty())
        if (const auto failure = passwordFailure(accountId))
            throw PasswordUnavailable(*failure);
    // Starting from the existing fields keeps the id and everything the form does not offer.
    Account::Fields fields = existing->fields();
    fields.username = username.trimmed();
    fields.name = name.trimmed().isEmpty() ? fields.username : name.trimmed();
    if (!password.isEmpty())
        fields.password = password;
    const QString address = Account::normalizeServer(server);
    // Both the server in use and the main one count as unchanged. An account with main A that is
    // on backup B keeps its hosts whether the form holds A or B; only a third address C clears
    // them.
    if (address != existing->server() && address != existing->mainServer()) {
        // An address of the viewer's own: the panel's hosts and backups no longer apply.
        fields.server = address;
        fields.primary.clear();
        fields.backups.clear();
        fields.dnsId.reset();
    }
    auto temp = makeClient(Account(fields));
    const UserInfo info = co_await temp->authenticate();
    const Account edited = temp->account();
    bool found = false;
    // The list is searched again because it may have changed during the sign-in. The exchange
    // makes sure only the first match is replaced.
    for (Account& a : _accounts)
        if (a.id() == accountId && !std::exchange(found, true))
            a = edited; // in place: the list keeps its order
    if (!found)
        co_return;                    // removed while signing in
    _unreadSecrets.remove(accountId); // the password just worked
    _storeUserInfo(accountId, info);
    if (_currentId == accountId) {
        // The trial client does not report server changes, so the current account gets a new one
        // that does. Playlists were refused above, so _playlist needs no care.
        _setApi(_makeApi(edited, true));
        _userInfo = info;
    }
    co_await _saveAccounts();
    _announce();
    emit this->edited(edited);
}

// ---- switching and removal ----------------------------------------------------------------

Async<void> AccountSession::switchTo(Account account) {
    _activate(account);
    co_await _saveAccounts();
    _announce();
    // Not awaited: switched() goes out without waiting for the server, and the status follows when
    // it arrives.
    refreshUserInfo();
    emit switched();
}

Async<void> AccountSession::remove(Account account) {
    const QString id = account.id();
    _removeAll(id);
    // Listeners hear of the removal after the account has left the list but before its stored data
    // is deleted.
    emit accountRemoved(id);
    emit removedByViewer(account);
    _forgetCopies(id);
    _prefs->remove(kUserInfo + id);
    for (const QString& key : PersonalLibrary::keysFor(id) + ParentalLock::keysFor(id))
        _prefs->remove(key);
    whenFinished(this, _credentials->remove(id), [id](QFuture<CredentialResult> removed) {
        // A cancelled future finishes without a result, and calling result() on it would be
        // invalid, so the count is checked first.
        if (removed.resultCount() > 0 && !removed.result().ok())
            qCWarning(lcAccounts).noquote() << "could not delete the password of account" << id
                                            << "-" << removed.result().error;
    });
    _storedSecrets.remove(id);
    _unreadSecrets.remove(id);
    if (_currentId == id) {
        _currentId.reset();
        _setApi(nullptr);
        _setPlaylist(nullptr);
        _userInfo.reset();
        _prefs->remove(kCurrent);
        // The first remaining account takes over. With none left, the clients, the status and the
        // stored current id stay cleared.
        if (!_accounts.isEmpty())
            _activate(_accounts.first());
    }
    co_await _saveAccounts();
    _announce();
}

Async<void> AccountSession::reload() {
    // The client's cache is cleared before the wrapper restarts, so the restart does not begin
    // from the lists cached so far. For a playlist account the status request at the end returns
    // at once.
    if (_api)
        _api->clearCache();
    if (_playlist) {
        _playlist->refreshGuide(); // on demand, however recent the guide is
        _playlist->clearCache();
    }
    if (_snapshots)
        _snapshots->restart();
    emit reloading();
    co_await refreshUserInfo();
}

// ---- the panel's playlists and hosts -------------------------------------------------------

namespace {

// The account `next` as it should be stored when `existing` is the same playlist: a device
// that is on one of the playlist's backups stays there, remembering the main address.
Account keepBackupInUse(const Account& existing, const Account& next) {
    const QString inUse = Account::normalizeServer(existing.server());
    // With main address A and backup B, a device on B gets main A and server B. A device on an
    // address no longer listed takes `next` as it is.
    if (inUse != next.server() && next.servers().contains(inUse)) {
        const QString main = next.primary().isEmpty() ? next.server() : next.primary();
        return next.copyWith(main, inUse);
    }
    return next;
}

} // namespace

Async<bool> AccountSession::mergeAssigned(QList<Account> assigned) {
    bool changed = false;
    bool signedIn = false;

    const bool hadOldPanelAccount =
        std::any_of(_accounts.begin(), _accounts.end(),
                    [](const Account& a) { return a.id() == QLatin1String("panel"); });
    // An empty assignment leaves the account with the id "panel" out of this step, so it goes only
    // when playlists arrive to replace it.
    if (!assigned.isEmpty() && hadOldPanelAccount) {
        _removeAll("panel");
        emit accountRemoved(QStringLiteral("panel"));
        _forgetCopies(QStringLiteral("panel"));
        if (_currentId == QLatin1String("panel"))
            _currentId.reset();
        changed = true;
    }

    for (Account next : assigned) {
        std::optional<Account> existing;
        for (const Account& a : _accounts)
            if (a.id() == next.id()) {
                existing = a;
                break;
            }
        if (existing)
            next = keepBackupInUse(*existing, next);
        // Compared after the backup has been kept, so a device on a backup does not look changed
        // on each merge. An unchanged account keeps its client and its place in the list.
        if (existing && existing->server() == next.server() && existing->sameServers(next) &&
            existing->username() == next.username() && existing->password() == next.password() &&
            existing->name() == next.name())
            continue;
        // As long as no account is current, each assigned one is tried in turn, and the first that
        // signs in ends the trying. One that fails is still added below, without becoming current.
        if (!current()) {
            bool ok = true;
            try {
                co_await login(next);
            } catch (...) {
                ok = false;
            }
            if (ok) {
                signedIn = true;
                // login() has already saved and announced, so `changed` is not needed for this
                // account.
                continue;
            }
        }
        _removeAll(next.id());
        _unreadSecrets.remove(next.id()); // the panel's password replaces the unread one
        _accounts << next;
        if (_currentId == next.id()) {
            _activate(next);
            if (next.server() != next.mainServer())
                refreshUserInfo();
        }
        changed = true;
    }

    QSet<QString> assignedIds;
    for (const Account& a : assigned)
        assignedIds.insert(a.id());
    // A copy, because the loop removes entries from _accounts.
    const QList<Account> snapshot = _accounts;
    for (const Account& a : snapshot) {
        if (!a.fromPanel() || assignedIds.contains(a.id()))
            continue;
        const bool isCurrent = _currentId == a.id();
        // The size is read afresh each time. With panel accounts P1 (current) and P2 and nothing
        // assigned, P1 is removed and P2 activated; P2 is then the only, current account and
        // stays.
        if (isCurrent && _accounts.size() == 1)
            continue; // never leave the device without its only, current account
        _removeAll(a.id());
        emit accountRemoved(a.id());
        _forgetCopies(a.id());
        if (isCurrent) {
            _currentId.reset();
            _setApi(nullptr);
            _setPlaylist(nullptr);
            _userInfo.reset();
            if (!_accounts.isEmpty())
                _activate(_accounts.first());
        }
        changed = true;
    }

    if (changed) {
        co_await _saveAccounts();
        _announce();
    }
    co_return signedIn;
}

Async<void> AccountSession::followHosts(QMap<qint64, ResellerInfo> resellers) {
    bool accountChanged = false;
    for (qsizetype k = 0; k < _accounts.size(); ++k) {
        const Account old = _accounts[k];
        // An account without a reseller id is looked up under 0. An unknown reseller gives an
        // empty host list, so the account is left as it is.
        const QList<PanelHost> hosts = resellers.value(old.rid().value_or(0)).hosts;
        for (const PanelHost& host : hosts) {
            if (!old.dnsId() || host.id != *old.dnsId())
                continue;
            // Rebuilt with the host's address as its server and no separate main address;
            // keepBackupInUse then puts back a backup the device is using. Id, name, user name and
            // password carry over.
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
    if (!accountChanged)
        co_return;
    co_await _saveAccounts();
    // Activation builds the current client from the stored account, so that it works with the new
    // hosts.
    if (const auto account = current())
        _activate(*account);
    _announce();
    _retryMain();
}

void AccountSession::_announce() {
    Shown now{currentId(), hasCurrent(), _accounts, _userInfo, passwordsUnread()};
    // The new state is recorded before any signal goes out. A slot that leads to another
    // _announce() then compares with this state and does not repeat the same signals.
    const Shown before = std::exchange(_shown, now);
    // Both are compared because an id can be set without matching an account, so one may change
    // without the other.
    if (now.currentId != before.currentId || now.hasCurrent != before.hasCurrent)
        emit currentChanged();
    if (now.accounts != before.accounts)
        emit accountsChanged();
    if (now.userInfo != before.userInfo)
        emit userInfoChanged();
    if (now.passwordsUnread != before.passwordsUnread)
        emit passwordsUnreadChanged();
}
