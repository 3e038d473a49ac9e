// The catalogue kept on disk between runs, on 60 000 movies in 500 categories (decoded from the
// generator's server answer by the program's own decoder):
//
//   bench_catalogue_disk read [runs]   the copy read back: the file read, its checksum, the
//                                      records and the index built from them (what a start
//                                      waits for), then its parts: the index alone, and, for
//                                      comparison, the same records through QDataStream (UTF-16
//                                      texts); writing, and the file's size.
//   bench_catalogue_disk start         a second start: the copy on disk, the fake server
//                                      answering only after 30 s. From the program's start (the
//                                      top of main, before the application object) to the first
//                                      frame whose movie grid shows a title, the real start-up
//                                      and the movies section in a window as bench_vod_open has
//                                      it (run under xvfb-run -a -s "-screen 0 1920x1080x24";
//                                      one figure per run of the program: run it a few times).
//
// A plain program printing its figures.

#include "app/startup.h"
#include "bench_window.h"
#include "fakes/catalogue_generator.h"
#include "fakes/fake_xtream_server.h"
#include "models/account.h"
#include "services/accounts/account_session.h"
#include "services/accounts/app_state.h"
#include "services/catalogue/catalogue_copies.h"
#include "services/catalogue/catalogue_snapshot.h"
#include "services/settings/preferences.h"
#include "services/settings/settings.h"
#include "services/xtream/xtream_decoder.h"

#include <QDataStream>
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
#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::find;
using bench::waitFor;

constexpr int kMovies = 60000;
constexpr int kCategories = 500;

QElapsedTimer& launch() {
    static QElapsedTimer clock;
    return clock;
}

CatalogueSnapshot moviesSnapshot() {
    QByteArray list = CatalogueGenerator::vodStreams(kMovies, kCategories);
    QByteArray categories = CatalogueGenerator::categories(kCategories, "Movies");
    CatalogueSnapshot s;
    s.section = CatalogueSection::Movies;
    s.savedAt = QDateTime::currentDateTimeUtc().addSecs(-20 * 60);
    s.movies = std::get<VodCatalogue>(*XtreamDecodeJob{list, XtreamParser::VodStreams}.run());
    s.categories =
        std::get<QList<Category>>(*XtreamDecodeJob{categories, XtreamParser::Categories}.run());
    return s;
}

struct Figures {
    std::vector<double> ms;
    void print(const char* name) {
        std::sort(ms.begin(), ms.end());
        std::printf("%-38s median %8.2f ms   best %8.2f ms   worst %8.2f ms   (%zu runs)\n", name,
                    ms[ms.size() / 2], ms.front(), ms.back(), ms.size());
    }
};

template <class F> Figures timed(int runs, F f) {
    Figures figures;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        f();
        figures.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return figures;
}

// The records as QDataStream writes them: the other layout the reader could have had.
QByteArray streamed(const QList<VodStream>& list) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint32(list.size());
    for (const VodStream& m : list)
        out << m.id << m.name << m.icon << m.categoryId << bool(m.rating) << m.rating.value_or(0)
            << m.ext << m.added;
    return bytes;
}

QList<VodStream> unstreamed(const QByteArray& bytes) {
    QDataStream in(bytes);
    quint32 n = 0;
    in >> n;
    QList<VodStream> list;
    list.reserve(n);
    for (quint32 i = 0; i < n; ++i) {
        VodStream m;
        bool rated = false;
        double rating = 0;
        in >> m.id >> m.name >> m.icon >> m.categoryId >> rated >> rating >> m.ext >> m.added;
        if (rated)
            m.rating = rating;
        list.append(std::move(m));
    }
    return list;
}

int readBench(int runs) {
    QTemporaryDir dir;
    const CatalogueCopies copies(dir.filePath("catalogues"));
    const CatalogueSnapshot snapshot = moviesSnapshot();
    QByteArray encoded;
    timed(runs, [&] { encoded = CatalogueSnapshotFile::encode(snapshot); }).print("encode");
    timed(runs, [&] {
        copies.write("a1", CatalogueSection::Movies, encoded);
    }).print("write (temporary file, rename)");
    std::printf("file: %.1f MB for %d movies, %d categories\n", double(encoded.size()) / 1e6,
                kMovies, kCategories);

    qsizetype read = 0;
    timed(runs, [&] {
        read = copies.read("a1", CatalogueSection::Movies)->movies.items.size();
    }).print("read: file, checksum, records, index");
    if (read != kMovies) {
        std::fprintf(stderr, "the copy did not read back\n");
        return 1;
    }
    timed(runs, [&] {
        (void)CatalogueIndex::of(snapshot.movies.items);
    }).print("  of which the index");
    const QByteArray asStream = streamed(snapshot.movies.items);
    timed(runs, [&] { (void)unstreamed(asStream); }).print("QDataStream records (no checksum)");
    std::printf("QDataStream bytes: %.1f MB\n", double(asStream.size()) / 1e6);
    return 0;
}

// The section as home shows it.
const QByteArray kScene = R"(
import QtQuick
import Ombrix
VodScreen {}
)";

int startBench(QGuiApplication&) {
    QElapsedTimer preparing;
    preparing.start();
    QTemporaryDir home;
    FakeXtreamServer server;
    server.addAccount(QStringLiteral("alice"), QStringLiteral("secret"));
    server.setReply(QStringLiteral("get_vod_categories"), 200,
                    CatalogueGenerator::categories(kCategories, "Movies"));
    server.setReply(QStringLiteral("get_vod_streams"), 200,
                    CatalogueGenerator::vodStreams(kMovies, kCategories));
    server.setDelay(0, 30'000);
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
        prefs.setValue(QStringLiteral("language"), QStringLiteral("en"));
        prefs.flush();
    }
    // What the first run left.
    const CatalogueCopies copies(home.filePath("catalogues"));
    copies.write("a1", CatalogueSection::Movies, CatalogueSnapshotFile::encode(moviesSnapshot()));
    const double prepared = double(preparing.nsecsElapsed()) / 1e6;

    // The launch proper, less the preparation above.
    QElapsedTimer clock;
    clock.start();
    Startup startup({.deploymentPath = QStringLiteral("/nonexistent.json"),
                     .preferencesPath = home.filePath("ombrix.ini"),
                     .credentialService = QStringLiteral("ombrix-bench-disk"),
                     .credentialFallbackPath = home.filePath("credentials.json"),
                     .catalogueCopiesRoot = home.filePath("catalogues")});
    startup.start();
    if (!waitFor([&] { return startup.isReady() && startup.appState()->session()->api(); })) {
        std::fprintf(stderr, "start-up did not finish with an account\n");
        return 1;
    }
    const double ready = double(clock.nsecsElapsed()) / 1e6;
    QQuickView view;
    startup.registerWith(view.engine());
    view.resize(1280, 760);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(view.engine());
    component.setData(kScene, QUrl(QStringLiteral("qrc:/bench/Scene.qml")));
    view.setContent(component.url(), &component, component.create());
    view.show();
    bool shown = false;
    QString title;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        if (QQuickItem* poster = find(view.rootObject(), QStringLiteral("poster_0"))) {
            title = poster->property("title").toString();
            shown = !title.isEmpty();
        }
    });
    if (!waitFor([&] { return shown; }, 25'000)) {
        std::fprintf(stderr, "no title in the grid before the server answered\n");
        return 1;
    }
    const double titles = double(clock.nsecsElapsed()) / 1e6;
    const double fromMain = double(launch().nsecsElapsed()) / 1e6 - prepared;
    std::printf("second start, server answering after 30 s (first title \"%s\")\n",
                qPrintable(title));
    std::printf("  start-up ready (accounts)        %8.1f ms\n", ready);
    std::printf("  first frame with titles          %8.1f ms from the launch\n", titles);
    std::printf("  from main(), with the application %8.1f ms (less %.1f ms making the copy)\n",
                fromMain, prepared);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    launch().start();
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("read");
    if (mode == "start") {
        qputenv("QSG_RENDER_LOOP", "basic");
        QSurfaceFormat format = QSurfaceFormat::defaultFormat();
        format.setSwapInterval(0);
        QSurfaceFormat::setDefaultFormat(format);
        QGuiApplication app(argc, argv);
        return startBench(app);
    }
    QCoreApplication app(argc, argv);
    const int runs = argc > 2 ? std::max(3, QByteArray(argv[2]).toInt()) : 15;
    return readBench(runs);
}
