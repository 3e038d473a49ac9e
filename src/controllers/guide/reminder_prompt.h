#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

class AccountSession;
class Reminders;
class Settings;
Q_MOC_INCLUDE("services/accounts/account_session.h")
Q_MOC_INCLUDE("services/reminders/reminders.h")
Q_MOC_INCLUDE("services/settings/settings.h")

// The on-screen prompt of a reminder that fired: the latest one due, and what "Watch" plays
// (the channel on the current account, its address built now).
class ReminderPrompt : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AccountSession* session READ session WRITE setSession NOTIFY servicesChanged FINAL)
    Q_PROPERTY(Reminders* reminders READ reminders WRITE setReminders NOTIFY servicesChanged FINAL)
    Q_PROPERTY(Settings* settings READ settings WRITE setSettings NOTIFY servicesChanged FINAL)
    // {key, streamId, channel, title, start, stop}; empty when none is due.
    Q_PROPERTY(QVariantMap current READ current NOTIFY currentChanged FINAL)

public:
    explicit ReminderPrompt(QObject* parent = nullptr);

    AccountSession* session() const;
    void setSession(AccountSession* session);
    Reminders* reminders() const;
    void setReminders(Reminders* reminders);
    Settings* settings() const;
    void setSettings(Settings* settings);
    QVariantMap current() const;

    // The current prompt's channel as {items, index}, the prompt taken away; empty items when
    // the channel has no address.
    Q_INVOKABLE QVariantMap watch();
    Q_INVOKABLE void dismiss();

signals:
    void servicesChanged();
    void currentChanged();

private:
    QPointer<AccountSession> _session;
    QPointer<Reminders> _reminders;
    QPointer<Settings> _settings;
};
