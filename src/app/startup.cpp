/*
 * Builds the long-lived services, loads the stored accounts and then announces that the first
 * screen can be chosen. start() creates the services in dependency order, since later ones take
 * earlier ones as constructor arguments, and ends by asking AppState to load. When that load is
 * over, _finish() installs the error hooks if asked for, marks the object ready and emits ready().
 * The panel sync, downloads and recordings start there or in a later startBackground() call,
 * depending on the options. registerWith() comes after ready() and leaves a pointer on the QML
 * engine, through which of() finds this object again.
 */
#include "app/startup.h"

#include "app/cached_network_factory.h"
#include "app/crash_files.h"
#include "app/crash_notice.h"
#include "app/error_hooks.h"
#include "controllers/screen_options.h"
#include "l10n/tr.h"
#include "l10n/translator.h"
#include "services/accounts/account_session.h"
#include "services/accounts/app_state.h"
#include "services/accounts/credential_store.h"
#include "services/async.h"
#include "services/downloads/download_notifier.h"
#include "services/downloads/downloads.h"
#include "services/downloads/http_download_service.h"
#include "services/faults/fault_reporter.h"
#include "services/guide/xtream_guide.h"
#include "services/links/link_opener.h"
#include "services/panel/panel_sync.h"
#include "services/panel/panel_transport.h"
#include "services/parental/locked_categories.h"
#include "services/parental/parental_lock.h"
#include "services/recording/recordings.h"
#include "services/reminders/reminders.h"
#include "services/settings/preferences.h"
#include "services/settings/settings.h"
#include "services/update/update_gate.h"
#include "ui/glow_image_provider.h"
#include "ui/logo_image_provider.h"
#include "ui/remote_key_filter.h"
#include "ui/system_appearance.h"
#include "ui/theme_controller.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QStandardPaths>
#include <clocale>

Q_LOGGING_CATEGORY(lcStartup, "ombrix.startup")

Startup::Startup(StartupOptions options, QObject* parent)
    : QObject(parent), _options(std::move(options)),
      _links(new LinkOpener(
          _options.urlOpener ? _options.urlOpener
                             : [](const QUrl& url) { return QDesktopServices::openUrl(url); },
          this)) {}

// The services created with this object as parent are deleted by QObject's destructor, which runs
// after members such as _options and _deployment are already gone.
Startup::~Startup() = default;

bool Startup::openUrl(const QUrl& url) const {
    return _links->open(url);
}

// Call this once, because it creates the services anew each time. Everything up to the account
// load runs synchronously, so the service accessors are set on return even though the accounts may
// still be loading.
QFuture<void> Startup::start() {
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");

    QString error;
    const QString deploymentPath = DeploymentConfig::locate(_options.deploymentPath);
    _deployment = DeploymentConfig::fromFile(deploymentPath, &error);
    // Unreadable settings do not stop the start: the error is logged and the sequence goes on with
    // what fromFile returned.
    if (!error.isEmpty())
        qCWarning(lcStartup) << "deployment settings unreadable:" << deploymentPath << error;
    if (!_deployment.panelConfigured())
        qCInfo(lcStartup) << "panel not configured";
    // Built after the deployment settings are read, because the speed test's host and site come
    // from them.
    _screenOptions = new ScreenOptions({.homeArrivalsDelay = _options.homeArrivalsDelay,
                                        .playerTimings = _options.playerTimings,
                                        .speedTestLimits = _options.speedTestLimits,
                                        .speedTestHost = _deployment.speedTestHost,
                                        .speedTestSite = _deployment.speedTestSite},
                                       this);

    const QString prefsPath =
        _options.preferencesPath.isEmpty() ? Preferences::defaultPath() : _options.preferencesPath;
    _preferences = new Preferences(prefsPath, this);
    _settings = new Settings(this);
    // The language has to be loaded before _applyLocale() reads it below.
    _settings->load(_preferences);

    // Called directly for the stored language; the connection made afterwards covers only later
    // changes.
    _applyLocale();
    connect(_settings, &Settings::languageChanged, this, &Startup::_applyLocale);

    // The accounts must be known before the first screen is chosen.
    _network = new QNetworkAccessManager(this);
    _credentials = new CredentialStore(_options.credentialService,
                                       _options.credentialFallbackPath.isEmpty()
                                           ? CredentialStore::defaultFallbackPath()
                                           : _options.credentialFallbackPath,
                                       this);
    _credentials->setJobLimit(_options.credentialJobLimit);
    _panelTransport =
        new PanelTransport(_deployment.panelTransport(), _preferences, _network, this);
    // AppState owns the way to the session, the panel and the fault reporter used below, so it has
    // to exist before the services that depend on them.
    _appState = new AppState(_preferences, _credentials, _panelTransport, this);
    PlaylistClientOptions playlistOptions;
    playlistOptions.network = _network;
    // One folder serves both the playlist client and XtreamGuide, so it is worked out once and
    // passed to both.
    const QString guidesRoot =
        !_options.guidesRoot.isEmpty()
            ? _options.guidesRoot
            : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                  QStringLiteral("/guides");
    playlistOptions.guidesRoot = guidesRoot;
    _appState->session()->setPlaylistOptions(playlistOptions);
    // An explicit folder wins, then the downloads root, then the cache. With only downloadsRoot
    // set to "/tmp/run", the copies go to "/tmp/run/catalogues".
    _appState->session()->setCatalogueCopies(
        !_options.catalogueCopiesRoot.isEmpty() ? _options.catalogueCopiesRoot
        : !_options.downloadsRoot.isEmpty()
            ? _options.downloadsRoot + QStringLiteral("/catalogues")
            : QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                  QStringLiteral("/catalogues"));
    // Recordings uses this root even when the options supply their own download service, which is
    // given only a parent and not the folder.
    const QString downloadsRoot = _options.downloadsRoot.isEmpty()
                                      ? HttpDownloadService::defaultRoot()
                                      : _options.downloadsRoot;
    DownloadService* downloadService = _options.downloadService
                                           ? _options.downloadService(this)
                                           : new HttpDownloadService(downloadsRoot, {}, this);
    // Records keep no credentials: a transfer asks the accounts for its address when it starts.
    const auto resolver = [session = _appState->session()](const QString& accountId,
                                                           const QString& address) {
        // The lambda holds the session, not an address, so each call asks the session as it is at
        // that moment.
        return session->streamAddress(accountId, address);
    };
    downloadService->setAddressResolver(resolver);
    _recordings = new Recordings(downloadsRoot, _preferences, {}, this);
    _recordings->setAddressResolver(resolver);
    // Handed over as a function because the user info may arrive or change later. Until there is
    // any, the function returns 0; with a maxConnections of 2 it returns 2.
    _recordings->setConnectionLimit([session = _appState->session()] {
        return session->userInfo() ? int(session->userInfo()->maxConnections) : 0;
    });
    _downloads = new Downloads(downloadService, _preferences, this);
    // Connected before load() is called, so an account removed from then on also reaches the
    // download records.
    connect(_appState->session(), &AccountSession::accountRemoved, _downloads,
            &Downloads::forgetAccount);
    // On the device's store: the PIN is the device's, the hand locks are kept per account.
    _parental = new ParentalLock(_preferences, {}, this);
    connect(_appState->session(), &AccountSession::accountRemoved, _parental,
            &ParentalLock::forgetAccount);
    _lockedCategories = new LockedCategories(_parental, _appState->session(), this);
    XtreamGuideOptions guideOptions;
    guideOptions.startDelay = _options.guideStartDelay;
    guideOptions.network = _network;
    _xtreamGuide = new XtreamGuide(_appState->session(), guidesRoot, guideOptions, this);
    // Recordings is created before the guide, so it gets the guide here and not through its
    // constructor.
    _recordings->followGuide(_xtreamGuide);

    // Presentation services follow the settings; they exist before any engine asks for them.
    _appearance = new SystemAppearance(this);
    _translator = new Translator(_settings, this);
    _theme = new ThemeController(_settings, _appearance, this);
    _updateGate = new UpdateGate(this);
    _crashNotice = new CrashNotice(_translator, _options.crashNoticeDuration, this);
    _reminders = new Reminders(_preferences, _appState->session(), _options.reminders, this);
    _reminderNotifier = new DownloadNotifier(QStringLiteral("im"), this);
    // The text is looked up when the reminder fires, so it comes from the translator's state at
    // that time. The two-argument arg() fills both places in one pass: a title containing "%2" is
    // not itself replaced by the channel.
    connect(_reminders, &Reminders::fired, this, [this](const Reminder& r) {
        _reminderNotifier->show(
            QStringLiteral("reminder:") + r.key(), r.title,
            _translator->text(QStringLiteral("reminderStarting")).arg(r.title, r.channel));
    });
    _updateGate->setPanel(_appState->panel());
    // Goes through openUrl(), so the update gate's addresses take the same path through LinkOpener
    // as the others.
    _updateGate->setOpener([this](const QUrl& url) { return openUrl(url); });

    // With a plain QCoreApplication the cast gives null and no key filter is installed.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        app->installEventFilter(new RemoteKeyFilter(app));

    // Comes last, so that the session's folders and the connections above are in place before
    // accounts are loaded.
    QFuture<void> loaded = _appState->load();
    // _finish() does not look at how the load ended; the caller can, as it gets the same future.
    whenFinished(this, loaded, [this](const QFuture<void>&) { _finish(); });
    return loaded;
}

void Startup::_finish() {
    // The hooks go in before ready() is emitted, so they are already active when its slots run.
    if (_options.errorHooks)
        _hookErrors();
    // Must be set before the two steps below: startBackground() returns at once without it, and
    // slots of ready() may call registerWith(), which asserts it.
    _ready = true;
    if (!_options.backgroundAfterFirstFrame)
        startBackground();
    emit ready();
}

void Startup::startBackground() {
    // A call before ready is dropped, not remembered, so the caller has to call again afterwards.
    // Repeated calls after the first effective one do nothing.
    if (!_ready || _backgroundStarted)
        return;
    // Set before the work begins, so a call made from within it cannot start everything twice.
    _backgroundStarted = true;
    // Runs for the whole life of the program; the first screen does not wait for it.
    _appState->panel()->syncWithPanel();
    // Restores the list and lets the service pick up what the last run left unfinished.
    _downloads->start();
    _recordings->start();
}

// Needs the fault reporter from AppState, so it can run only after start() has created it.
void Startup::_hookErrors() {
    FaultReporter* faults = _appState->faults();
    _errorHooks = new ErrorHooks(
        [faults](const FaultReport::Error& error, const QString& stack, const QString& library) {
            faults->reportCrash(error, stack, library);
        },
        this);
    _errorHooks->install();

    // Each file is read once and gone, sent or not: a crash is never reported twice.
    const QList<CrashFiles::Crash> crashes =
        CrashFiles(_options.crashFolder.isEmpty() ? CrashFiles::defaultFolder()
                                                  : _options.crashFolder)
            .takeAll();
    for (const CrashFiles::Crash& crash : crashes) {
        qCWarning(lcStartup) << "the last run crashed:" << crash.error.type << crash.error.text;
        _errorHooks->report(crash.error, crash.stackTrace, {});
    }
    // One notice covers the whole list: three crash files give three log lines and three reports
    // but a single notice.
    if (!crashes.isEmpty())
        _crashNotice->raise(_appState->panel()->canReportFaults());
}

// Runs once during start() and again on each language change.
void Startup::_applyLocale() {
    const QLocale locale = Tr::localeFor(_settings->language());
    // Affects QLocale objects default-constructed from now on. The C library's LC_NUMERIC setting,
    // made in start(), is left as it is.
    QLocale::setDefault(locale);
    // A right-to-left language such as Arabic mirrors the layout; without a GUI application there
    // is no layout to turn.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        app->setLayoutDirection(locale.textDirection());
}

// Key of a dynamic property on the engine; registerWith() writes it and of() reads it, so both
// must use this constant.
static constexpr char kStartupProperty[] = "_ombrixStartup";

Startup* Startup::of(const QQmlEngine* engine) {
    // An engine without the property yields an invalid QVariant, which converts to a null QObject
    // pointer, so the result is null there too.
    return engine ? qobject_cast<Startup*>(engine->property(kStartupProperty).value<QObject*>())
                  : nullptr;
}

void Startup::registerWith(QQmlEngine* engine) {
    // Call this after ready() and before the engine loads QML that uses the singletons, the image
    // providers or the network.
    Q_ASSERT(_ready);
    // The QML singletons (service_singletons.h) find this start-up's instances through it.
    engine->setProperty(kStartupProperty, QVariant::fromValue<QObject*>(this));
    engine->addImageProvider(QStringLiteral("ombrix"), new LogoImageProvider);
    engine->addImageProvider(QStringLiteral("glow"), new GlowImageProvider);
    engine->addImportPath(QStringLiteral("qrc:/")); // screens in sub-folders import Ombrix
    // Sets the font for the whole application, not just for this engine.
    QGuiApplication::setFont(ThemeController::uiFont());
    engine->setNetworkAccessManagerFactory(new CachedNetworkFactory);
    // The engine's warnings (a picture that does not load, a binding that meets a null) go to the
    // log as they are; they are not crashes, so nothing reports them to the panel.
}
