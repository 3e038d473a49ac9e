#pragma once

#include "models/account.h"
#include "services/panel/panel_sync.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

class AccountSession;
Q_MOC_INCLUDE("services/accounts/account_session.h")

// The stored accounts in their stored order, with the current one marked, for the account menu
// and the playlists screen; switching and removal go through the session. Follows the session: rows
// come and go one by one where it can tell, so the focus stays on the rows that remain.
class AccountsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        AccountSession* session READ session WRITE setSession NOTIFY sessionChanged REQUIRED FINAL)
    Q_PROPERTY(PanelSync* panelSync READ panelSync WRITE setPanelSync NOTIFY panelSyncChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    // The row of the current account, or -1.
    Q_PROPERTY(int currentRow READ currentRow NOTIFY currentRowChanged FINAL)
    // Some stored password could not be read from the keyring.
    Q_PROPERTY(bool passwordsUnread READ passwordsUnread NOTIFY passwordsUnreadChanged FINAL)

public:
    enum Roles { IdRole = Qt::UserRole + 1, NameRole, UsernameRole, CurrentRole };
    Q_ENUM(Roles)

    explicit AccountsModel(QObject* parent = nullptr);

    AccountSession* session() const { return _session; }
    void setSession(AccountSession* session);
    PanelSync* panelSync() const { return _panelSync; }
    void setPanelSync(PanelSync* panelSync);
    int count() const { return int(_accounts.size()); }
    int currentRow() const;
    bool passwordsUnread() const { return _passwordsUnread; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Brings in the playlists the panel assigned to the device, without waiting.
    Q_INVOKABLE void applyAssigned();
    // Makes the account of row current; `switched` follows once it is.
    Q_INVOKABLE void switchTo(int row);
    // Forgets the account of row; `removed` follows, telling whether an account is still current
    // and how many are left.
    Q_INVOKABLE void remove(int row);
    // Asks the keyring again for the passwords it could not give.
    Q_INVOKABLE void readPasswordsAgain();

signals:
    void sessionChanged();
    void panelSyncChanged();
    void countChanged();
    void currentRowChanged();
    void switched();
    void removed(bool hasCurrent, int remaining);
    void passwordsUnreadChanged();

private:
    void _sync();

    AccountSession* _session = nullptr;
    QPointer<PanelSync> _panelSync;
    QList<Account> _accounts;
    QString _currentId;
    bool _passwordsUnread = false;
    bool _readingPasswords = false; // one request to the keyring at a time
};
