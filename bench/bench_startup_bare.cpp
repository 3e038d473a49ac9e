// The yardstick of bench_startup: a bare Qt Quick Controls window (an ApplicationWindow with a
// Label), on the same graphics API as Ombrix, reporting its first frame the way
// `ombrix --report-first-frame` does.
#include "first_frame_report.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

int main(int argc, char* argv[]) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    width: 1280
    height: 760
    visible: true
    title: "bare"
    Label {
        anchors.centerIn: parent
        text: "A bare Qt Quick Controls window"
    }
}
)");
    auto* window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return 1;
    new FirstFrameReport(
        window, [] { return true; }, window);
    return app.exec();
}
