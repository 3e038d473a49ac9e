#pragma once

#include "app/deployment_config.h"
#include "player/player_session.h"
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
class ErrorHooks;
class LinkOpener;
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
    // Where the playlist sources keep their guides; empty: "guides" in the downloads root or,
    // without one, in the application data folder.
    QString guidesRoot{};
    // Where the Xtream accounts' guides are kept; empty: the application data folder. The first
    // fetch waits this long after an account's client appears.
    QString guideRoot{};
    std::chrono::milliseconds guideStartDelay{5'000};
    // The error hooks and the report of the last run's crash files (the program's own run);
    // off, a test process keeps its own message handler and no crash folder is read.
    bool errorHooks = false;
    // Where the crash files of earlier runs are; empty: CrashFiles::defaultFolder().
    QString crashFolder{};
    // How long the notice of a crash in the last run stays on screen.
    std::chrono::milliseconds crashNoticeDuration{8000};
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
    CrashNotice* crashNotice() const { return _crashNotice; }
    LinkOpener* links() const { return _links; }
    ScreenOptions* screenOptions() const { return _screenOptions; }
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
    Translator* _translator = nullptr;
    SystemAppearance* _appearance = nullptr;
    ThemeController* _theme = nullptr;
    UpdateGate* _updateGate = nullptr;
    CrashNotice* _crashNotice = nullptr;
    ErrorHooks* _errorHooks = nullptr;
    bool _ready = false;
};
