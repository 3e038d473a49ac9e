#pragma once

#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QRectF>
#include <QtQmlIntegration/qqmlintegration.h>

// Moves the focus with the arrow keys: to the nearest focusable control in the arrow's
// direction, as the viewer sees it (so mirrored layouts need nothing special), else along the
// Tab order to the next or previous row in reading order. Every screen routes its arrows here.
class FocusNavigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Direction { Left, Right, Up, Down };
    Q_ENUM(Direction)

    using QObject::QObject;

    // Moves the focus inside scope for an arrow key; rtl tells which way reading goes.
    // Answers whether the key was used (the focus moved, or it stays in a text field).
    Q_INVOKABLE bool move(QQuickItem* scope, int key, bool rtl = false);
    Q_INVOKABLE static bool isArrow(int key);
    // A text editor keeps left and right for its cursor.
    Q_INVOKABLE static bool isTextInput(QQuickItem* item);

    // The index of the best candidate in direction from from, or -1.
    static int pick(const QRectF& from, const QList<QRectF>& candidates, Direction direction);
    // The items of scope that take the focus, in Tab order.
    static QList<QQuickItem*> focusables(QQuickItem* scope);
    // The item's rectangle in scene coordinates, without its own scale (a focused tile grows).
    static QRectF sceneRect(const QQuickItem* item);
    // Scrolls every enclosing Flickable so that item is shown.
    static void reveal(QQuickItem* item);
};
