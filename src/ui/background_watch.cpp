/*
 * Combines the application state, the window's visibility and the screen saver into one background
 * flag. Every source leads to _update, which works out the whole condition afresh and hands it to
 * report; report emits only on a change from false to true. So unlocking the screen while the
 * window is minimised changes nothing.
 */
#include "ui/background_watch.h"

#include <QDBusConnection>
#include <QGuiApplication>

namespace {

// The freedesktop screen saver, and the names GNOME and KDE also announce it under.
struct ScreenSaverName {
    const char* path;
    const char* interface;
};
constexpr ScreenSaverName kScreenSavers[] = {
    {"/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
};

} // namespace

BackgroundWatch::BackgroundWatch(QObject* parent) : QObject(parent) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &BackgroundWatch::_update);
    // Set directly, so a program that starts hidden does not announce it.
    _background = isBackground(QGuiApplication::applicationState());
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The empty service name accepts the signal from whichever program sends it. Without a session
    // bus the other two sources still work.
    if (bus.isConnected())
        for (const ScreenSaverName& name : kScreenSavers)
            bus.connect(QString(), QString::fromLatin1(name.path),
                        QString::fromLatin1(name.interface), QStringLiteral("ActiveChanged"), this,
                        SLOT(_onScreenSaver(bool)));
}

bool BackgroundWatch::isBackground(Qt::ApplicationState state) {
    return state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
}

void BackgroundWatch::_onScreenSaver(bool active) {
    _screenLocked = active;
    _update();
}

bool BackgroundWatch::isBackground(QWindow::Visibility visibility) {
    return visibility == QWindow::Minimized || visibility == QWindow::Hidden;
}

void BackgroundWatch::setWindow(QWindow* window) {
    if (window == _window)
        return;
    // The former window must no longer trigger updates.
    disconnect(_visibility);
    _window = window;
    if (window)
        _visibility = connect(window, &QWindow::visibilityChanged, this, &BackgroundWatch::_update);
    _update();
}

void BackgroundWatch::report(bool background) {
    if (background == _background)
        return;
    // Stored before the signal, so a slot that asks background() gets the new value.
    _background = background;
    if (background)
        emit wentToBackground();
}

void BackgroundWatch::_update() {
    report(_screenLocked || isBackground(QGuiApplication::applicationState()) ||
           (_window && isBackground(_window->visibility())));
}
