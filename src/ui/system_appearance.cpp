#include "ui/system_appearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

SystemAppearance::SystemAppearance(QObject* parent) : QObject(parent) {
    _update();
    if (qApp)
        qApp->installEventFilter(this);
}

bool SystemAppearance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        _update();
    return false;
}

void SystemAppearance::_update() {
    // Qt 6.4 has no colour-scheme hint; a dark window colour is the desktop's dark mode.
    const bool dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    if (dark != _dark) {
        _dark = dark;
        emit darkChanged();
    }
}
