#include "ui/background_watch.h"

#include <QGuiApplication>

BackgroundWatch::BackgroundWatch(QObject* parent) : QObject(parent) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &BackgroundWatch::_update);
    _background = isBackground(QGuiApplication::applicationState());
}

bool BackgroundWatch::isBackground(Qt::ApplicationState state) {
    return state != Qt::ApplicationActive;
}

bool BackgroundWatch::isBackground(QWindow::Visibility visibility) {
    return visibility == QWindow::Minimized || visibility == QWindow::Hidden;
}

void BackgroundWatch::setWindow(QWindow* window) {
    if (window == _window)
        return;
    disconnect(_visibility);
    _window = window;
    if (window)
        _visibility = connect(window, &QWindow::visibilityChanged, this, &BackgroundWatch::_update);
    _update();
}

void BackgroundWatch::report(bool background) {
    if (background == _background)
        return;
    _background = background;
    if (background)
        emit wentToBackground();
}

void BackgroundWatch::_update() {
    report(isBackground(QGuiApplication::applicationState()) ||
           (_window && isBackground(_window->visibility())));
}
