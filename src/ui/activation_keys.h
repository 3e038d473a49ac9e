#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

// The keys that activate the focused control: Enter, numeric-keypad Enter, Space and the
// remote's Select; and those that open its menu.
class ActivationKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static bool isActivation(int key);
    // The keys that open the focused tile's own menu: the keyboard's and the remote's Menu.
    Q_INVOKABLE static bool isMenu(int key);
};
