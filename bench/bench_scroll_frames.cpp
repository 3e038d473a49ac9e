// Frame times while the viewer holds Down, in a real window (run it under
// xvfb-run -a -s "-screen 0 1920x1080x24"):
//
//  - posters:    a 20 000-movie PosterGrid on the real CatalogueModel, every poster a distinct
//                address on a local picture server (its own thread), so each one goes through
//                the network factory, the disk cache and the decoder like a real one;
//  - rectangles: the same grid, model and keys with plain coloured rectangles as cells;
//  - categories: a CategoryList of 5 000 categories.
//
// A plain program printing a table rather than a Google Benchmark: one case is a run of a few
// seconds whose distribution of frame times is the result. Frames are not paced (the basic
// render loop, swap interval 0), so the time between two frameSwapped signals is the whole cost
// of a frame: the key, the view's movement, new and reused cells, pictures arriving, the render.
// One Down press (auto-repeat) is posted after every frame, as a held key on a fast remote.
//
// usage: bench_scroll_frames [seconds per case, default 4] [only the cases whose name has this]

#include "app/startup.h"
#include "bench_window.h"
#include "controllers/browse/catalogue_model.h"
#include "controllers/browse/category_list_model.h"
#include "fakes/catalogue_generator.h"
#include "fakes/fake_xtream_server.h"
#include "services/catalogue/catalogue.h"
#include "services/xtream/xtream_decoder.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using bench::percentile;
using bench::waitFor;

constexpr int kMovies = 20000;
constexpr int kCategories = 5000;
constexpr int kWarmUpFrames = 30;
// Distinct pictures the server draws; the addresses stay distinct (a query per movie).
constexpr int kDrawnPosters = 400;

// The grid where the movie screen puts it, beside a category pane, in a 1280 × 760 window.
const QByteArray kPosters = R"(
import QtQuick
import Ombrix
Rectangle {
    property alias view: grid
    property var items: null
    color: Theme.bg
    PosterGrid { id: grid; x: 366; y: 70; width: 890; height: 600; model: parent.items }
}
)";

// The poster grid's rows with a plain rectangle in each cell: what the list of rows costs alone.
const QByteArray kRectangles = R"(
import QtQuick
import Ombrix
Rectangle {
    id: scene
    property alias view: grid
    property var items: null
    color: Theme.bg
    FocusScope {
        id: grid; x: 366; y: 70; width: 890; height: 600; clip: true
        readonly property real cellWidth: width / 5
        readonly property real cellHeight: (cellWidth - 18) / 0.58 + 18
        readonly property int currentIndex: list.currentIndex * 5
        ListView {
            id: list
            anchors.fill: parent
            focus: true
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            model: PosterRowsModel { source: scene.items; cellRoles: ["title"] }
            delegate: Row {
                id: row
                required property int index
                Repeater {
                    model: 5
                    Rectangle {
                        required property int index
                        width: grid.cellWidth
                        height: grid.cellHeight
                        color: Qt.hsla(((row.index * 5 + index) % 37) / 37, 0.45, 0.5, 1)
                    }
                }
            }
        }
    }
}
)";

const QByteArray kCategoryList = R"(
import QtQuick
import Ombrix
Rectangle {
    property alias view: list
    property var items: null
    color: Theme.bg
    CategoryList { id: list; x: 24; y: 70; width: 320; height: 600; model: parent.items; selectedId: "all" }
}
)";

struct Result {
    const char* name;
    int frames = 0;
    int reached = 0; // current index at the end
    double median = 0;
    double p99 = 0;
    double max = 0;
};

// Shows `scene` over `model`, gives the focus to its view and holds Down for `seconds`.
Result run(const char* name, Startup& startup, const QByteArray& scene, QObject* model,
           double seconds) {
    Result result{name};
    QQuickView window;
    startup.registerWith(window.engine());
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    window.resize(1280, 760);
    QQmlComponent component(window.engine());
    component.setData(scene, QUrl(QStringLiteral("qrc:/bench/Scene.qml")));
    if (component.isError()) {
        qWarning() << component.errors();
        return result;
    }
    QObject* root = component.create();
    window.setContent(component.url(), &component, root);
    root->setProperty("items", QVariant::fromValue(model));
    window.show();
    window.requestActivate();
    auto* view = qvariant_cast<QQuickItem*>(root->property("view"));
    if (!waitFor([&] { return window.isExposed() && window.isActive(); }, 5000))
        qWarning("%s: the window did not become active", name);
    view->forceActiveFocus();
    waitFor([] { return false; }, 300); // the first cells and frames settle

    std::vector<double> intervals;
    QElapsedTimer clock;
    qint64 last = -1;
    bool holding = true;
    QEventLoop loop;
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &loop,
        [&] {
            const qint64 now = clock.nsecsElapsed();
            if (last >= 0)
                intervals.push_back(double(now - last) / 1e6);
            last = now;
            if (holding)
                QCoreApplication::postEvent(
                    &window,
                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true));
            else
                loop.quit();
        },
        Qt::DirectConnection);
    QTimer::singleShot(int(seconds * 1000), &loop, [&] { holding = false; });
    clock.start();
    QCoreApplication::postEvent(
        &window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), false));
    loop.exec();
    QCoreApplication::sendEvent(&window,
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier));

    // The grid is its own view; the category column holds one.
    QQuickItem* inner = qvariant_cast<QQuickItem*>(view->property("view"));
    result.reached = (inner ? inner : view)->property("currentIndex").toInt();
    if (intervals.size() <= size_t(kWarmUpFrames))
        return result;
    intervals.erase(intervals.begin(), intervals.begin() + kWarmUpFrames);
    std::sort(intervals.begin(), intervals.end());
    result.frames = int(intervals.size());
    result.median = percentile(intervals, 0.5);
    result.p99 = percentile(intervals, 0.99);
    result.max = intervals.back();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    // Everything on the GUI thread and no pacing: a frame's interval is what it costs.
    qputenv("QSG_RENDER_LOOP", "basic");
    QTemporaryDir home;
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8()); // no picture cached before
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    QGuiApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(1.0, QByteArray(argv[1]).toDouble()) : 4.0;

    Startup startup({.deploymentPath = QStringLiteral("/nonexistent.json"),
                     .preferencesPath = home.filePath("ombrix.ini"),
                     .credentialService = QStringLiteral("ombrix-bench"),
                     .credentialFallbackPath = home.filePath("credentials.json")});
    startup.start();
    if (!waitFor([&] { return startup.isReady(); }, 30'000)) {
        std::fprintf(stderr, "start-up did not finish\n");
        return 1;
    }

    // The picture server answers on its own thread, as a real one answers from elsewhere.
    QThread serverThread;
    serverThread.start();
    QObject serverHome;
    serverHome.moveToThread(&serverThread);
    FakeXtreamServer* server = nullptr;
    QString artBase;
    QMetaObject::invokeMethod(
        &serverHome,
        [&] {
            server = new FakeXtreamServer;
            artBase = server->address();
        },
        Qt::BlockingQueuedConnection);

    QByteArray body = CatalogueGenerator::vodStreams(kMovies, 200);
    body.reserve(body.size() + XtreamDecoder::padding());
    QList<VodStream> movies = *XtreamDecoder::vodStreams(body);
    for (qsizetype i = 0; i < movies.size(); ++i)
        movies[i].icon = QStringLiteral("%1/art/poster/%2.bmp?movie=%3")
                             .arg(artBase)
                             .arg(i % kDrawnPosters + 1)
                             .arg(i);
    CatalogueModel grid;
    grid.setCatalogue(VodCatalogue::of(movies));
    // The cards alone: what a poster cell costs before any picture.
    for (VodStream& movie : movies)
        movie.icon.clear();
    CatalogueModel bare;
    bare.setCatalogue(VodCatalogue::of(movies));

    CategoryListModel categories;
    {
        QList<CategoryItem> items{
            CategoryItem{.id = "all", .label = "All", .icon = "apps", .count = kMovies}};
        for (int i = 1; i < kCategories; ++i)
            items << CategoryItem{.id = QString::number(i),
                                  .label = i % 3 ? QStringLiteral("Category %1").arg(i)
                                                 : QStringLiteral("أفلام %1").arg(i),
                                  .icon = {},
                                  .count = i % 7 ? std::optional<int>(i % 300) : std::nullopt};
        categories.setItems(items);
    }

    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    std::vector<Result> results;
    auto measure = [&](const char* name, const QByteArray& scene, QObject* model) {
        const bool chosen = only.isEmpty() || QString::fromUtf8(name).contains(only);
        results.push_back(chosen ? run(name, startup, scene, model, seconds) : Result{name});
    };
    measure("posters (20 000, real model)", kPosters, &grid);
    measure("posters without pictures", kPosters, &bare);
    measure("rectangles (20 000, same grid)", kRectangles, &grid);
    measure("categories (5 000)", kCategoryList, &categories);

    std::printf("\n%-32s %8s %8s %11s %11s %11s\n", "case", "frames", "reached", "median ms",
                "p99 ms", "max ms");
    for (const Result& r : results)
        std::printf("%-32s %8d %8d %11.2f %11.2f %11.2f\n", r.name, r.frames, r.reached, r.median,
                    r.p99, r.max);
    const Result& posters = results[0];
    const Result& rectangles = results[2];
    if (rectangles.median > 0 && rectangles.p99 > 0)
        std::printf("\nposters / rectangles: median %.2fx, p99 %.2fx (target: at most 1.5x)\n",
                    posters.median / rectangles.median, posters.p99 / rectangles.p99);

    QMetaObject::invokeMethod(
        &serverHome, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return 0;
}
