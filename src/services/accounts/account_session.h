#pragma once

#include "models/account.h"
#include "models/reseller_info.h"
#include "models/user_info.h"
#include "services/accounts/password_unavailable.h"
#include "services/async.h"
#include "services/catalogue/snapshot_catalogues.h"
#include "services/playlist/playlist_client.h"
#include "services/xtream/xtream_api.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class CredentialStore;
struct CredentialResult;
class PersonalLibrary;
class Preferences;

// The accounts on the device and the current one: its server client, its cached status, its
// passwords as the credential store gave them and (through `library`) the viewer's personal
// library. Every asynchronous answer is applied only while the client it was started with is
// still the current one. What the provider panel must hear of (a sign-in, an edit, a removal,
// a server switch) is told by a signal; the panel's side listens.
class AccountSession : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentId READ currentId NOTIFY currentChanged FINAL)
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY currentChanged FINAL)
    Q_PROPERTY(int accountCount READ accountCount NOTIFY accountsChanged FINAL)
    Q_PROPERTY(bool passwordsUnread READ passwordsUnread NOTIFY passwordsUnreadChanged FINAL)

public:
    // Whether the provider panel answers; asked when the current account's server does not, to
    // tell an offline device from a dead server.
    using PanelProbe = std::function<QFuture<bool>()>;

    AccountSession(Preferences* prefs, CredentialStore* credentials, QObject* parent = nullptr);
    ~AccountSession() override;

    // Time limits and HTTP client of every server client made from now on (tests scale them).
    void setXtreamOptions(XtreamApiOptions options) { _xtreamOptions = std::move(options); }
    // Without a probe (no panel) a server that does not answer does not count as failing.
    void setPanelProbe(PanelProbe probe) { _panelProbe = std::move(probe); }

    // The stored accounts with their passwords; the current one gets its client.
    Async<void> load();

    const QList<Account>& accounts() const { return _accounts; }
    QString currentId() const { return _currentId.value_or(QString()); }
    std::optional<Account> current() const;
    bool hasCurrent() const { return current().has_value(); }
    int accountCount() const { return int(_accounts.size()); }
    const std::optional<UserInfo>& userInfo() const { return _userInfo; }
    // The current account's server client; none for a playlist account.
    std::shared_ptr<XtreamApi> api() const { return _api; }
    // The current playlist account's source; none for a server account.
    std::shared_ptr<PlaylistClient> playlist() const { return _playlist; }
    // Where the current account's lists come from, whichever kind it is.
    std::shared_ptr<CatalogueProvider> catalogues() const;
    PersonalLibrary* library() const { return _library; }
    // Why the stored password of an account could not be read, when it could not.
    std::optional<QString> passwordFailure(const QString& accountId) const;
    // Some stored password could not be read from the credential store.
    bool passwordsUnread() const { return !_unreadSecrets.isEmpty(); }
    // A stream address kept without credentials (StreamAddress), made whole on the account's
    // current server with its credentials; absent when the account is gone or its password
    // could not be read.
    std::optional<QString> streamAddress(const QString& accountId, const QString& stored) const;
    // A client for an account that is not (yet) the current one, with the session's options.
    std::shared_ptr<XtreamApi> makeClient(const Account& account) const;

    // Time limits and HTTP client of every playlist source made from now on.
    void setPlaylistOptions(PlaylistClientOptions options) { _playlistOptions = options; }
    // Where the accounts' catalogue copies are kept; empty (the default): none are, and
    // catalogues() is the client itself. Set before load().
    void setCatalogueCopies(const QString& folder);
    // The current account's lists with its copy on disk; none without a copies folder.
    std::shared_ptr<SnapshotCatalogues> snapshots() const { return _snapshots; }

    // Signs in and makes the account the current one. A playlist account is read first: a
    // playlist that cannot be read (XtreamException with a PlaylistClient code) keeps nothing.
    Async<void> login(Account account);
    // Changes an account's name, server, user name and password in place, keeping its id and so
    // its favourites, recents and positions. An empty password keeps the stored one. The new
    // details are signed in first: a failure (XtreamException, or PasswordUnavailable for a
    // kept password the keyring did not give) changes nothing.
    Async<void> edit(QString accountId, QString name, QString server, QString username,
                     QString password);
    Async<void> switchTo(Account account);
    Async<void> remove(Account account);
    // Drops the cached catalogue, asks for the status again and has the panel synchronised.
    Async<void> reload();
    Async<void> refreshUserInfo();
    Async<bool> currentWorks();
    // Asks the credential store again, at once, for every password it could not give; the
    // current account gets a new client when its password arrives.
    Async<void> readPasswordsAgain();

    // The panel's side: its assigned playlists merged in (added, changed, the unassigned
    // removed); answers whether one of them was signed in as the current account.
    Async<bool> mergeAssigned(QList<Account> assigned);
    // An account's client moved to another of its servers (a backup, or back to the main
    // one): the stored account follows and serverSwitched tells the panel.
    void moveToServer(const Account& account);
    // The panel's side: the reseller hosts the accounts' DNS ids now stand for.
    Async<void> followHosts(QMap<qint64, ResellerInfo> resellers);

signals:
    void currentChanged();
    void accountsChanged();
    void userInfoChanged();
    void passwordsUnreadChanged();
    // The current account's server client was replaced (another account, server, playlist or
    // password) or went away. Told once the operation that replaced it has run on, so a screen
    // that loads asks the new client; answers of the old one are never applied.
    void clientChanged();
    // The account is no longer on the device; what was kept for it should go too.
    void accountRemoved(const QString& accountId);

    // For the panel: the viewer signed in with, edited or removed an account; a client moved
    // an account to another of its servers; the viewer switched or asked for a reload.
    void signedIn(const Account& account);
    void edited(const Account& account);
    void removedByViewer(const Account& account);
    void serverSwitched(const Account& account);
    void switched();
    void reloading();

private:
    std::shared_ptr<XtreamApi> _makeApi(const Account& account, bool follow) const;
    void _setApi(std::shared_ptr<XtreamApi> api);
    void _setPlaylist(std::shared_ptr<PlaylistClient> playlist);
    void _noticeClientChange();
    void _wrapCatalogues();
    // An account's copies go with it.
    void _forgetCopies(const QString& accountId);
    std::shared_ptr<PlaylistClient> _makePlaylist(const Account& account) const;
    // The current account's client of its own kind.
    void _useClientOf(const Account& account);
    void _activate(const Account& account);
    Async<void> _saveAccounts();
    void _retryMain();
    void _storeUserInfo(const QString& accountId, const UserInfo& info);
    void _removeAll(const QString& id);
    Async<void> _readPasswordAgain(QString accountId);
    Async<void> _readPasswordsAgain(QStringList accountIds);
    void _takeSecret(const QString& accountId, const CredentialResult& secret);
    // Tells each property that changed since the last call, and only those.
    void _announce();
    static bool _statusWorks(const UserInfo& info);

    struct Shown {
        QString currentId;
        bool hasCurrent = false;
        QList<Account> accounts;
        std::optional<UserInfo> userInfo;
        bool passwordsUnread = false;
    };

    Preferences* _prefs;
    CredentialStore* _credentials;
    PersonalLibrary* _library;
    XtreamApiOptions _xtreamOptions;
    PlaylistClientOptions _playlistOptions;
    PanelProbe _panelProbe;

    QList<Account> _accounts;
    std::optional<QString> _currentId;
    std::optional<UserInfo> _userInfo;
    std::shared_ptr<XtreamApi> _api;
    std::shared_ptr<PlaylistClient> _playlist;
    std::optional<CatalogueCopies> _copies;
    std::shared_ptr<SnapshotCatalogues> _snapshots;
    // Per account with a copies provider made this run: set when the account goes.
    QHash<QString, std::shared_ptr<std::atomic_bool>> _copiesRetired;
    bool _clientNoticeDue = false;
    Shown _shown;
    // Passwords as the credential store last confirmed them, so a save writes only changes.
    QHash<QString, QString> _storedSecrets;
    // Accounts whose stored password could not be read, with the store's message. Their
    // in-memory password is empty and must never be written over the stored one.
    QHash<QString, QString> _unreadSecrets;
};
