#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

// Tells when the program goes to the background: the application becomes inactive, hidden or
// suspended (another window took over, the desktop locked the screen), or its window is
// minimised or hidden. Announced once on the way in; coming back is not announced.
class BackgroundWatch : public QObject {
    Q_OBJECT

public:
    // Follows the application's state; the window is added with setWindow.
    explicit BackgroundWatch(QObject* parent = nullptr);

    static bool isBackground(Qt::ApplicationState state);
    static bool isBackground(QWindow::Visibility visibility);

    // Follows this window's visibility too (null: none).
    void setWindow(QWindow* window);
    bool background() const { return _background; }
    // Where the program stands now; from the foreground to the background, wentToBackground.
    void report(bool background);

signals:
    void wentToBackground();

private:
    void _update();

    QPointer<QWindow> _window;
    QMetaObject::Connection _visibility;
    bool _background = false;
};
