/*
 * Shows the last entry of the reminders' due list and answers it by watching or dismissing.
 * Nothing is stored about the prompt: current() reads the list afresh, and dueChanged is passed on
 * as currentChanged so that bindings follow it.
 */
#include "controllers/guide/reminder_prompt.h"

#include "models/live_stream.h"
#include "models/play_item.h"
#include "services/accounts/account_session.h"
#include "services/reminders/reminders.h"
#include "services/settings/settings.h"
#include "services/xtream/xtream_api.h"

ReminderPrompt::ReminderPrompt(QObject* parent) : QObject(parent) {}

AccountSession* ReminderPrompt::session() const {
    return _session;
}
Reminders* ReminderPrompt::reminders() const {
    return _reminders;
}
Settings* ReminderPrompt::settings() const {
    return _settings;
}

void ReminderPrompt::setSession(AccountSession* session) {
    if (_session == session)
        return;
    _session = session;
    emit servicesChanged();
}

void ReminderPrompt::setReminders(Reminders* reminders) {
    if (_reminders == reminders)
        return;
    if (_reminders)
        disconnect(_reminders, nullptr, this, nullptr);
    _reminders = reminders;
    if (_reminders)
        connect(_reminders, &Reminders::dueChanged, this, &ReminderPrompt::currentChanged);
    emit servicesChanged();
    // Other reminders mean another due list, so the prompt is read again as well.
    emit currentChanged();
}

void ReminderPrompt::setSettings(Settings* settings) {
    if (_settings == settings)
        return;
    _settings = settings;
    emit servicesChanged();
}

QVariantMap ReminderPrompt::current() const {
    const QVariantList due = _reminders ? _reminders->dueList() : QVariantList();
    return due.isEmpty() ? QVariantMap() : due.last().toMap();
}

QVariantMap ReminderPrompt::watch() {
    // A copy taken before dismissing, since the channel's id and name are still needed once the
    // entry has been dismissed.
    const QVariantMap shown = current();
    if (shown.isEmpty())
        return {};
    _reminders->dismiss(shown.value("key").toString());
    LiveStream channel;
    channel.id = shown.value("streamId").toString();
    channel.name = shown.value("channel").toString();
    const QString format = _settings ? _settings->liveFormat() : QStringLiteral("ts");
    QString url;
    // The Xtream client is tried first, then the playlist. With neither, the url stays empty and
    // the answer has no items, though the reminder is already dismissed.
    if (_session && _session->api())
        url = _session->api()->liveUrl(channel.id, format);
    else if (_session && _session->playlist())
        url = _session->playlist()->liveUrl(channel.id, format);
    if (url.isEmpty())
        return {{"items", QVariantList()}, {"index", 0}};
    return {{"items", QVariantList{PlayItem::channel(channel, url, 0).toVariant()}}, {"index", 0}};
}

void ReminderPrompt::dismiss() {
    const QVariantMap shown = current();
    // A prompt that is not empty also proves _reminders is set, as current() is empty without it.
    if (!shown.isEmpty())
        _reminders->dismiss(shown.value("key").toString());
}
