#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

// The keys that activate the focused control: Enter, numeric-keypad Enter, Space and the
// remote's Select.
class ActivationKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static bool isActivation(int key);
};
