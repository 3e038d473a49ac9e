#pragma once

#include "services/panel/panel_sync.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>
#include <functional>

class AccountSession;
Q_MOC_INCLUDE("services/accounts/account_session.h")

// The current account as the account menu and the account screen show it: its user name, the
// server's status for it (absent until the first answer), the expiry with the days left, and
// the device's MAC and key (the panel's identity).
class AccountSummary : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        AccountSession* session READ session WRITE setSession NOTIFY sessionChanged REQUIRED FINAL)
    Q_PROPERTY(PanelSync* panelSync READ panelSync WRITE setPanelSync NOTIFY panelSyncChanged FINAL)
    Q_PROPERTY(QString name READ name NOTIFY changed FINAL)
    Q_PROPERTY(QString username READ username NOTIFY changed FINAL)
    Q_PROPERTY(bool hasUserInfo READ hasUserInfo NOTIFY changed FINAL)
    // The status as the server sent it; "" without an answer.
    Q_PROPERTY(QString status READ status NOTIFY changed FINAL)
    // The status is exactly "Active".
    Q_PROPERTY(bool active READ active NOTIFY changed FINAL)
    Q_PROPERTY(bool trial READ trial NOTIFY changed FINAL)
    Q_PROPERTY(int maxConnections READ maxConnections NOTIFY changed FINAL)
    Q_PROPERTY(int activeConnections READ activeConnections NOTIFY changed FINAL)
    Q_PROPERTY(bool hasExpiry READ hasExpiry NOTIFY changed FINAL)
    Q_PROPERTY(QDateTime expiry READ expiry NOTIFY changed FINAL)
    Q_PROPERTY(int daysLeft READ daysLeft NOTIFY changed FINAL)
    // Few days are left: the count is drawn as a warning.
    Q_PROPERTY(bool fewDaysLeft READ fewDaysLeft NOTIFY changed FINAL)
    Q_PROPERTY(QString mac READ mac NOTIFY changed FINAL)
    Q_PROPERTY(QString key READ key NOTIFY changed FINAL)

public:
    explicit AccountSummary(QObject* parent = nullptr);

    AccountSession* session() const { return _session; }
    void setSession(AccountSession* session);
    PanelSync* panelSync() const { return _panelSync; }
    void setPanelSync(PanelSync* panelSync);
    // The clock used for the days left (tests fix it).
    void setClock(std::function<QDateTime()> now) { _now = std::move(now); }

    QString name() const;
    QString username() const;
    bool hasUserInfo() const;
    QString status() const;
    bool active() const { return status() == QLatin1String("Active"); }
    bool trial() const;
    int maxConnections() const;
    int activeConnections() const;
    bool hasExpiry() const;
    QDateTime expiry() const;
    int daysLeft() const;
    bool fewDaysLeft() const { return hasExpiry() && daysLeft() <= 6; }
    QString mac() const;
    QString key() const;

    // Whole days from now until expiry, never below 0.
    static int daysBetween(const QDateTime& now, const QDateTime& expiry);

    // Asks the server for a fresh status; the properties follow when it arrives.
    Q_INVOKABLE void refresh();
    // Clears the cached catalogue and refreshes everything; `reloaded` follows in any case.
    Q_INVOKABLE void reload();

signals:
    void sessionChanged();
    void panelSyncChanged();
    void changed();
    void reloaded();

private:
    AccountSession* _session = nullptr;
    QPointer<PanelSync> _panelSync;
    std::function<QDateTime()> _now;
};
