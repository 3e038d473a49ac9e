#pragma once

#include "services/reminders/reminder.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>

#include <chrono>
#include <functional>

class AccountSession;
class Preferences;
Q_MOC_INCLUDE("services/accounts/account_session.h")

struct RemindersOptions {
    std::function<qint64()> clock; // seconds since 1970; the system's by default
    // Asks for check() in `delay`; by default a timer of the service's own.
    std::function<void(std::chrono::milliseconds delay)> wake;
    // A reminder whose programme started longer ago than this when it is found due is dropped
    // unshown (the program was not running then).
    std::chrono::seconds late{15 * 60};
};

// The current account's reminders, kept in the preferences per account. When a programme's
// start comes, its reminder leaves the list and joins `due` (the prompts on screen) and
// `fired` is told. It follows the session's current account.
class Reminders : public QObject {
    Q_OBJECT
    // [{streamId, channel, title, start, stop, key}] by start.
    Q_PROPERTY(QVariantList upcoming READ upcomingList NOTIFY changed FINAL)
    // The reminders fired and not yet dismissed, the latest last.
    Q_PROPERTY(QVariantList due READ dueList NOTIFY dueChanged FINAL)

public:
    Reminders(Preferences* store, AccountSession* session, RemindersOptions options = {},
              QObject* parent = nullptr);

    QList<Reminder> upcoming() const { return _upcoming; }
    QVariantList upcomingList() const;
    QVariantList dueList() const;

    // A programme not started yet; false for one that has, or without an account.
    bool add(const Reminder& reminder);
    Q_INVOKABLE bool add(const QVariantMap& reminder);
    Q_INVOKABLE void cancel(const QString& streamId, qint64 start);
    Q_INVOKABLE bool has(const QString& streamId, qint64 start) const;
    // Takes a fired reminder's prompt away.
    Q_INVOKABLE void dismiss(const QString& key);

    // Fires every reminder whose start has come.
    void check();

signals:
    void changed();
    void dueChanged();
    void fired(const Reminder& reminder);

private:
    void _follow();
    void _save();
    void _schedule();
    qint64 _now() const;

    Preferences* _store;
    QPointer<AccountSession> _session;
    RemindersOptions _options;
    QString _accountId;
    QList<Reminder> _upcoming; // by start
    QList<Reminder> _due;
    QTimer _timer;
};
