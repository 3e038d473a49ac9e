#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

class AccountSession;
Q_MOC_INCLUDE("services/accounts/account_session.h")

// The form that changes a stored playlist in place: its name, server, user name and password,
// filled from the account (the password field starts empty and, left empty, keeps the stored
// one). Saving signs the new details in; the account keeps its id and with it everything kept
// for it.
class PlaylistEditController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        AccountSession* session READ session WRITE setSession NOTIFY sessionChanged REQUIRED FINAL)
    Q_PROPERTY(QString accountId READ accountId WRITE setAccountId NOTIFY accountIdChanged FINAL)
    Q_PROPERTY(QString name MEMBER _name NOTIFY nameChanged FINAL)
    Q_PROPERTY(QString server MEMBER _server NOTIFY serverChanged FINAL)
    Q_PROPERTY(QString username MEMBER _username NOTIFY usernameChanged FINAL)
    Q_PROPERTY(QString password MEMBER _password NOTIFY passwordChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    // A translation key; empty without an error.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged FINAL)
    // The required fields left blank at the last save: "server", "username".
    Q_PROPERTY(QStringList missing READ missing NOTIFY missingChanged FINAL)

public:
    explicit PlaylistEditController(QObject* parent = nullptr);

    AccountSession* session() const { return _session; }
    void setSession(AccountSession* session);
    QString accountId() const { return _accountId; }
    // Fills the fields from the account of that id.
    void setAccountId(const QString& accountId);
    bool busy() const { return _busy; }
    QString error() const { return _error; }
    QStringList missing() const { return _missing; }

    // Signs the details in and keeps them; `saved` follows.
    Q_INVOKABLE void save();

signals:
    void sessionChanged();
    void accountIdChanged();
    void nameChanged();
    void serverChanged();
    void usernameChanged();
    void passwordChanged();
    void busyChanged();
    void errorChanged();
    void missingChanged();
    void saved();

private:
    void _fill();
    void _setBusy(bool busy);
    void _setError(const QString& key);

    QPointer<AccountSession> _session;
    QString _accountId;
    QString _name;
    QString _server;
    QString _username;
    QString _password;
    bool _busy = false;
    QString _error;
    QStringList _missing;
};
