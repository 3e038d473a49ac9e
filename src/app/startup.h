#pragma once

#include "config/deployment_config.h"

#include <QObject>
#include <memory>

class AppState;
class CredentialStore;
class PanelTransport;
class Preferences;
class Settings;
class QNetworkAccessManager;
class QQmlEngine;

struct StartupOptions {
    QString deploymentPath;  // empty: DeploymentConfig::locate decides
    QString preferencesPath; // empty: Preferences::defaultPath()
    QString credentialService = QStringLiteral("Ombrix");
    QString credentialFallbackPath; // empty: CredentialStore::defaultFallbackPath()
};

// The composition root: creates the long-lived services once, in their fixed order, and hands
// them to the QML engine. Nothing else creates a service.
class Startup : public QObject {
    Q_OBJECT
public:
    explicit Startup(StartupOptions options, QObject* parent = nullptr);
    ~Startup() override;

    // Runs the start-up sequence up to the point where the first screen can be shown.
    void run();
    // Registers the app library's types, services, image providers and network factory.
    void registerWith(QQmlEngine* engine);

    Settings* settings() const { return _settings; }
    AppState* appState() const { return _appState; }
    Preferences* preferences() const { return _preferences; }
    const DeploymentConfig& deployment() const { return _deployment; }

private:
    void _applyLocale();

    StartupOptions _options;
    DeploymentConfig _deployment;
    Preferences* _preferences = nullptr;
    Settings* _settings = nullptr;
    QNetworkAccessManager* _network = nullptr;
    CredentialStore* _credentials = nullptr;
    PanelTransport* _panelTransport = nullptr;
    AppState* _appState = nullptr;
};
