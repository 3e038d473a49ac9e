/*
 * Turns a wanted state into Inhibit and UnInhibit calls on the session bus. setActive() records
 * the wish and sends a request only when there is neither a cookie nor a request in flight; the
 * answer stores the cookie, which _release() later hands back. Switching off during a request has
 * nothing to release yet, so the answer checks the wish again and releases at once. The shared
 * state lets this work even after the object is destroyed.
 */
#include "player/screen_saver_inhibitor.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <optional>

Q_LOGGING_CATEGORY(lcScreenSaver, "ombrix.screensaver")

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

QDBusMessage call(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

} // namespace

// At most one request is in flight and at most one cookie is held. The cookie exists only between
// a granted request and its release.
struct ScreenSaverInhibitor::State {
    bool wanted = false;
    bool pending = false;
    std::optional<uint> cookie;
};

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject* parent)
    : QObject(parent), _state(std::make_shared<State>()) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    // Makes an answer that is still on its way give its cookie back.
    _state->wanted = false;
    _release(*_state);
}

bool ScreenSaverInhibitor::active() const {
    return _state->wanted;
}

bool ScreenSaverInhibitor::inhibited() const {
    return _state->cookie.has_value();
}

bool ScreenSaverInhibitor::pending() const {
    return _state->pending;
}

void ScreenSaverInhibitor::setActive(bool active) {
    if (_state->wanted == active)
        return;
    // On, off and on again during one request sends nothing new: the answer finds wanted true and
    // keeps the cookie.
    _state->wanted = active;
    if (!active)
        _release(*_state);
    else if (!_state->cookie && !_state->pending)
        _inhibit();
}

void ScreenSaverInhibitor::_inhibit() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCDebug(lcScreenSaver) << "no session bus: the screen saver is left alone";
        return;
    }
    QDBusMessage inhibit = call(QStringLiteral("Inhibit"));
    inhibit << QStringLiteral("Ombrix") << QStringLiteral("Playing video");
    _state->pending = true;
    // Not our child: the answer still has to be released when it comes after we are gone.
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(inhibit), QCoreApplication::instance());
    // The watcher is also the context object and the lambda owns a reference to the state, so
    // nothing here depends on this being alive.
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
            [state = _state](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                state->pending = false;
                const QDBusPendingReply<uint> reply = *w;
                if (reply.isError()) {
                    qCDebug(lcScreenSaver)
                        << "screen saver not inhibited:" << reply.error().message();
                    return;
                }
                state->cookie = reply.value();
                if (!state->wanted)
                    _release(*state);
            });
}

void ScreenSaverInhibitor::_release(State& state) {
    if (!state.cookie)
        return;
    QDBusMessage uninhibit = call(QStringLiteral("UnInhibit"));
    uninhibit << *state.cookie;
    state.cookie.reset();
    // Nothing to wait for: the answer carries nothing, and a lost call only costs the lock,
    // which the service drops anyway when we leave the bus.
    QDBusConnection::sessionBus().send(uninhibit);
}
