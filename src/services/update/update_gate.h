#pragma once

#include <QObject>

// Holds back the offer of a new version while the viewer watches something: it counts the
// player screens now open.
class UpdateGate : public QObject {
    Q_OBJECT
    Q_PROPERTY(int playerOpen READ playerOpen NOTIFY playerOpenChanged FINAL)

public:
    using QObject::QObject;

    int playerOpen() const { return _playerOpen; }
    void playerOpened();
    // Never below zero: a stray close must not hide the next open player.
    void playerClosed();

signals:
    void playerOpenChanged();

private:
    int _playerOpen = 0;
};
