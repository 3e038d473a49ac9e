#pragma once

#include "app/deployment_config.h"
#include "player/player_session.h"
#include "services/reminders/reminders.h"
#include "services/speedtest/speed_test_limits.h"

#include <QFuture>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class AppState;
class CrashNotice;
class CredentialStore;
class DownloadService;
class Downloads;
class Recordings;
class XtreamGuide;
class DownloadNotifier;
class ErrorHooks;
class LinkOpener;
class LockedCategories;
class ParentalLock;
class PanelTransport;
class Preferences;
class ScreenOptions;
class Settings;
class SystemAppearance;
class ThemeController;
class UpdateGate;
class Translator;
class QNetworkAccessManager;
class QQmlEngine;

struct StartupOptions {
    QString deploymentPath;  // empty: DeploymentConfig::locate decides
    QString preferencesPath; // empty: Preferences::defaultPath()
    QString credentialService = QStringLiteral("Ombrix");
    QString credentialFallbackPath; // empty: CredentialStore::defaultFallbackPath()
    // How long the keyring may take over one job before it counts as failed (tests shorten it).
    std::chrono::milliseconds credentialJobLimit{10'000};
    // The home tab waits this long before asking for "Recently added" (tests shorten it).
    std::chrono::milliseconds homeArrivalsDelay{2000};
    // The player's watchdogs and reconnection waits (tests shorten them).
    SessionTimings playerTimings{};
    // The speed test's phases and time limits (tests shorten them).
    SpeedTestLimits speedTestLimits{};
    // Opens an address in the system (the browser, a store); empty: the desktop's opener.
    // Either way only what ExternalLinkGate allows reaches it.
    std::function<bool(const QUrl&)> urlOpener{};
    // The background download service (tests hand in their own); empty: the HTTP service.
    std::function<DownloadService*(QObject* parent)> downloadService{};
    // Where the HTTP download service keeps its files and records; empty: the application data
    // folder.
    QString downloadsRoot{};
    // Where the accounts' catalogues are kept between runs; empty: "catalogues" in the downloads
    // root when one is given, else in the cache folder.
    QString catalogueCopiesRoot{};
    // Where the accounts' guide stores live, each account's in a folder of its own, whatever
    // its kind; empty: "guides" in the application data folder. An Xtream account's first
    // fetch waits guideStartDelay after its client appears.
    QString guidesRoot{};
    std::chrono::milliseconds guideStartDelay{5'000};
    // The reminders' clock and wake-ups (tests drive them).
    RemindersOptions reminders{};
    // The error hooks and the report of the last run's crash files (the program's own run);
    // off, a test process keeps its own message handler and no crash folder is read.
    bool errorHooks = false;
    // Where the crash files of earlier runs are; empty: CrashFiles::defaultFolder().
    QString crashFolder{};
    // How long the notice of a crash in the last run stays on screen.
    std::chrono::milliseconds crashNoticeDuration{8000};
    // The work no first screen waits for (the panel's sync, the downloads' restore) waits for
    // startBackground(), which the program calls once its first frame is shown; off, it starts
    // as soon as the accounts are loaded.
    bool backgroundAfterFirstFrame = false;
};

// The composition root: creates the long-lived services once, in their fixed order, and hands
// them to the QML engine, whose singletons return these very instances. Nothing else creates a
// service.
class Startup : public QObject {
    Q_OBJECT
public:
    explicit Startup(StartupOptions options, QObject* parent = nullptr);
    ~Startup() override;

    // Starts the sequence; `ready` follows once the first screen can be chosen (the accounts
    // are loaded). Nothing waits in a nested event loop.
    QFuture<void> start();
    bool isReady() const { return _ready; }
    // Starts the work that waited for the first frame (see backgroundAfterFirstFrame); once,
    // and only after ready.
    void startBackground();
    bool backgroundStarted() const { return _backgroundStarted; }
    // Hands the services, image providers and network factory to engine.
    void registerWith(QQmlEngine* engine);
    // The start-up that registered with engine; null for a foreign engine.
    static Startup* of(const QQmlEngine* engine);

    Settings* settings() const { return _settings; }
    Translator* translator() const { return _translator; }
    SystemAppearance* appearance() const { return _appearance; }
    ThemeController* theme() const { return _theme; }
    UpdateGate* updateGate() const { return _updateGate; }
    AppState* appState() const { return _appState; }
    Downloads* downloads() const { return _downloads; }
    Recordings* recordings() const { return _recordings; }
    XtreamGuide* xtreamGuide() const { return _xtreamGuide; }
    Reminders* reminders() const { return _reminders; }
    CrashNotice* crashNotice() const { return _crashNotice; }
    LinkOpener* links() const { return _links; }
    ScreenOptions* screenOptions() const { return _screenOptions; }
    ParentalLock* parental() const { return _parental; }
    LockedCategories* lockedCategories() const { return _lockedCategories; }
    Preferences* preferences() const { return _preferences; }
    CredentialStore* credentials() const { return _credentials; }
    const DeploymentConfig& deployment() const { return _deployment; }
    const StartupOptions& options() const { return _options; }
    // Opens an address in the system (browser, chat, store) through the link gate and the
    // configured opener.
    bool openUrl(const QUrl& url) const;

signals:
    void ready();

private:
    void _applyLocale();
    void _finish();
    void _hookErrors();

    StartupOptions _options;
    LinkOpener* _links = nullptr;
    ScreenOptions* _screenOptions = nullptr;
    DeploymentConfig _deployment;
    Preferences* _preferences = nullptr;
    Settings* _settings = nullptr;
    QNetworkAccessManager* _network = nullptr;
    CredentialStore* _credentials = nullptr;
    PanelTransport* _panelTransport = nullptr;
    AppState* _appState = nullptr;
    Downloads* _downloads = nullptr;
    Recordings* _recordings = nullptr;
    XtreamGuide* _xtreamGuide = nullptr;
    ParentalLock* _parental = nullptr;
    LockedCategories* _lockedCategories = nullptr;
    Reminders* _reminders = nullptr;
    DownloadNotifier* _reminderNotifier = nullptr;
    Translator* _translator = nullptr;
    SystemAppearance* _appearance = nullptr;
    ThemeController* _theme = nullptr;
    UpdateGate* _updateGate = nullptr;
    CrashNotice* _crashNotice = nullptr;
    ErrorHooks* _errorHooks = nullptr;
    bool _ready = false;
    bool _backgroundStarted = false;
};
