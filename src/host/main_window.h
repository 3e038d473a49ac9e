#pragma once

#include <QQuickView>

class Startup;

// The one main window: fixed first size, a minimum size, the title, centred; closing it quits.
class MainWindow : public QQuickView {
    Q_OBJECT
public:
    static constexpr QSize kContentSize{1280, 760};
    static constexpr QSize kMinimumSize{960, 560};

    explicit MainWindow(Startup& startup);
};
