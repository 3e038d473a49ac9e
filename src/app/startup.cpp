#include "app/startup.h"

#include "app/cached_network_factory.h"
#include "app/remote_key_filter.h"
#include "app/system_appearance.h"
#include "l10n/tr.h"
#include "l10n/translator.h"
#include "qml/cpp/logo_image_provider.h"
#include "qml/cpp/theme_controller.h"
#include "services/app_state.h"
#include "services/credential_store.h"
#include "services/panel_transport.h"
#include "services/preferences.h"
#include "services/settings.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <clocale>

Q_LOGGING_CATEGORY(lcStartup, "ombrix.startup")

Startup::Startup(StartupOptions options, QObject* parent)
    : QObject(parent), _options(std::move(options)) {}

Startup::~Startup() = default;

void Startup::run() {
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");

    QString error;
    const QString deploymentPath = DeploymentConfig::locate(_options.deploymentPath);
    _deployment = DeploymentConfig::fromFile(deploymentPath, &error);
    if (!error.isEmpty())
        qCWarning(lcStartup) << "deployment settings unreadable:" << deploymentPath << error;
    if (!_deployment.panelConfigured())
        qCInfo(lcStartup) << "panel not configured";

    const QString prefsPath =
        _options.preferencesPath.isEmpty() ? Preferences::defaultPath() : _options.preferencesPath;
    _preferences = new Preferences(prefsPath, this);
    _settings = new Settings(this);
    _settings->load(_preferences);

    _applyLocale();
    connect(_settings, &Settings::languageChanged, this, &Startup::_applyLocale);

    // The accounts must be known before the first screen is chosen.
    _network = new QNetworkAccessManager(this);
    _credentials = new CredentialStore(_options.credentialService,
                                       _options.credentialFallbackPath.isEmpty()
                                           ? CredentialStore::defaultFallbackPath()
                                           : _options.credentialFallbackPath,
                                       this);
    _panelTransport = new PanelTransport(PanelTransportConfig::fromDeployment(_deployment),
                                         _preferences, _network, this);
    _appState = new AppState(_preferences, _credentials, _panelTransport, this);
    const QFuture<void> loaded = _appState->load();
    if (!loaded.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<void> watcher;
        connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(loaded);
        loop.exec();
    }
    // Runs for the whole life of the program; the first screen does not wait for it.
    _appState->syncWithPanel();

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        app->installEventFilter(new RemoteKeyFilter(app));
}

void Startup::_applyLocale() {
    const QLocale locale = Tr::localeFor(_settings->language());
    QLocale::setDefault(locale);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        app->setLayoutDirection(locale.textDirection());
}

void Startup::registerWith(QQmlEngine* engine) {
    const char* uri = "Ombrix.Services";
    qmlRegisterSingletonInstance(uri, 1, 0, "Settings", _settings);
    qmlRegisterSingletonInstance(uri, 1, 0, "AppState", _appState);
    auto* appearance = new SystemAppearance(engine);
    qmlRegisterSingletonInstance(uri, 1, 0, "SystemAppearance", appearance);
    // Presentation: the texts and the theme follow the settings; the logo comes from C++.
    qmlRegisterSingletonInstance(uri, 1, 0, "Translator", new Translator(_settings, engine));
    qmlRegisterSingletonInstance(uri, 1, 0, "Theme",
                                 new ThemeController(_settings, appearance, engine));
    engine->addImageProvider(QStringLiteral("ombrix"), new LogoImageProvider);
    engine->addImportPath(QStringLiteral("qrc:/")); // screens in sub-folders import Ombrix
    QGuiApplication::setFont(ThemeController::uiFont());
    engine->setNetworkAccessManagerFactory(new CachedNetworkFactory);
}
