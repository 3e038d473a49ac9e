// Opening the movies section on a cached 60 000-movie catalogue in 500 categories, in a real
// window (run it under xvfb-run -a -s "-screen 0 1920x1080x24"):
//
//  - open:     from the section's creation (what the tab's key starts) to the first frame whose
//              grid holds posters; the client already holds the decoded list and its index,
//              as after the home tab's "Recently added" (target: under 50 ms);
//  - category: another category chosen, on the UI thread: the call (the model's reset and the
//              view's reaction) and the call up to the next frame (target: 16 ms, one frame,
//              at the 95th percentile);
//  - sort:     another sort mode for "all", the same two figures;
//  - still frame: a frame asked for with nothing changed: the wait for it and the drawing of
//                 the screen, which every figure "to frame" holds too;
//  - model only: the same category and sort calls on a controller that no view reads, which
//              is the catalogue models' share of the call (the rest is the grid showing the
//              new rows in its posters).
//
// A plain program printing a table: median, 95th and 99th percentiles and worst case of each
// figure, and how many posters the switches created and how many they reused (a poster seen
// before the switch and shown after it). Frames are not paced (the basic render loop, swap
// interval 0).
//
// usage: bench_vod_open [runs per case, default 100]

#include "app/startup.h"
#include "bench_window.h"
#include "controllers/browse/browse_controller.h"
#include "fakes/catalogue_generator.h"
#include "fakes/fake_xtream_server.h"
#include "models/account.h"
#include "services/accounts/account_session.h"
#include "services/accounts/app_state.h"
#include "services/settings/preferences.h"
#include "services/settings/settings.h"
#include "services/xtream/xtream_api.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSet>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::find;
using bench::percentile;
using bench::waitFor;

constexpr int kMovies = 60000;
constexpr int kCategories = 500;

// The section as home shows it, made on demand.
const QByteArray kScene = R"(
import QtQuick
import Ombrix
Item {
    property alias loader: loader
    Loader { id: loader; anchors.fill: parent; active: false; sourceComponent: VodScreen {} }
}
)";

void nextFrame(QQuickWindow& window) {
    QEventLoop loop;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    window.update();
    loop.exec();
}

struct Figures {
    std::vector<double> ms;
    void print(const char* name) {
        std::sort(ms.begin(), ms.end());
        std::printf("%-22s %8.2f %8.2f %8.2f %8.2f %6zu\n", name, percentile(ms, 0.5),
                    percentile(ms, 0.95), percentile(ms, 0.99), ms.back(), ms.size());
    }
};

// The shown posters from one frame to the next: a poster object not seen before was created,
// one seen before and shown again was reused.
class PosterCount {
public:
    void look(QQuickItem* root) { collect(root); }
    void reset() { _created = _reused = 0; }
    int created() const { return _created; }
    int reused() const { return _reused; }

private:
    void collect(QQuickItem* item) {
        if (!item->isVisible())
            return;
        if (item->objectName().startsWith(QLatin1String("poster_"))) {
            if (_known.contains(item)) {
                ++_reused;
            } else {
                ++_created;
                _known.insert(item);
                QObject::connect(item, &QObject::destroyed, &_context,
                                 [this, item] { _known.remove(item); });
            }
        }
        for (QQuickItem* child : item->childItems())
            collect(child);
    }

    QSet<QObject*> _known;
    int _created = 0;
    int _reused = 0;
    QObject _context; // ends the connections before the set goes
};

double since(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QSG_RENDER_LOOP", "basic");
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, QByteArray(argv[1]).toInt()) : 100;

    QTemporaryDir home;
    FakeXtreamServer server;
    server.addAccount(QStringLiteral("alice"), QStringLiteral("secret"));
    server.setReply(QStringLiteral("get_vod_categories"), 200,
                    CatalogueGenerator::categories(kCategories, "Movies"));
    server.setReply(QStringLiteral("get_vod_streams"), 200,
                    CatalogueGenerator::vodStreams(kMovies, kCategories));

    // An earlier session's account, current.
    const Account account({.id = QStringLiteral("a1"),
                           .name = QStringLiteral("Bench"),
                           .server = server.address(),
                           .username = QStringLiteral("alice"),
                           .password = QStringLiteral("secret")});
    {
        Preferences prefs(home.filePath("ombrix.ini"));
        prefs.setValue(QStringLiteral("accounts"),
                       QString::fromUtf8(QJsonDocument(QJsonArray{account.toJson()}).toJson()));
        prefs.setValue(QStringLiteral("currentAccount"), QStringLiteral("a1"));
        prefs.flush();
    }
    Startup startup({.deploymentPath = QStringLiteral("/nonexistent.json"),
                     .preferencesPath = home.filePath("ombrix.ini"),
                     .credentialService = QStringLiteral("ombrix-bench-vod"),
                     .credentialFallbackPath = home.filePath("credentials.json")});
    startup.start();
    if (!waitFor([&] { return startup.isReady() && startup.appState()->session()->api(); })) {
        std::fprintf(stderr, "start-up did not finish with an account\n");
        return 1;
    }
    startup.settings()->setLanguage(QStringLiteral("en"));
    // The client caches the list and its index, as after the home tab asked for them.
    auto api = startup.appState()->session()->api();
    auto movies = api->vodCatalogue();
    auto categories = api->vodCategories();
    if (!waitFor([&] { return movies.isFinished() && categories.isFinished(); }) ||
        movies.resultCount() == 0 || movies.result().items.size() != kMovies) {
        std::fprintf(stderr, "the catalogue did not load\n");
        return 1;
    }

    QQuickView view;
    startup.registerWith(view.engine());
    view.resize(1280, 760);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(view.engine());
    component.setData(kScene, QUrl(QStringLiteral("qrc:/bench/Scene.qml")));
    if (component.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    view.setContent(component.url(), &component, component.create());
    view.show();
    waitFor([&] { return view.isExposed(); });
    QObject* loader = view.rootObject()->property("loader").value<QObject*>();

    Figures open;
    for (int i = 0; i < runs + 1; ++i) {
        loader->setProperty("active", false);
        nextFrame(view);
        QElapsedTimer clock;
        clock.start();
        loader->setProperty("active", true);
        waitFor([&] { return find(view.rootObject(), QStringLiteral("poster_0")) != nullptr; });
        nextFrame(view);
        if (i > 0) // the first run also compiles and caches the QML types
            open.ms.push_back(since(clock));
    }

    auto* screen = qobject_cast<QQuickItem*>(loader->property("item").value<QObject*>());
    auto* controller = screen->property("controller").value<BrowseController*>();
    const QStringList ids = movies.result().index->categoryIds();
    Figures categoryCall, categoryFrame;
    PosterCount posters;
    posters.look(view.rootObject());
    posters.reset();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        controller->selectCategory(ids.at((i * 37) % ids.size()));
        categoryCall.ms.push_back(since(clock));
        nextFrame(view);
        categoryFrame.ms.push_back(since(clock));
        posters.look(view.rootObject());
    }
    const int categoryCreated = posters.created(), categoryReused = posters.reused();
    controller->selectCategory(QStringLiteral("all"));
    nextFrame(view);
    // A frame with nothing changed: the floor of every figure "to frame".
    Figures idle;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        nextFrame(view);
        idle.ms.push_back(since(clock));
    }
    const QStringList modes{QStringLiteral("az"), QStringLiteral("rating"), QStringLiteral("za"),
                            QStringLiteral("added"), QStringLiteral("server")};
    Figures sortCall, sortFrame;
    posters.look(view.rootObject());
    posters.reset();
    for (int i = 0; i < runs; ++i) {
        startup.settings()->setSort(QStringLiteral("movie"), modes.at(i % modes.size()));
        QElapsedTimer clock;
        clock.start();
        controller->resort();
        sortCall.ms.push_back(since(clock));
        nextFrame(view);
        sortFrame.ms.push_back(since(clock));
        posters.look(view.rootObject());
    }
    const int sortCreated = posters.created(), sortReused = posters.reused();

    // The same calls with no view attached: what the models themselves cost.
    BrowseController bare;
    bare.setSettings(startup.settings());
    bare.setTranslator(startup.translator());
    bare.setSection(QStringLiteral("movie"));
    bare.setSession(startup.appState()->session());
    bare.classBegin();
    bare.componentComplete();
    waitFor([&] { return bare.items()->count() > 0; });
    Figures bareCategory, bareSort;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        bare.selectCategory(ids.at((i * 37) % ids.size()));
        bareCategory.ms.push_back(since(clock));
    }
    bare.selectCategory(QStringLiteral("all"));
    for (int i = 0; i < runs; ++i) {
        startup.settings()->setSort(QStringLiteral("movie"), modes.at(i % modes.size()));
        QElapsedTimer clock;
        clock.start();
        bare.resort();
        bareSort.ms.push_back(since(clock));
    }

    std::printf("movies section on %d cached movies in %d categories\n\n", kMovies, kCategories);
    std::printf("%-22s %8s %8s %8s %8s %6s\n", "ms", "median", "p95", "p99", "worst", "runs");
    open.print("open to filled grid");
    categoryCall.print("category: call");
    categoryFrame.print("category: to frame");
    sortCall.print("sort: call");
    sortFrame.print("sort: to frame");
    idle.print("still frame");
    bareCategory.print("category: model only");
    bareSort.print("sort: model only");
    std::printf("\nposters shown after the switches: created, reused\n");
    std::printf("%-22s %8d %8d\n", "category", categoryCreated, categoryReused);
    std::printf("%-22s %8d %8d\n", "sort", sortCreated, sortReused);
    return 0;
}
