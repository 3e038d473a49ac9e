#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

class AppState;
Q_MOC_INCLUDE("services/accounts/app_state.h")

// Where the program starts: the first-run login screen without accounts, the playlists screen
// when none is current, else the start screen, which checks once that the current account
// still works and asks for the playlists screen when it does not.
class StartController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        AppState* appState READ appState WRITE setAppState NOTIFY appStateChanged REQUIRED FINAL)
    // The first route for the accounts stored when the app state was given.
    Q_PROPERTY(Route firstRoute READ firstRoute NOTIFY appStateChanged FINAL)

public:
    enum Route { Login, Playlists, Start };
    Q_ENUM(Route)

    explicit StartController(QObject* parent = nullptr);

    AppState* appState() const { return _appState; }
    void setAppState(AppState* appState);

    Route firstRoute() const;
    // Asks once whether the current account works; `accountFailed` when it does not.
    Q_INVOKABLE void check();

signals:
    void appStateChanged();
    void accountFailed();

private:
    AppState* _appState = nullptr;
    bool _checked = false;
};
