#pragma once

#include "models/account.h"
#include "models/panel_config.h"
#include "models/reseller_info.h"
#include "models/user_info.h"
#include "services/async.h"
#include "services/faults/fault_report.h"
#include "services/faults/play_error.h"
#include "services/panel/device_identity.h"
#include "services/panel/panel_api.h"
#include "services/xtream/xtream_api.h"

#include <QException>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class CredentialStore;
struct CredentialResult;
class PanelTransport;
class PersonalLibrary;
class Preferences;

// An account's password could not be read from the credential store: signing in with it would
// only send an empty password. `message` is the store's own text.
class PasswordUnavailable : public QException {
public:
    explicit PasswordUnavailable(const QString& message)
        : _message(message), _what(message.toUtf8()) {}
    const QString& message() const { return _message; }
    const char* what() const noexcept override { return _what.constData(); }
    void raise() const override { throw *this; }
    PasswordUnavailable* clone() const override { return new PasswordUnavailable(*this); }

private:
    QString _message;
    QByteArray _what;
};

// The program's central state: the accounts, the current one with its server client and
// cached status, the panel's remote configuration and reseller data, and (through `library`)
// the viewer's personal library of the current account. Every asynchronous answer is applied
// only while the client it was started with is still the current one.
class AppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentId READ currentId NOTIFY changed FINAL)
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY changed FINAL)
    Q_PROPERTY(int accountCount READ accountCount NOTIFY changed FINAL)
    Q_PROPERTY(QString supportNumber READ supportNumber NOTIFY changed FINAL)
    Q_PROPERTY(QString brandLogo READ brandLogo NOTIFY changed FINAL)
    Q_PROPERTY(bool panelConfigured READ panelConfigured CONSTANT FINAL)
    Q_PROPERTY(bool manualHost READ manualHost NOTIFY changed FINAL)
    Q_PROPERTY(bool pairOffered READ pairOffered NOTIFY changed FINAL)
    Q_PROPERTY(bool matchesOffered READ matchesOffered NOTIFY changed FINAL)
    Q_PROPERTY(QString mac READ mac CONSTANT FINAL)
    Q_PROPERTY(bool passwordsUnread READ passwordsUnread NOTIFY changed FINAL)

public:
    using OnSwitch = std::function<void(const Account&)>;

    struct Timing {
        std::chrono::milliseconds panelCheck{60'000};
        // An account at its connection limit is checked again after this, once.
        std::chrono::milliseconds limitRecheck{4'000};
    };

    AppState(Preferences* prefs, CredentialStore* credentials, PanelTransport* transport,
             QObject* parent = nullptr);
    ~AppState() override;

    // Time limits and HTTP client of every server client made from now on (tests scale them).
    void setXtreamOptions(XtreamApiOptions options) { _xtreamOptions = std::move(options); }
    void setTiming(Timing timing) { _timing = timing; }
    // Identity source for tests (the machine id otherwise).
    void setPlatformId(std::function<QByteArray()> platformId) {
        _platformId = std::move(platformId);
    }

    Async<void> load();

    // ---- getters
    const QList<Account>& accounts() const { return _accounts; }
    QString currentId() const { return _currentId.value_or(QString()); }
    std::optional<Account> current() const;
    bool hasCurrent() const { return current().has_value(); }
    int accountCount() const { return int(_accounts.size()); }
    const std::optional<UserInfo>& userInfo() const { return _userInfo; }
    std::shared_ptr<XtreamApi> api() const { return _api; }
    PanelApi panel() const;
    bool panelConfigured() const;
    // Fault and crash reports go to the panel, which knows the device by its MAC.
    bool canReportFaults() const { return panelConfigured() && !_identity.mac().isEmpty(); }
    const DeviceIdentity& identity() const { return _identity; }
    QString mac() const { return _identity.mac(); }
    QString supportNumber() const;
    QString brandLogo() const;
    const QMap<qint64, ResellerInfo>& resellers() const { return _resellers; }
    // Why the stored password of an account could not be read, when it could not.
    std::optional<QString> passwordFailure(const QString& accountId) const;
    // Some stored password could not be read from the credential store.
    bool passwordsUnread() const { return !_unreadSecrets.isEmpty(); }
    // A stream address kept without credentials (StreamAddress), made whole on the account's
    // current server with its credentials; absent when the account is gone or its password
    // could not be read.
    std::optional<QString> streamAddress(const QString& accountId, const QString& stored) const;
    PersonalLibrary* library() const { return _library; }

    // The panel's remote configuration.
    const std::optional<PanelMessage>& loginMessage() const { return _panelConfig.login; }
    const std::optional<PanelMessage>& notice() const { return _panelConfig.notice; }
    const std::optional<PanelMessage>& homeGreeting() const { return _panelConfig.home; }
    const std::optional<PanelWelcome>& welcome() const { return _panelConfig.welcome; }
    bool manualHost() const { return _panelConfig.manualHost; }
    bool pairOffered() const { return _panelConfig.pair; }
    bool matchesOffered() const { return _panelConfig.matches; }
    const PlayErrors& playErrors() const { return _panelConfig.playErrors; }
    const std::optional<PanelUpdate>& update() const { return _panelConfig.update; }

    // ---- operations
    Async<void> login(Account account);
    Async<void> loginWithCode(QString username, QString password, QString code, QString name);
    Async<bool> applyAssigned();
    // Changes an account's name, server, user name and password in place, keeping its id and so
    // its favourites, recents and positions. An empty password keeps the stored one. The new
    // details are signed in first: a failure (XtreamException, or PasswordUnavailable for a
    // kept password the keyring did not give) changes nothing.
    Async<void> edit(QString accountId, QString name, QString server, QString username,
                     QString password);
    Async<void> switchTo(Account account);
    Async<void> remove(Account account);
    Async<void> reload();
    Async<void> refreshUserInfo();
    Async<bool> currentWorks();
    Async<bool> syncWithPanel();
    Async<void> loadPanelInfo();
    // Asks the credential store again, at once, for every password it could not give; the
    // current account gets a new client when its password arrives. Notifies at the end.
    Async<void> readPasswordsAgain();

    void _activate(const Account& account);
    Async<void> _saveAccounts();
    void _serverSwitched(const Account& account);
    void _retryMain();
    Async<void> _reportAll();
    void _loadResellers();
    void _saveResellers();

    // Why the current account's streams fail: asks its server and, when that does not answer,
    // the network. Never fails; without an account the reason is empty.
    Async<PlayDiagnosis> diagnosePlay();
    // Best effort, return at once; the stream address itself is never sent.
    void reportStreamFault(const QString& address, const QString& name, const QString& reason);
    void reportCrash(const FaultReport::Error& error, const QString& stackTrace,
                     const QString& library = QString());

    bool panelTimerRunning() const { return _timer.isActive(); }

signals:
    void changed();
    // The current account's server client was replaced (another account, server, playlist or
    // password) or went away. Told once the operation that replaced it has run on, so a screen
    // that loads asks the new client; answers of the old one are never applied.
    void clientChanged();
    // The account is no longer on the device; what was kept for it should go too.
    void accountRemoved(const QString& accountId);

private:
    std::shared_ptr<XtreamApi> _makeApi(const Account& account, OnSwitch onSwitch = {}) const;
    void _setApi(std::shared_ptr<XtreamApi> api);
    void _storeUserInfo(const QString& accountId, const UserInfo& info);
    void _sendActive(const Account& account);
    void _applyPanelConfig(const PanelConfig& config);
    void _removeAll(const QString& id);
    PanelFields _accountFields() const;
    void _sendFault(const PanelFields& fields);
    Async<void> _readPasswordAgain(QString accountId);
    Async<void> _readPasswordsAgain(QStringList accountIds);
    void _takeSecret(const QString& accountId, const CredentialResult& secret);

    enum class Report { Report, Active, Removed };
    struct PendingReport {
        Report kind;
        Account account;
        std::shared_ptr<QPromise<void>> sent;
    };
    QFuture<void> _queueReport(Report kind, const Account& account);
    Async<void> _sendReports(QString accountId);
    static bool _statusWorks(const UserInfo& info);
    static QString _nowMillis();
    static QString _nowMicros();

    Preferences* _prefs;
    CredentialStore* _credentials;
    PanelTransport* _transport;
    PersonalLibrary* _library;
    XtreamApiOptions _xtreamOptions;
    Timing _timing;
    std::function<QByteArray()> _platformId;

    DeviceIdentity _identity;
    QList<Account> _accounts;
    std::optional<QString> _currentId;
    std::optional<UserInfo> _userInfo;
    std::shared_ptr<XtreamApi> _api;
    bool _clientNoticeDue = false;
    QTimer _timer;
    PanelConfig _panelConfig;
    QMap<qint64, ResellerInfo> _resellers;
    // Passwords as the credential store last confirmed them, so a save writes only changes.
    QHash<QString, QString> _storedSecrets;
    // Accounts whose stored password could not be read, with the store's message. Their
    // in-memory password is empty and must never be written over the stored one.
    QHash<QString, QString> _unreadSecrets;
    // Panel reports per account id, sent one at a time in the order they were made, so the
    // panel never sees an older state after a newer one.
    QHash<QString, QList<PendingReport>> _reportQueues;
    QSet<QString> _reporting;
    FaultReport _faults;
};
