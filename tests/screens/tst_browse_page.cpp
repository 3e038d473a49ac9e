#include "controllers/browse/catalogue_model.h"
#include "controllers/browse/category_list_model.h"
#include "fakes/catalogue_generator.h"
#include "l10n/tr.h"
#include "screen_harness.h"
#include "services/accounts/personal_library.h"
#include "services/xtream/xtream_api.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <functional>

namespace {

// A browse page as the movie screen composes it: the categories on the start side, the poster
// grid over the catalogue model beside them, the sort button in the header. Choosing a row or a
// sort mode selects the model again with the stored mode.
const QByteArray kPage = R"(
import QtQuick
import Ombrix
RemoteKeys {
    id: scene
    property CatalogueModel movies: null
    property CategoryListModel categories: null
    property var visibleIds: []
    property string selectedId: "all"
    focus: true
    LayoutMirroring.enabled: Tr.lang === "ar"
    LayoutMirroring.childrenInherit: true

    function reselect() {
        const mode = Settings.sort["movie"] || "server";
        if (selectedId === "all")
            movies.select(visibleIds, mode);
        else
            movies.select(selectedId, mode);
    }

    BrowseLayout {
        anchors.fill: parent
        kind: "movie"
        sortButton: SortButton {
            section: "movie"
            onChanged: scene.reselect()
        }
        categoryPane: AsyncView {
            empty: !scene.categories || scene.categories.count === 0
            content: CategoryList {
                objectName: "categoryList"
                model: scene.categories
                selectedId: scene.selectedId
                onSelected: id => {
                    scene.selectedId = id;
                    scene.reselect();
                }
            }
        }
        itemPane: AsyncView {
            objectName: "itemAsync"
            empty: !scene.movies || scene.movies.count === 0
            content: PosterGrid {
                objectName: "grid"
                model: scene.movies
            }
        }
    }
}
)";

// Points every movie picture of a generated list at the fake server's posters, one number per
// movie, so the grid loads real pictures from 127.0.0.1 and never from the internet.
QByteArray withLocalPosters(const QByteArray& list, const QString& base) {
    static const QByteArray key = "\"stream_icon\":\"http";
    const QByteArray escapedBase = QByteArray(base.toUtf8()).replace("/", "\\/");
    QByteArray out;
    out.reserve(list.size());
    qsizetype from = 0;
    int n = 0;
    for (qsizetype at = list.indexOf(key); at >= 0; at = list.indexOf(key, from)) {
        const qsizetype value = at + key.size() - 4; // the address, after its opening quote
        const qsizetype end = list.indexOf('"', value);
        out += list.mid(from, value - from);
        out += escapedBase + "\\/art\\/poster\\/" + QByteArray::number(++n) + ".bmp";
        from = end;
    }
    out += list.mid(from);
    return out;
}

// The page's models, fed from C++ with the account's own client, and the program around them.
// The harness is declared last so that the window goes before the models it shows.
struct Page {
    CatalogueModel movies;
    CategoryListModel categories;
    QAbstractItemModelTester moviesTester{&movies,
                                          QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester categoriesTester{
        &categories, QAbstractItemModelTester::FailureReportingMode::QtTest};
    VodCatalogue catalogue;
    QStringList visibleIds;
    ScreenHarness h;

    // Signs in, loads the movie categories and list, and shows the page on them.
    bool open(const QString& language, const QString& appearance) {
        h.seed({h.account("a1")}, "a1");
        h.start(false, language);
        if (QTest::currentTestFailed() || !h.state()->session()->api())
            return false;
        h.startup->settings()->setAppearance(appearance);
        XtreamApi* api = h.state()->session()->api().get();
        QFuture<QList<Category>> categoryList = api->vodCategories();
        QFuture<VodCatalogue> all = api->vodCatalogue();
        if (!ScreenHarness::wait(categoryList) || !ScreenHarness::wait(all))
            return false;
        catalogue = all.result();

        const QList<Category> visible =
            h.state()->session()->library()->filterCategories("movie", categoryList.result());
        for (const Category& c : visible)
            visibleIds << c.id;
        const CategoryCounts counts = catalogue.index->counts(visibleIds);
        QList<CategoryItem> items{CategoryItem{
            .id = "all", .label = Tr::tr("all"), .icon = "apps", .count = counts.value("all")}};
        for (const Category& c : visible) {
            const auto count = counts.constFind(c.id);
            items << CategoryItem{.id = c.id,
                                  .label = c.name,
                                  .icon = {},
                                  .count = count != counts.constEnd() ? std::optional<int>(*count)
                                                                      : std::nullopt};
        }
        categories.setItems(items);
        movies.setCatalogue(catalogue);
        movies.setLibrary(h.state()->session()->library());

        if (!h.showScene(kPage))
            return false;
        h.root()->setProperty("visibleIds", visibleIds);
        h.root()->setProperty("categories", QVariant::fromValue<QObject*>(&categories));
        h.root()->setProperty("movies", QVariant::fromValue<QObject*>(&movies));
        QMetaObject::invokeMethod(h.root(), "reselect");
        return QTest::qWaitFor([&] { return h.item("poster_0") && h.item("category_all"); });
    }

    QQuickItem* grid() { return h.item("grid"); }
    QString title(int row) {
        return movies.data(movies.index(row), CatalogueModel::TitleRole).toString();
    }
    // The pictures of the posters the grid shows at the moment.
    QList<QQuickItem*> shownPictures() {
        QList<QQuickItem*> pictures;
        QQuickItem* view = grid();
        const QRectF shown(0, 0, view->width(), view->height());
        std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (!item->isVisible())
                return;
            if (item->objectName().startsWith("poster_")) {
                const QRectF at = item->mapRectToItem(view, QRectF(QPointF(), item->size()));
                if (shown.intersects(at))
                    if (QQuickItem* picture = ScreenHarness::find(item, "picture"))
                        pictures << picture;
                return;
            }
            for (QQuickItem* child : item->childItems())
                collect(child);
        };
        collect(view);
        return pictures;
    }
};

enum ImageStatus { Null, Ready, Loading, Error };

} // namespace

class TestBrowsePage : public QObject {
    Q_OBJECT

private slots:
    // Enter on a category selects it in the model; the sort menu re-sorts the same category.
    void categoriesAndSortReselectTheGrid() {
        Page page;
        page.h.server.setCatalogue(FakeXtreamCatalogue::demo(page.h.server.address(0)));
        QVERIFY(page.open("en", "light"));
        const CatalogueIndex& index = *page.catalogue.index;
        QCOMPARE(page.movies.count(), index.counts(page.visibleIds).value("all"));
        QCOMPARE(
            page.categories.data(page.categories.index(0), CategoryListModel::CountRole).toInt(),
            page.movies.count());

        // The category with the most movies, so the grid has something to sort.
        QString biggest;
        for (const QString& id : page.visibleIds)
            if (biggest.isEmpty() || index.count(id) > index.count(biggest))
                biggest = id;
        page.h.item("category_" + biggest)->forceActiveFocus();
        page.h.key(Qt::Key_Return);
        QCOMPARE(page.h.root()->property("selectedId").toString(), biggest);
        QCOMPARE(page.movies.count(), index.count(biggest));
        QTRY_COMPARE(page.grid()->property("count").toInt(), index.count(biggest));
        QCOMPARE(page.h.item("categoryList")->property("selectedId").toString(), biggest);
        for (int row = 0; row < page.movies.count(); ++row)
            QCOMPARE(
                page.movies.data(page.movies.index(row), CatalogueModel::CategoryIdRole).toString(),
                biggest);
        auto alphabetical = [&] {
            for (int row = 1; row < page.movies.count(); ++row)
                if (page.title(row - 1).toLower() > page.title(row).toLower())
                    return false;
            return true;
        };
        QVERIFY(!alphabetical()); // the server's order, which the sort must change

        page.h.item("sortButton")->forceActiveFocus();
        page.h.key(Qt::Key_Return);
        QTRY_COMPARE(page.h.focusName(), QString("sort_server"));
        for (int i = 0; i < 4 && page.h.focusName() != "sort_az"; ++i)
            page.h.key(Qt::Key_Down);
        QCOMPARE(page.h.focusName(), QString("sort_az"));
        page.h.key(Qt::Key_Return);
        QCOMPARE(page.h.startup->settings()->sortOf("movie"), QString("az"));
        QCOMPARE(page.movies.count(), index.count(biggest)); // the same category, re-sorted
        QVERIFY(alphabetical());
        QTRY_COMPARE(page.h.text("sortLabel"), QString("Name A-Z"));

        // A category without movies says so instead of showing an empty grid; "All" comes back.
        const auto empty = std::find_if(page.visibleIds.cbegin(), page.visibleIds.cend(),
                                        [&](const QString& id) { return index.count(id) == 0; });
        QVERIFY(empty != page.visibleIds.cend());
        page.h.item("category_" + *empty)->forceActiveFocus();
        page.h.key(Qt::Key_Return);
        QCOMPARE(page.movies.count(), 0);
        QTRY_VERIFY(page.h.item("asyncEmpty"));
        QVERIFY(!page.grid());
        page.h.item("category_all")->forceActiveFocus();
        page.h.key(Qt::Key_Return);
        QTRY_VERIFY(page.grid());
        QCOMPARE(page.movies.count(), index.counts(page.visibleIds).value("all"));
        QVERIFY(alphabetical()); // "All" in the stored mode too
    }

    void arrowsThroughTwentyThousandMovies_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("Arabic") << "ar";
        QTest::newRow("English") << "en";
    }

    // Down from the last whole row reaches the next and scrolls; from the first column the
    // arrow toward the start side enters the category list.
    void arrowsThroughTwentyThousandMovies() {
        QFETCH(QString, language);
        const Qt::Key towardStart = language == "ar" ? Qt::Key_Right : Qt::Key_Left;
        Page page;
        page.h.server.setReply("get_vod_categories", 200,
                               CatalogueGenerator::categories(120, "Movies"));
        page.h.server.setReply(
            "get_vod_streams", 200,
            withLocalPosters(CatalogueGenerator::vodStreams(20000, 120), page.h.server.address()));
        QVERIFY(page.open(language, "dark"));
        QCOMPARE(page.movies.count(), 20000);
        QQuickItem* grid = page.grid();
        page.h.item("poster_0")->forceActiveFocus();
        const qreal cellHeight = grid->property("cellHeight").toReal();
        QVERIFY(cellHeight > 0);

        const int lastWholeRow = int(grid->height() / cellHeight) - 1;
        QVERIFY(lastWholeRow >= 1);
        for (int row = 0; row < lastWholeRow; ++row)
            page.h.key(Qt::Key_Down);
        QCOMPARE(page.h.focusName(), QString("poster_%1").arg(5 * lastWholeRow));
        QCOMPARE(grid->property("contentY").toReal(), 0.0);
        page.h.key(Qt::Key_Down);
        const int next = 5 * (lastWholeRow + 1);
        QCOMPARE(page.h.focusName(), QString("poster_%1").arg(next));
        QCOMPARE(grid->property("currentIndex").toInt(), next);
        QTRY_VERIFY(grid->property("contentY").toReal() > 0);
        QQuickItem* current = page.h.view.activeFocusItem();
        QTRY_VERIFY(current->mapRectToItem(grid, QRectF(QPointF(), current->size())).bottom() <=
                    grid->height() + 1);

        page.h.key(towardStart); // the poster is in the first column
        QVERIFY2(page.h.focusName().startsWith("category_"), qPrintable(page.h.focusName()));
    }

    // The page with its pictures loaded; with OMBRIX_SCREENSHOTS set it is saved there in
    // Arabic (dark) and English (light).
    void pagePictured() {
        for (const auto& [language, appearance] :
             {std::pair{"ar", "dark"}, std::pair{"en", "light"}}) {
            Page page;
            page.h.server.setCatalogue(FakeXtreamCatalogue::demo(page.h.server.address(0)));
            QVERIFY(page.open(language, appearance));
            page.h.item("poster_0")->forceActiveFocus();
            // Every shown picture ends loaded or failed; the demo's good posters load.
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    int ready = 0;
                    for (QQuickItem* picture : page.shownPictures()) {
                        const int status = picture->property("status").toInt();
                        if (status == Loading)
                            return false;
                        ready += status == Ready;
                    }
                    return ready >= 10;
                }(),
                10'000);
            for (QQuickItem* picture : page.shownPictures())
                if (picture->property("status").toInt() == Ready)
                    QVERIFY(!ScreenHarness::find(picture->parentItem(), "placeholder"));
            const QString shots = qEnvironmentVariable("OMBRIX_SCREENSHOTS");
            if (shots.isEmpty())
                continue;
            QDir().mkpath(shots);
            QVERIFY(page.h.view.grabWindow().save(
                QString("%1/browse-%2-%3.png").arg(shots, language, appearance)));
        }
    }
};

QTEST_MAIN(TestBrowsePage)
#include "tst_browse_page.moc"
