#pragma once

#include "models/account.h"
#include "models/panel_config.h"
#include "models/reseller_info.h"
#include "services/async.h"
#include "services/panel/device_identity.h"
#include "services/panel/panel_api.h"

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

class AccountSession;
class PanelTransport;
class Preferences;

// The device's side of the provider panel: its identity, the remote configuration, the
// resellers' hosts and support data, the periodic check for assigned playlists, and the
// reports of what the viewer does with the accounts, sent per account in the order they were
// made so the panel never sees an older state after a newer one.
class PanelSync : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString supportNumber READ supportNumber NOTIFY supportNumberChanged FINAL)
    Q_PROPERTY(QString brandLogo READ brandLogo NOTIFY brandLogoChanged FINAL)
    Q_PROPERTY(bool panelConfigured READ panelConfigured CONSTANT FINAL)
    Q_PROPERTY(bool manualHost READ manualHost NOTIFY manualHostChanged FINAL)
    Q_PROPERTY(bool pairOffered READ pairOffered NOTIFY pairOfferedChanged FINAL)
    Q_PROPERTY(bool matchesOffered READ matchesOffered NOTIFY matchesOfferedChanged FINAL)
    Q_PROPERTY(QString mac READ mac CONSTANT FINAL)

public:
    PanelSync(Preferences* prefs, PanelTransport* transport, AccountSession* session,
              QObject* parent = nullptr);
    ~PanelSync() override;

    // How often the assigned playlists are asked for.
    void setCheckInterval(std::chrono::milliseconds interval) { _checkInterval = interval; }
    // Identity source for tests (the machine id otherwise).
    void setPlatformId(std::function<QByteArray()> platformId) {
        _platformId = std::move(platformId);
    }
    // The device's identity and the resellers as the last run kept them.
    void loadStored();

    PanelApi api() const;
    bool panelConfigured() const;
    // Fault and crash reports go to the panel, which knows the device by its MAC.
    bool canReportFaults() const { return panelConfigured() && !_identity.mac().isEmpty(); }
    const DeviceIdentity& identity() const { return _identity; }
    QString mac() const { return _identity.mac(); }
    // The current account's reseller's.
    QString supportNumber() const;
    QString brandLogo() const;
    const QMap<qint64, ResellerInfo>& resellers() const { return _resellers; }

    // The panel's remote configuration; configChanged tells each new one.
    const std::optional<PanelMessage>& loginMessage() const { return _config.login; }
    const std::optional<PanelMessage>& notice() const { return _config.notice; }
    const std::optional<PanelMessage>& homeGreeting() const { return _config.home; }
    const std::optional<PanelWelcome>& welcome() const { return _config.welcome; }
    bool manualHost() const { return _config.manualHost; }
    bool pairOffered() const { return _config.pair; }
    bool matchesOffered() const { return _config.matches; }
    const PlayErrors& playErrors() const { return _config.playErrors; }
    const std::optional<PanelUpdate>& update() const { return _config.update; }

    // Signs in with a reseller's code: every host of the code at once, the first that takes
    // the user name and password wins.
    Async<void> loginWithCode(QString username, QString password, QString code, QString name);
    // Merges the playlists the panel assigns to this device; answers whether one was signed
    // in as the current account.
    Async<bool> applyAssigned();
    // The whole exchange: configuration, reports, resellers' hosts, assigned playlists; starts
    // the periodic check the first time.
    Async<bool> syncWithPanel();
    Async<void> loadPanelInfo();
    // Whether the panel answers at all (its configuration comes back).
    Async<bool> answers();

    bool checkRunning() const { return _timer.isActive(); }

signals:
    void supportNumberChanged();
    void brandLogoChanged();
    void manualHostChanged();
    void pairOfferedChanged();
    void matchesOfferedChanged();
    void configChanged();

private:
    enum class Report { Report, Active, Removed };
    struct PendingReport {
        Report kind;
        Account account;
        std::shared_ptr<QPromise<void>> sent;
    };
    struct Shown {
        QString supportNumber;
        QString brandLogo;
        bool manualHost = false;
        bool pairOffered = false;
        bool matchesOffered = false;
    };

    void _onSignedIn(const Account& account);
    QFuture<void> _queueReport(Report kind, const Account& account);
    Async<void> _sendReports(QString accountId);
    Async<void> _reportAll();
    void _loadResellers();
    void _saveResellers();
    // Tells each property that changed since the last call, and only those.
    void _announce();
    static QString _nowMicros();

    Preferences* _prefs;
    PanelTransport* _transport;
    AccountSession* _session;
    std::function<QByteArray()> _platformId;
    std::chrono::milliseconds _checkInterval{60'000};

    DeviceIdentity _identity;
    QTimer _timer;
    PanelConfig _config;
    QMap<qint64, ResellerInfo> _resellers;
    Shown _shown;
    QHash<QString, QList<PendingReport>> _reportQueues;
    QSet<QString> _reporting;
};
