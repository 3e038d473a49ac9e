#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

// Tells when the program goes to the background: the application is hidden or suspended, its
// window is minimised or hidden, or the desktop's screen saver locks the screen (its
// ActiveChanged signal on the session bus). A window merely without the focus is not in the
// background: on a desktop the viewer may watch while typing elsewhere. Announced once on the
// way in; coming back is not announced.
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

private slots:
    void _onScreenSaver(bool active);

private:
    void _update();

    QPointer<QWindow> _window;
    QMetaObject::Connection _visibility;
    bool _background = false;
    bool _screenLocked = false;
};
