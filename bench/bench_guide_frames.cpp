// The guide screen in a real window (run it under xvfb-run -a -s "-screen 0 1920x1080x24") on
// 2 000 channels with a week of 45-minute programmes in the store (about 450 000):
//
//  - open: from creating the screen to its first frame, and to the first frame whose rows
//    show their programmes (target: under 150 ms);
//  - frame times while an arrow is held, Down (across channels) and Right (in time, turning
//    back at the week's end), on the real screen and on the same grid and model with plain
//    rectangles as cells (target: median and 99th percentile within 1.5x of the rectangles).
//
// A plain program printing a table, measured as bench_scroll_frames measures the poster grid:
// no pacing (the basic render loop, swap interval 0), one key press posted after every frame.
//
// usage: bench_guide_frames [seconds per case, default 4]

#include "app/startup.h"
#include "bench_window.h"
#include "controllers/guide/guide_controller.h"
#include "services/guide/guide_source.h"
#include "services/guide/guide_store.h"
#include "services/guide/guide_writer.h"

#include <QDateTime>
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
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using bench::percentile;
using bench::waitFor;

constexpr int kChannels = 2000;
constexpr qint64 kLength = 45 * 60;
constexpr int kWarmUpFrames = 30;

const QByteArray kScreen = R"(
import QtQuick
import Ombrix
Rectangle {
    color: Theme.bg
    property alias screen: guide
    GuideScreen { id: guide; anchors.fill: parent }
}
)";

// The screen's rows with nothing but rectangles: the channel column and a rectangle per
// programme, placed from the same model, moved by the same navigator.
const QByteArray kRectangles = R"(
import QtQuick
import Ombrix
Rectangle {
    id: scene
    color: Theme.bg
    property var controller: null
    ListView {
        id: rows
        objectName: "guideRows"
        x: 24; y: 170; width: parent.width - 48; height: parent.height - 170
        clip: true
        focus: true
        model: scene.controller ? scene.controller.grid : null
        cacheBuffer: 144
        Keys.onPressed: event => {
            const n = scene.controller.navigator;
            if (event.key === Qt.Key_Down) n.down();
            else if (event.key === Qt.Key_Up) n.up();
            else if (event.key === Qt.Key_Right) n.right();
            else if (event.key === Qt.Key_Left) n.left();
            else return;
            event.accepted = true;
        }
        Connections {
            target: scene.controller ? scene.controller.navigator : null
            function onFocusChanged() {
                rows.positionViewAtIndex(scene.controller.navigator.row, ListView.Contain);
            }
        }
        delegate: Item {
            id: row
            required property int index
            required property var cells
            width: rows.width
            height: 72
            Rectangle {
                width: 280; height: 64; y: 4
                color: Qt.hsla((row.index % 37) / 37, 0.3, 0.6, 1)
            }
            Item {
                x: 288; width: parent.width - 288; height: parent.height
                clip: true
                Repeater {
                    model: row.cells
                    Rectangle {
                        required property var modelData
                        x: modelData.x * 7
                        y: 4
                        width: Math.max(2, modelData.width * 7 - 3)
                        height: 64
                        color: modelData.current ? "#d0b060" : "#ffffff"
                    }
                }
            }
        }
    }
}
)";

// The generated account: one category of every channel, the guide in a store of its own.
class BenchSource : public GuideSource {
public:
    BenchSource(GuideStore* store, QList<LiveStream> channels)
        : _store(store), _channels(std::move(channels)) {}
    QFuture<QList<Category>> categories() override {
        return QtFuture::makeReadyFuture(QList<Category>{Category{"all", "All", {}}});
    }
    QFuture<QList<LiveStream>> channels() override { return QtFuture::makeReadyFuture(_channels); }
    GuideStore* store() const override { return _store; }
    GuideLink link(const LiveStream& channel, const GuideChannelMatch&) const override {
        return {QStringLiteral("ch%1").arg(channel.num - 1), 0};
    }
    QString liveUrl(const LiveStream& channel, const QString&) const override {
        return "http://127.0.0.1:1/" + channel.id;
    }
    QString catchupUrl(const LiveStream&, qint64, qint64, qint64) const override { return {}; }

private:
    GuideStore* _store;
    QList<LiveStream> _channels;
};

struct Guide {
    QTemporaryDir dir;
    std::unique_ptr<GuideStore> store;
    QList<LiveStream> channels;

    Guide() {
        // A week around the present: three days back, four on.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const qint64 first = now - now % 86400 - 3 * 86400;
        GuideWriter writer(dir.path());
        for (int c = 0; c < kChannels; ++c) {
            const QString id = QStringLiteral("ch%1").arg(c);
            writer.add(GuideChannel{id, {QStringLiteral("Channel %1").arg(c)}, {}});
            for (qint64 t = first + (c % 4) * 600; t < first + 7 * 86400; t += kLength) {
                GuideProgramme p;
                p.channelId = id;
                p.start = t;
                p.stop = t + kLength;
                p.title = QStringLiteral("Programme %1 on %2").arg(t % 100000).arg(c);
                writer.add(p);
            }
            LiveStream s;
            s.id = QString::number(c + 1);
            s.name = c % 2 ? QStringLiteral("Channel %1").arg(c) : QStringLiteral("قناة %1").arg(c);
            s.categoryId = "all";
            s.num = c + 1;
            s.archiveDays = c % 3 == 0 ? 3 : 0;
            channels.append(s);
        }
        writer.commit();
        store = std::make_unique<GuideStore>(dir.path());
    }
};

struct Frames {
    const char* name;
    int frames = 0;
    int row = 0;
    double median = 0;
    double p99 = 0;
    double max = 0;
};

struct Window {
    // Made in the view's engine after the view, but kept until the view (which points to it)
    // is gone.
    std::unique_ptr<QQmlComponent> component;
    QQuickView view;
    QObject* root = nullptr;
    GuideController* controller = nullptr;
    QQuickItem* rows = nullptr;
    double firstFrameMs = 0;
    double programmesMs = 0;
};

// Shows the scene; the controller is the screen's own, or `given` for the rectangles.
std::unique_ptr<Window> open(Startup& startup, const QByteArray& scene, Guide& guide,
                             GuideController* given) {
    auto w = std::make_unique<Window>();
    startup.registerWith(w->view.engine());
    w->view.setResizeMode(QQuickView::SizeRootObjectToView);
    w->view.resize(1280, 760);
    w->view.show();
    waitFor([&] { return w->view.isExposed(); }, 5000);
    waitFor([] { return false; }, 200);

    QElapsedTimer clock;
    bool swapped = false;
    bool programmes = false;
    auto shown = [&] {
        if (!w->controller || w->controller->grid()->rowCount() == 0)
            return false;
        const auto* grid = w->controller->grid();
        for (int r = 0; r < 8; ++r)
            if (!grid->isLoaded(r))
                return false;
        return true;
    };
    QObject::connect(&w->view, &QQuickWindow::frameSwapped, &w->view, [&] {
        if (!swapped) {
            swapped = true;
            w->firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
        }
        if (!programmes && shown()) {
            programmes = true;
            w->programmesMs = double(clock.nsecsElapsed()) / 1e6;
        }
    });
    clock.start();
    w->component = std::make_unique<QQmlComponent>(w->view.engine());
    QQmlComponent& component = *w->component;
    component.setData(scene, QUrl(QStringLiteral("qrc:/bench/Scene.qml")));
    if (component.isError()) {
        qWarning() << component.errors();
        return w;
    }
    w->root = component.create();
    w->view.setContent(component.url(), &component, w->root);
    if (given) {
        w->controller = given;
        w->root->setProperty("controller", QVariant::fromValue(given));
    } else {
        QObject* screen = qvariant_cast<QObject*>(w->root->property("screen"));
        w->controller = qvariant_cast<GuideController*>(screen->property("controller"));
    }
    w->controller->setSource(std::make_shared<BenchSource>(guide.store.get(), guide.channels));
    waitFor([&] { return programmes; }, 10'000);
    QObject::disconnect(&w->view, &QQuickWindow::frameSwapped, &w->view, nullptr);
    w->rows = w->root->findChild<QQuickItem*>(QStringLiteral("guideRows"));
    return w;
}

// Holds `key` for `seconds`; in time, the other arrow takes over at the week's end.
Frames hold(const char* name, Window& w, Qt::Key key, double seconds) {
    Frames result{name};
    w.view.show();
    waitFor([&] { return w.view.isExposed(); }, 5000);
    w.rows->forceActiveFocus();
    w.view.requestActivate();
    waitFor([] { return false; }, 300);
    GuideNavigator* nav = w.controller->navigator();
    nav->goNow();
    std::vector<double> intervals;
    QElapsedTimer clock;
    qint64 last = -1;
    bool holding = true;
    Qt::Key pressed = key;
    qint64 lastTime = nav->time();
    QEventLoop loop;
    QObject::connect(
        &w.view, &QQuickWindow::frameSwapped, &loop,
        [&] {
            const qint64 now = clock.nsecsElapsed();
            if (last >= 0)
                intervals.push_back(double(now - last) / 1e6);
            last = now;
            if (!holding) {
                loop.quit();
                return;
            }
            if (key == Qt::Key_Right && nav->time() == lastTime)
                pressed = pressed == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Right;
            lastTime = nav->time();
            QCoreApplication::postEvent(
                &w.view, new QKeyEvent(QEvent::KeyPress, pressed, Qt::NoModifier, QString(), true));
            // A press that changes nothing still costs a frame: the next one is always asked.
            w.view.update();
        },
        Qt::DirectConnection);
    QTimer::singleShot(int(seconds * 1000), &loop, [&] { holding = false; });
    clock.start();
    QCoreApplication::postEvent(&w.view,
                                new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString()));
    w.view.update();
    loop.exec();
    result.row = nav->row();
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
    qputenv("QSG_RENDER_LOOP", "basic");
    QTemporaryDir home;
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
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
    std::fprintf(stderr, "writing the guide store...\n");
    Guide guide;

    // The first opening also compiles the screen's types; the program has most of them loaded
    // (the live screen's widgets) when the guide opens.
    auto cold = open(startup, kScreen, guide, nullptr);
    const double coldFirst = cold->firstFrameMs, coldShown = cold->programmesMs;
    cold.reset();
    auto screen = open(startup, kScreen, guide, nullptr);
    if (!screen->rows) {
        std::fprintf(stderr, "the screen did not load\n");
        return 1;
    }
    const double first = screen->firstFrameMs, shown = screen->programmesMs;
    std::vector<Frames> results;
    results.push_back(hold("screen, Down", *screen, Qt::Key_Down, seconds));
    results.push_back(hold("screen, Right", *screen, Qt::Key_Right, seconds));
    screen.reset();

    GuideController plain;
    auto rectangles = open(startup, kRectangles, guide, &plain);
    if (!rectangles->rows) {
        std::fprintf(stderr, "the rectangles did not load\n");
        return 1;
    }
    results.push_back(hold("rectangles, Down", *rectangles, Qt::Key_Down, seconds));
    results.push_back(hold("rectangles, Right", *rectangles, Qt::Key_Right, seconds));

    std::printf("\nopen the guide screen, types compiled first: first frame %.1f ms, "
                "programmes in %.1f ms\n",
                coldFirst, coldShown);
    std::printf("open the guide screen again: first frame %.1f ms, programmes in %.1f ms "
                "(target: under 150 ms)\n",
                first, shown);
    std::printf("open the rectangles: first frame %.1f ms, programmes in %.1f ms\n",
                rectangles->firstFrameMs, rectangles->programmesMs);
    std::printf("\n%-20s %8s %8s %11s %11s %11s\n", "case", "frames", "row", "median ms", "p99 ms",
                "max ms");
    for (const Frames& r : results)
        std::printf("%-20s %8d %8d %11.2f %11.2f %11.2f\n", r.name, r.frames, r.row, r.median,
                    r.p99, r.max);
    for (int i = 0; i < 2; ++i) {
        const Frames& s = results[size_t(i)];
        const Frames& r = results[size_t(i + 2)];
        if (r.median > 0 && r.p99 > 0)
            std::printf("%s / rectangles: median %.2fx, p99 %.2fx (target: at most 1.5x)\n", s.name,
                        s.median / r.median, s.p99 / r.p99);
    }
    return 0;
}
