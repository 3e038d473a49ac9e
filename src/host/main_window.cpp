/*
 * Sizes, titles and centres the main window, then loads the root QML.
 */
#include "main_window.h"

#include "app/startup.h"

#include <QQmlEngine>
#include <QScreen>

MainWindow::MainWindow(Startup& startup) {
    setResizeMode(QQuickView::SizeRootObjectToView);
    resize(kContentSize);
    setMinimumSize(kMinimumSize);
    setTitle(QStringLiteral("Ombrix"));
    if (QScreen* s = screen())
        setPosition(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // Runs before setSource, so whatever start-up registers is there when the QML loads.
    startup.registerWith(engine());
    connect(engine(), &QQmlEngine::quit, this, &QWindow::close);
    setSource(QUrl(QStringLiteral("qrc:/Ombrix/OmbrixApp.qml")));
}
