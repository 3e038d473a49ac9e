#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

// Which kind of input the viewer used last: keys (the focus is highlighted) or a pointer
// (no highlight). A pointer press switches to pointer mode; any key switches back to keys.
// The arrow key that switches back is used up: it shows where the focus is instead of moving it.
class InputMode : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool keyboard READ keyboard WRITE setKeyboard NOTIFY keyboardChanged FINAL)

public:
    explicit InputMode(QObject* parent = nullptr);

    bool keyboard() const { return _keyboard; }
    void setKeyboard(bool keyboard);

signals:
    void keyboardChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool _keyboard = true;
};
