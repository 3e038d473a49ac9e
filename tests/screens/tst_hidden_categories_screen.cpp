#include "controllers/browse/browse_controller.h"
#include "controllers/browse/category_list_model.h"
#include "controllers/settings/hidden_categories_controller.h"
#include "screen_harness.h"
#include "services/accounts/personal_library.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>

// The hidden-categories screen of the real program on a fake server: each section starts from
// the adult default, a choice replaces it for that section only, the search narrows the rows
// but never the count or "Hide all", a failed fetch offers a retry, and the live section leaves
// out what was hidden at once.
class TestHiddenCategoriesScreen : public QObject {
    Q_OBJECT

    struct Screen {
        std::unique_ptr<ScreenHarness> h = std::make_unique<ScreenHarness>();
        HiddenCategoriesController* controller = nullptr;
        std::unique_ptr<QAbstractItemModelTester> tester;
    };

    static QJsonObject category(const QString& id, const QString& name) {
        return {{"category_id", id}, {"category_name", name}, {"parent_id", 0}};
    }
    static FakeXtreamCatalogue catalogue() {
        FakeXtreamCatalogue c = FakeXtreamCatalogue::sample(); // live: 1 News, 2 Sports
        c.liveCategories.append(category("3", "Adult +18"));
        c.vodCategories = QJsonArray{category("10", "Action"), category("11", "XXX Movies"),
                                     category("12", "Comedy")};
        c.seriesCategories = QJsonArray{category("20", "Drama")};
        return c;
    }

    // Signs in and pushes the screen on the program's navigator.
    static std::unique_ptr<Screen> open() {
        auto s = std::make_unique<Screen>();
        ScreenHarness& h = *s->h;
        h.server.setCatalogue(catalogue());
        h.seed({h.account("a1")}, "a1");
        h.start(false, "en");
        if (QTest::currentTestFailed() || !h.showApp() ||
            !QTest::qWaitFor([&] { return h.item("tab_live"); }))
            return nullptr;
        h.push("settings/HiddenCategoriesScreen");
        if (!QTest::qWaitFor([&] { return h.topName() == "hiddenCategoriesScreen"; }))
            return nullptr;
        QObject* controller = h.top()->findChild<HiddenCategoriesController*>();
        s->controller = qobject_cast<HiddenCategoriesController*>(controller);
        if (!s->controller)
            return nullptr;
        s->tester = std::make_unique<QAbstractItemModelTester>(
            s->controller->rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        return s;
    }
    // "name:h" for a hidden row, "name:v" for a visible one, in the list's order.
    static QStringList rows(const Screen& s) {
        QStringList out;
        const HiddenCategoryModel* model = s.controller->rows();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex i = model->index(r);
            out << i.data(HiddenCategoryModel::NameRole).toString() +
                       (i.data(HiddenCategoryModel::HiddenRole).toBool() ? ":h" : ":v");
        }
        return out;
    }
    static void press(ScreenHarness& h, const QString& name) {
        QTRY_VERIFY2(h.anywhere(name), qPrintable(name));
        QQuickItem* item = h.anywhere(name);
        item->forceActiveFocus();
        h.key(Qt::Key_Return);
    }

private slots:
    void adultDefaultPerSectionUntilAChoice() {
        auto s = open();
        QVERIFY(s);
        ScreenHarness& h = *s->h;
        QTRY_COMPARE(rows(*s), (QStringList{"News:v", "Sports:v", "Adult +18:h"}));
        QCOMPARE(h.text("hiddenCountLine"), QString("Hidden: 1 / 3"));
        QTRY_COMPARE(h.focusName(), QString("categoryRow_1")); // the first row

        press(h, "section_movie");
        QTRY_COMPARE(rows(*s), (QStringList{"Action:v", "XXX Movies:h", "Comedy:v"}));
        // A row flips; the adult default it started from is kept in the stored set.
        press(h, "categoryRow_10");
        QTRY_COMPARE(rows(*s), (QStringList{"Action:h", "XXX Movies:h", "Comedy:v"}));
        QCOMPARE(h.text("hiddenCountLine"), QString("Hidden: 2 / 3"));
        // The row shows it: struck-through name and "Hidden".
        QQuickItem* row = h.anywhere("categoryRow_10");
        QCOMPARE(ScreenHarness::find(row, "categoryState")->property("text").toString(),
                 QString("Hidden"));
        QVERIFY(qvariant_cast<QFont>(ScreenHarness::find(row, "categoryName")->property("font"))
                    .strikeOut());

        // "Show all" makes the adult category visible too, in this section only.
        press(h, "showAllButton");
        QTRY_COMPARE(rows(*s), (QStringList{"Action:v", "XXX Movies:v", "Comedy:v"}));
        press(h, "section_live");
        QTRY_COMPARE(rows(*s), (QStringList{"News:v", "Sports:v", "Adult +18:h"}));

        // Stored for the account: the next start reads the same.
        h.startup->preferences()->flush();
        PersonalLibrary next(h.startup->preferences());
        next.load("a1");
        QVERIFY(!next.isHidden("movie", {"11", "XXX Movies"}));
        QVERIFY(next.isHidden("live", {"3", "Adult +18"}));
    }

    // The search narrows the rows but not the count, and "Hide all" hides the whole section.
    void searchNarrowsRowsNotTheSection() {
        auto s = open();
        QVERIFY(s);
        ScreenHarness& h = *s->h;
        QTRY_COMPARE(rows(*s).size(), 3);
        s->controller->search("  SPO ");
        QCOMPARE(rows(*s), QStringList{"Sports:v"});
        s->controller->search("nothing like it");
        QCOMPARE(rows(*s), QStringList{});
        QCOMPARE(h.text("hiddenCountLine"), QString("Hidden: 1 / 3"));
        s->controller->search("news");
        press(h, "hideAllButton");
        QTRY_COMPARE(h.text("hiddenCountLine"), QString("Hidden: 3 / 3"));
        QCOMPARE(rows(*s), QStringList{"News:h"});
    }

    // A failed fetch shows the error and a retry that fetches again.
    void failedFetchOffersRetry() {
        auto s = open();
        QVERIFY(s);
        ScreenHarness& h = *s->h;
        QTRY_COMPARE(rows(*s).size(), 3);
        h.server.setBehaviourAll(FakeXtreamServer::Behaviour::ServerError);
        press(h, "section_series");
        QTRY_VERIFY(h.anywhere("retryButton"));
        QVERIFY(!s->controller->error().isEmpty());
        h.server.setBehaviourAll(FakeXtreamServer::Behaviour::Answer);
        press(h, "retryButton");
        QTRY_COMPARE(rows(*s), QStringList{"Drama:v"});
    }

    // The live section, already open, drops a category hidden here at once, and shows it again
    // when it is shown.
    void liveSectionFollowsAtOnce() {
        auto s = open();
        QVERIFY(s);
        ScreenHarness& h = *s->h;
        QTRY_COMPARE(rows(*s).size(), 3);
        BrowseController live;
        live.setSection("live");
        live.setSession(h.state()->session());
        live.start();
        const auto ids = [&] {
            QStringList out;
            for (const CategoryItem& item : live.categories()->items())
                out << item.id;
            return out;
        };
        QTRY_COMPARE(ids(), (QStringList{"recent", "fav", "all", "1", "2"}));
        press(h, "categoryRow_2");
        QTRY_COMPARE(ids(), (QStringList{"recent", "fav", "all", "1"}));
        press(h, "showAllButton");
        QTRY_COMPARE(ids(), (QStringList{"recent", "fav", "all", "1", "2", "3"}));
    }
};

QTEST_MAIN(TestHiddenCategoriesScreen)
#include "tst_hidden_categories_screen.moc"
