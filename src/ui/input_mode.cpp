/*
 * Filters the application's events and keeps one flag, keys or pointer. Pointer presses are always
 * passed on, while the key press that switches back may be swallowed, which eventFilter() decides
 * from the item that has the focus.
 */
#include "ui/input_mode.h"

#include "ui/focus_navigator.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

InputMode::InputMode(QObject* parent) : QObject(parent) {
    if (auto* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

void InputMode::setKeyboard(bool keyboard) {
    if (keyboard == _keyboard)
        return;
    _keyboard = keyboard;
    emit keyboardChanged();
}

bool InputMode::eventFilter(QObject* watched, QEvent* event) {
    // Items see the same event after their window: look at it once, at the window.
    if (!watched->isWindowType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        setKeyboard(false);
        return false;
    case QEvent::KeyPress: {
        if (_keyboard)
            return false;
        setKeyboard(true);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (!FocusNavigator::isArrow(key))
            return false;
        auto* window = qobject_cast<QQuickWindow*>(watched);
        QQuickItem* focus = window ? window->activeFocusItem() : nullptr;
        // True stops the arrow here. With no focused item there is no place to show, and in a text
        // field the arrow must still move the cursor, so both let it through.
        return focus && focus->activeFocusOnTab() && !FocusNavigator::isTextInput(focus);
    }
    default:
        return false;
    }
}
