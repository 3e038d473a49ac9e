#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

class AccountSession;
Q_MOC_INCLUDE("services/accounts/account_session.h")

// Where the program starts: the first-run login screen without accounts, the playlists screen
// when none is current, else the start screen, which checks once that the current account
// still works and asks for the playlists screen when it does not.
class StartController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        AccountSession* session READ session WRITE setSession NOTIFY sessionChanged REQUIRED FINAL)
    // The first route for the accounts stored when the session was given.
    Q_PROPERTY(Route firstRoute READ firstRoute NOTIFY sessionChanged FINAL)

public:
    enum Route { Login, Playlists, Start };
    Q_ENUM(Route)

    explicit StartController(QObject* parent = nullptr);

    AccountSession* session() const { return _session; }
    void setSession(AccountSession* session);

    Route firstRoute() const;
    // Asks once whether the current account works; `accountFailed` when it does not.
    Q_INVOKABLE void check();

signals:
    void sessionChanged();
    void accountFailed();

private:
    AccountSession* _session = nullptr;
    bool _checked = false;
};
