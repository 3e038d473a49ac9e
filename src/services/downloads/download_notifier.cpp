/*
 * Sends each task's progress to the desktop's notification service over the session bus without
 * waiting for the answer. The answer carries the notification's id, which is kept per task and
 * sent with the next call so that the service replaces the old notification.
 */
#include "services/downloads/download_notifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcNotifier, "ombrix.downloads.notifications")

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

struct DownloadNotifier::State {
    QHash<QString, uint> ids; // the service's notification of each task, to replace
};

DownloadNotifier::DownloadNotifier(QObject* parent)
    : QObject(parent), _state(std::make_shared<State>()) {}

DownloadNotifier::DownloadNotifier(QString category, QObject* parent) : DownloadNotifier(parent) {
    _category = std::move(category);
}

DownloadNotifier::~DownloadNotifier() = default;

void DownloadNotifier::show(const QString& taskId, const QString& title, const QString& body,
                            std::optional<int> percent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QVariantMap hints{{QStringLiteral("category"), _category}};
    if (percent)
        hints.insert(QStringLiteral("value"), *percent);
    // An id of 0, used while none is known for the task, asks for a new notification; the final -1
    // leaves the display time to the service.
    QDBusMessage notify =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // No actions: activating the notification does not open the file.
    notify << QStringLiteral("Ombrix") << _state->ids.value(taskId, 0u) << QString() << title
           << body << QStringList() << hints << -1;
    // Owned by the application, not by this object, so that an answer is still handled after the
    // notifier is destroyed. The lambda therefore holds the shared state and never touches `this`.
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(notify), QCoreApplication::instance());
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
            [state = _state, taskId](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<uint> reply = *w;
                // On failure the id stored earlier, if there is one, stays for the next call.
                if (reply.isError()) {
                    qCDebug(lcNotifier) << "no notification:" << reply.error().message();
                    return;
                }
                state->ids.insert(taskId, reply.value());
            });
}
