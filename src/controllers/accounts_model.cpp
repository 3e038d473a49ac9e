/*
 * Presents the session's accounts as a flat list model and passes switching and removal back to
 * the session. The model keeps its own copy of the list and of the current id, and _sync() is
 * where that copy is replaced. Session signals lead there, and it compares old with new to choose
 * the smallest update it knows: changed data, one removed row or a full reset. The actions do not
 * touch the rows themselves; these follow when the session reports the change.
 */
#include "controllers/accounts_model.h"

#include "models/source_link.h"

#include "controllers/screens_log.h"
#include "services/accounts/account_session.h"

#include <QFuture>

AccountsModel::AccountsModel(QObject* parent) : QAbstractListModel(parent) {}

void AccountsModel::setSession(AccountSession* session) {
    if (_session == session)
        return;
    if (_session)
        disconnect(_session, nullptr, this, nullptr);
    _session = session;
    if (_session) {
        connect(_session, &AccountSession::accountsChanged, this, &AccountsModel::_sync);
        connect(_session, &AccountSession::currentChanged, this, &AccountsModel::_sync);
        connect(_session, &AccountSession::passwordsUnreadChanged, this, &AccountsModel::_sync);
    }
    // Brings in the new session's rows first, so listeners to sessionChanged() already see them.
    // With a null session this empties the model.
    _sync();
    emit sessionChanged();
}

void AccountsModel::setPanelSync(PanelSync* panelSync) {
    if (panelSync == _panelSync)
        return;
    if (_panelSync)
        disconnect(_panelSync, nullptr, this, nullptr);
    _panelSync = panelSync;
    emit panelSyncChanged();
}

// Searched for on each call and not stored, so the result stays right when rows before the current
// one go away.
int AccountsModel::currentRow() const {
    for (int row = 0; row < _accounts.size(); ++row)
        if (_accounts[row].id() == _currentId)
            return row;
    return -1;
}

int AccountsModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(_accounts.size());
}

QVariant AccountsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Account& account = _accounts[index.row()];
    switch (role) {
    case IdRole:
        return account.id();
    case Qt::DisplayRole:
    case NameRole:
        return account.name();
    case UsernameRole:
        // A playlist has no user name: its link, without what it signs in with, says which.
        return account.isPlaylist() ? SourceLink::withoutCredentials(account.playlist())
                                    : account.username();
    case CurrentRole:
        return account.id() == _currentId;
    default:
        return {};
    }
}

QHash<int, QByteArray> AccountsModel::roleNames() const {
    return {{IdRole, "accountId"},
            {NameRole, "name"},
            {UsernameRole, "username"},
            {CurrentRole, "current"}};
}

void AccountsModel::_sync() {
    const QList<Account> next = _session ? _session->accounts() : QList<Account>();
    const QString nextCurrent = _session ? _session->currentId() : QString();
    // Taken before the list is replaced, for the comparisons at the end.
    const int oldCount = count();
    const int oldCurrent = currentRow();

    // Compares ids and their order only; a renamed account still counts as the same row.
    auto sameIds = [](const QList<Account>& a, const QList<Account>& b) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i].id() != b[i].id())
                return false;
        return true;
    };
    // The one row whose removal turns the old list into the new one, or -1.
    auto removedRow = [&]() -> int {
        if (next.size() + 1 != _accounts.size())
            return -1;
        // Tries each row in turn. From a, b, c to a, c: leaving out row 0 gives b, c, which does
        // not match; leaving out row 1 gives a, c, so the result is 1.
        for (qsizetype i = 0; i < _accounts.size(); ++i) {
            QList<Account> without = _accounts;
            without.removeAt(i);
            if (sameIds(without, next))
                return int(i);
        }
        return -1;
    };

    if (sameIds(_accounts, next)) {
        const bool differs = _accounts != next || _currentId != nextCurrent;
        _accounts = next;
        _currentId = nextCurrent;
        // An empty list has no first or last index to report, so it is left out.
        if (differs && !_accounts.isEmpty())
            emit dataChanged(index(0), index(int(_accounts.size()) - 1));
    } else if (const int row = removedRow(); row >= 0) {
        // Views must be told before the list changes, and exactly one row may go between the begin
        // and end calls.
        beginRemoveRows({}, row, row);
        _accounts.removeAt(row);
        endRemoveRows();
        // The remaining accounts may have changed along with the removal, or another one may have
        // become current, so they are compared once more.
        const bool differs = _accounts != next || _currentId != nextCurrent;
        _accounts = next;
        _currentId = nextCurrent;
        if (differs && !_accounts.isEmpty())
            emit dataChanged(index(0), index(int(_accounts.size()) - 1));
    } else {
        // Additions, reorderings and the removal of several rows end up here; views then rebuild
        // all their rows.
        beginResetModel();
        _accounts = next;
        _currentId = nextCurrent;
        endResetModel();
    }
    const bool unread = _session && _session->passwordsUnread();
    if (unread != _passwordsUnread) {
        _passwordsUnread = unread;
        emit passwordsUnreadChanged();
    }
    if (count() != oldCount)
        emit countChanged();
    // The row can change while the current account stays the same: if it is at row 2 and row 0 is
    // removed, it moves to row 1.
    if (currentRow() != oldCurrent)
        emit currentRowChanged();
}

void AccountsModel::switchTo(int row) {
    // A row out of range is ignored without any signal, as is a call without a session.
    if (!_session || row < 0 || row >= _accounts.size())
        return;
    whenFinished(this, _session->switchTo(_accounts[row]).future(), [this](QFuture<void> done) {
        try {
            // The future has already finished, so this does not block; it is called for the
            // exception it may carry.
            done.waitForFinished(); // rethrows a failure
            // A cancelled future need not throw, so it is turned into a failure here; otherwise
            // switched() would be emitted for a switch that did not complete.
            if (done.isCanceled())
                throw AsyncCanceled();
            emit switched();
        } catch (...) {
            qCWarning(lcScreens) << "switching accounts failed";
        }
    });
}

void AccountsModel::remove(int row) {
    if (!_session || row < 0 || row >= _accounts.size())
        return;
    whenFinished(this, _session->remove(_accounts[row]).future(), [this](QFuture<void> done) {
        try {
            done.waitForFinished(); // rethrows a failure
            if (done.isCanceled())
                throw AsyncCanceled();
            // Reads the session again because it may have been replaced or cleared while the
            // removal ran; without one the signal carries false and 0.
            emit removed(_session && _session->hasCurrent(),
                         _session ? _session->accountCount() : 0);
        } catch (...) {
            qCWarning(lcScreens) << "removing an account failed";
        }
    });
}

void AccountsModel::readPasswordsAgain() {
    if (!_session || _readingPasswords)
        return;
    _readingPasswords = true;
    whenFinished(this, _session->readPasswordsAgain().future(), [this](QFuture<void>) {
        // Cleared whatever the outcome, so a failed attempt can be repeated.
        _readingPasswords = false;
        // Updates the rows and passwordsUnread even if the session sent no signal of its own.
        _sync();
    });
}

void AccountsModel::applyAssigned() {
    // The QPointer turns null when the panel sync is destroyed, and the call then does nothing.
    if (_panelSync)
        _panelSync->applyAssigned();
}
