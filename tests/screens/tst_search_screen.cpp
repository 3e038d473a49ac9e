#include "controllers/search/search_controller.h"
#include "models/play_item.h"
#include "screen_harness.h"
#include "services/accounts/personal_library.h"

#include <QAbstractItemModelTester>
#include <QPromise>
#include <QSignalSpy>

// The search page and the favourites page of the real program, opened from home, on a small
// catalogue of Latin and Arabic names: the debounce, the too-short rule, the three rows, the
// hidden categories, stale answers, a list that failed, and what a tile opens.
class TestSearchScreen : public QObject {
    Q_OBJECT

    // A twentieth of the real pause: the tests never wait it out.
    static constexpr int kScaledDebounce = int(SearchController::kDebounce.count() / 20);

    struct Page {
        std::unique_ptr<ScreenHarness> h = std::make_unique<ScreenHarness>();
        SearchController* controller = nullptr;
        std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;

        PersonalLibrary* library() const { return h->state()->session()->library(); }
        bool listsLoaded() const {
            return !controller->channels()->loading() && !controller->movies()->loading() &&
                   !controller->series()->loading();
        }
    };

    static QJsonObject channel(int id, const QString& name, const QString& category) {
        return {{"num", id}, {"name", name}, {"stream_id", id}, {"category_id", category}};
    }
    static QList<Category> liveCategories() {
        return {{"1", "News"}, {"2", "Kids"}, {"3", "XXX Adult"}};
    }
    static FakeXtreamCatalogue catalogue() {
        FakeXtreamCatalogue c = FakeXtreamCatalogue::sample();
        c.liveCategories = {QJsonObject{{"category_id", "1"}, {"category_name", "News"}},
                            QJsonObject{{"category_id", "2"}, {"category_name", "Kids"}},
                            QJsonObject{{"category_id", "3"}, {"category_name", "XXX Adult"}}};
        c.liveStreams = {channel(101, "Al Jazeera", "1"),    channel(102, "BBC News", "1"),
                         channel(103, "Jazeera Kids", "2"),  channel(104, "الجزيرة مباشر", "1"),
                         channel(105, "Adult Jazeera", "3"), channel(106, "Cinema (HD)", "1")};
        QJsonObject files{{"name", "Jazeera Files"}, {"series_id", 303}, {"category_id", "20"}};
        c.series.append(files);
        return c;
    }

    // Signs in, lets `prepare` set up the server and the library, and opens the search page
    // (or the favourites page) from home.
    static std::unique_ptr<Page> open(const std::function<void(ScreenHarness&)>& prepare = {},
                                      bool favorites = false, const QString& language = "en") {
        auto page = std::make_unique<Page>();
        ScreenHarness& h = *page->h;
        h.server.setCatalogue(catalogue());
        h.seed({h.account("a1")}, "a1");
        h.start(false, language);
        if (QTest::currentTestFailed() || !h.state()->session()->api())
            return nullptr;
        if (prepare)
            prepare(h);
        const QString entry = favorites ? "cardFavorites" : "searchEntry";
        if (!h.showApp() || !QTest::qWaitFor([&] { return h.item(entry); }))
            return nullptr;
        h.click(h.item(entry));
        if (!QTest::qWaitFor([&] { return h.topName() == "searchScreen"; }))
            return nullptr;
        page->controller = qvariant_cast<SearchController*>(h.top()->property("controller"));
        if (!page->controller)
            return nullptr;
        page->controller->setDebounceInterval(kScaledDebounce);
        for (QAbstractItemModel* model :
             {static_cast<QAbstractItemModel*>(page->controller->channels()),
              static_cast<QAbstractItemModel*>(page->controller->movies()),
              static_cast<QAbstractItemModel*>(page->controller->series())})
            page->testers.push_back(std::make_unique<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::QtTest));
        return page;
    }

    // Searches that answer when the test says.
    class HeldSearches {
    public:
        explicit HeldSearches(SearchController* c) {
            c->setRunner([this](SearchJob job) {
                auto promise = std::make_shared<QPromise<SearchHits>>();
                promise->start();
                _promises << promise;
                _jobs << job;
                return promise->future();
            });
        }
        qsizetype count() const { return _promises.size(); }
        void finish(int i) {
            _promises.at(i)->addResult(runSearchJob(_jobs.at(i)));
            _promises.at(i)->finish();
        }

    private:
        QList<std::shared_ptr<QPromise<SearchHits>>> _promises;
        QList<SearchJob> _jobs;
    };

    static QStringList titles(const SearchRowModel* row) {
        QStringList out;
        for (int i = 0; i < row->rowCount(); ++i)
            out << row->index(i, 0).data(SearchRowModel::TitleRole).toString();
        return out;
    }
    // Replaces the field's text at once, as pasted.
    static void search(ScreenHarness& h, const QString& text) {
        QTRY_VERIFY(!h.item("navigator")->property("busy").toBool());
        QQuickItem* field = h.item("searchField");
        QVERIFY(field);
        qvariant_cast<QQuickItem*>(field->property("input"))->forceActiveFocus();
        QTRY_COMPARE(h.focusName(), QString("searchField"));
        h.key(Qt::Key_A, Qt::ControlModifier);
        h.key(Qt::Key_Backspace);
        if (!text.isEmpty())
            h.paste(text);
    }
    static void pressWhenShown(ScreenHarness& h, const QString& name) {
        QTRY_VERIFY2(h.anywhere(name), qPrintable(name));
        QTRY_VERIFY(!h.item("navigator")->property("busy").toBool());
        h.click(h.anywhere(name));
    }

private slots:
    // A playlist account is searched as an Xtream one: its entries by name, in their rows, a
    // channel played at its own address.
    void aPlaylistIsSearched() {
        auto page = std::make_unique<Page>();
        ScreenHarness& h = *page->h;
        QFile file(h.dir.filePath("list.m3u"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#EXTM3U\n"
                   "#EXTINF:-1 group-title=\"News\",Jazeera One\nhttp://s.example/j1.ts\n"
                   "#EXTINF:-1 group-title=\"News\",BBC\nhttp://s.example/b.ts\n"
                   "#EXTINF:-1 group-title=\"Movies\",Jazeera Film\nhttp://s.example/f.mp4\n");
        file.close();
        h.seed(
            {Account({.id = "m", .name = "M", .kind = Account::kM3u, .playlist = file.fileName()})},
            "m");
        h.start(false);
        QVERIFY(h.state()->session()->catalogues());
        QVERIFY(h.showApp());
        QTRY_VERIFY(h.item("searchEntry"));
        h.click(h.item("searchEntry"));
        QTRY_COMPARE(h.topName(), QString("searchScreen"));
        auto* c = qvariant_cast<SearchController*>(h.top()->property("controller"));
        QVERIFY(c);
        c->setDebounceInterval(kScaledDebounce);
        QAbstractItemModelTester tester(c->channels(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        search(h, "jazeera");
        QTRY_COMPARE(c->phase(), SearchController::Results);
        QTRY_COMPARE(titles(c->channels()), QStringList{"Jazeera One"});
        QTRY_COMPARE(titles(c->movies()), QStringList{"Jazeera Film"});
        const QVariantList items = c->playItems(0);
        QCOMPARE(items.size(), 1);
        QCOMPARE(PlayItem::fromVariant(items.at(0).toMap()).url, QString("http://s.example/j1.ts"));
    }

    // One letter is too short: the search icon, no search. The next letters typed in a burst
    // make one search, with the text trimmed and lower-cased.
    void burstOfKeysMakesOneSearch() {
        auto page = open();
        QVERIFY(page);
        ScreenHarness& h = *page->h;
        SearchController* c = page->controller;
        c->setDebounceInterval(100);
        QTRY_VERIFY(page->listsLoaded());
        QTRY_COMPARE(h.focusName(), QString("searchField"));
        QSignalSpy searches(c, &SearchController::searchStarted);

        h.key(Qt::Key_J, Qt::ShiftModifier);
        QTRY_COMPARE(c->query(), QString("j"));
        QCOMPARE(c->phase(), SearchController::Idle);
        QVERIFY(h.item("searchIdle"));
        QCOMPARE(searches.count(), 0);

        h.type("AZEERA");
        QTRY_COMPARE(c->phase(), SearchController::Results);
        QCOMPARE(searches.count(), 1);
        QCOMPARE(searches.at(0).at(0).toString(), QString("jazeera"));
        // Names starting with the text come before names that only contain it.
        QCOMPARE(titles(c->channels()),
                 (QStringList{"Jazeera Kids", "Al Jazeera", "Adult Jazeera"}));
        QCOMPARE(titles(c->series()), QStringList{"Jazeera Files"});
        QVERIFY(h.item("rowLive") && h.item("rowSeries"));
        QVERIFY(!h.item("rowMovies")); // nothing found there: no row
    }

    // Texts viewers type by mistake or on purpose: each ends in a clear state.
    void oddTexts() {
        auto page = open();
        QVERIFY(page);
        ScreenHarness& h = *page->h;
        SearchController* c = page->controller;
        QTRY_VERIFY(page->listsLoaded());
        struct Case {
            QString typed;
            SearchController::Phase phase;
            QStringList channels;
        };
        const QList<Case> cases{
            {"  HEAT ", SearchController::Results, {}},
            {"     ", SearchController::Idle, {}},
            {"  x ", SearchController::Idle, {}},
            {QString(500, 'j'), SearchController::Empty, {}},
            {"الجزيرة", SearchController::Results, {"الجزيرة مباشر"}},
            {"Al الجزيرة", SearchController::Empty, {}},
            {"📺📺", SearchController::Empty, {}},
            {".*[(", SearchController::Empty, {}},
            {"(hd", SearchController::Results, {"Cinema (HD)"}},
        };
        for (const Case& test : cases) {
            search(h, test.typed);
            QTRY_COMPARE(c->query(), test.typed.trimmed().toLower());
            QTRY_COMPARE(c->phase(), test.phase);
            QTRY_COMPARE(titles(c->channels()), test.channels);
        }
        QCOMPARE(titles(c->movies()), QStringList()); // "(hd" found no movie
        search(h, "  HEAT ");
        QTRY_COMPARE(titles(c->movies()), QStringList{"Heat"});
        QCOMPARE(h.text("searchEmpty"), QString()); // not shown
        search(h, ".*[(");
        QTRY_COMPARE(h.text("searchEmpty"), QString("No results"));
    }

    // The search looks through every category, the ones the viewer hides (by choice or by the
    // adult default) too.
    void hiddenCategoriesAreSearchedToo() {
        auto page = open([](ScreenHarness& h) {
            h.state()->session()->library()->setHidden("live", liveCategories(), {"2"});
        });
        QVERIFY(page);
        ScreenHarness& h = *page->h;
        SearchController* c = page->controller;
        search(h, "jazeera");
        QTRY_COMPARE(titles(c->channels()),
                     (QStringList{"Jazeera Kids", "Al Jazeera", "Adult Jazeera"}));
    }

    // Only the answer for the latest text is shown, whichever answer comes last.
    void staleAnswerIgnored() {
        auto page = open();
        QVERIFY(page);
        ScreenHarness& h = *page->h;
        SearchController* c = page->controller;
        QTRY_VERIFY(page->listsLoaded());
        HeldSearches searches(c);
        search(h, "incep");
        QTRY_COMPARE(searches.count(), 1);
        search(h, "heat");
        QTRY_COMPARE(searches.count(), 2);
        searches.finish(1);
        QTRY_COMPARE(titles(c->movies()), QStringList{"Heat"});
        searches.finish(0);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(titles(c->movies()), QStringList{"Heat"});
        QCOMPARE(c->query(), QString("heat"));
    }

    // A list that fails counts as empty, with no error on the page; the categories play no
    // part (hidden ones are searched too), so their failure hides nothing. A failed list is
    // asked for again at the next search; when every list fails the page says "No results".
    void failedListsCountAsEmpty_data() {
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<QStringList>("series");
        const QStringList channels{"Jazeera Kids", "Al Jazeera", "Adult Jazeera"};
        QTest::newRow("every category list")
            << QStringList{"get_live_categories", "get_vod_categories", "get_series_categories"}
            << channels << QStringList{"Jazeera Files"};
        QTest::newRow("the series") << QStringList{"get_series"} << channels << QStringList();
        QTest::newRow("all three")
            << QStringList{"get_live_streams", "get_vod_streams", "get_series"} << QStringList()
            << QStringList();
    }
    void failedListsCountAsEmpty() {
        QFETCH(QStringList, failing);
        QFETCH(QStringList, channels);
        QFETCH(QStringList, series);
        auto page = open([&](ScreenHarness& h) {
            for (const QString& action : failing)
                h.server.setReply(action, 500, "no");
            h.server.holdAnswers(0); // until the search waits for the lists
        });
        QVERIFY(page);
        ScreenHarness& h = *page->h;
        SearchController* c = page->controller;
        search(h, "jazeera");
        QTRY_VERIFY(h.item("searchSpinner"));
        QCOMPARE(c->phase(), SearchController::Loading);
        h.server.releaseAnswers(0);
        QTRY_VERIFY(page->listsLoaded());
        QTRY_VERIFY(c->phase() != SearchController::Loading);
        QTRY_COMPARE(titles(c->channels()), channels);
        QCOMPARE(titles(c->series()), series);
        const bool nothing = channels.isEmpty() && series.isEmpty();
        QCOMPARE(c->phase(), nothing ? SearchController::Empty : SearchController::Results);
        QCOMPARE(h.text("searchEmpty"), nothing ? QString("No results") : QString());
        QCOMPARE(h.item("rowSeries") != nullptr, !series.isEmpty()); // no row with an error

        // The server is back: the next search asks again for what failed.
        h.server.clearReplies();
        search(h, "jazeer");
        QTRY_COMPARE(titles(c->series()), QStringList{"Jazeera Files"});
        QTRY_COMPARE(titles(c->channels()),
                     (QStringList{"Jazeera Kids", "Al Jazeera", "Adult Jazeera"}));
    }

    // A list asked for again keeps its row's spinner until the search over it is shown, so
    // the page never shows results with nothing in them, whatever the list brings.
    void listInKeepsSpinnerUntilSearched_data() {
        QTest::addColumn<bool>("recovers");
        QTest::newRow("fails again") << false;
        QTest::newRow("answers") << true;
    }
    void listInKeepsSpinnerUntilSearched() {
        QFETCH(bool, recovers);
        auto page = open([](ScreenHarness& h) { h.server.setReply("get_series", 500, "no"); });
        QVERIFY(page);
        ScreenHarness& h = *page->h;
        SearchController* c = page->controller;
        QTRY_VERIFY(page->listsLoaded());
        HeldSearches searches(c);
        h.server.holdAnswers(0);
        search(h, "files"); // only a series has it
        QTRY_COMPARE(searches.count(), 1);
        searches.finish(0);
        QTRY_COMPARE(c->phase(), SearchController::Results);
        QVERIFY(c->series()->loading());
        QVERIFY(h.item("rowSeries"));

        if (recovers)
            h.server.clearReplies();
        h.server.releaseAnswers(0);
        QTRY_COMPARE(searches.count(), 2); // the list is in: searched again
        QCOMPARE(c->phase(), SearchController::Results);
        QVERIFY(c->series()->loading());
        QVERIFY(h.item("rowSeries"));

        searches.finish(1);
        QTRY_VERIFY(!c->series()->loading());
        QCOMPARE(titles(c->series()), recovers ? QStringList{"Jazeera Files"} : QStringList());
        QCOMPARE(c->phase(), recovers ? SearchController::Results : SearchController::Empty);
        QCOMPARE(h.item("rowSeries") != nullptr, recovers);
        QCOMPARE(h.text("searchEmpty"), recovers ? QString() : QString("No results"));
    }

    // A channel plays with its row as the zapping list; movies and series open their pages.
    void tilesOpenWhatTheyShow() {
        auto page = open();
        QVERIFY(page);
        ScreenHarness& h = *page->h;
        search(h, "jazeera");
        pressWhenShown(h, "foundChannel_1");
        QTRY_COMPARE(h.topName(), QString("playerScreen"));
        QQuickItem* player = h.top();
        QCOMPARE(player->property("index").toInt(), 1);
        QCOMPARE(player->property("live").toBool(), true);
        const QVariantList items = player->property("items").toList();
        QCOMPARE(items.size(), 3);
        const PlayItem second = PlayItem::fromVariant(items.at(1).toMap());
        QCOMPARE(second.title, QString("Al Jazeera"));
        QCOMPARE(second.url, h.server.address() + "/live/alice/secret/101.ts");
        QCOMPARE(PlayItem::fromVariant(items.at(0).toMap()).title, QString("Jazeera Kids"));
        h.key(Qt::Key_Escape);
        QTRY_COMPARE(h.topName(), QString("searchScreen"));

        search(h, "ince");
        pressWhenShown(h, "foundMovie_0");
        QTRY_COMPARE(h.topName(), QString("movieDetailScreen"));
        h.key(Qt::Key_Escape);
        QTRY_COMPARE(h.topName(), QString("searchScreen"));
        search(h, "files");
        pressWhenShown(h, "foundSeries_0");
        QTRY_COMPARE(h.topName(), QString("seriesDetailScreen"));
    }

    // The favourites page lists every favourite of the three kinds in the library's order, and
    // follows the library while it is open.
    void favoritesModeListsAllThreeKinds_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void favoritesModeListsAllThreeKinds() {
        QFETCH(QString, language);
        LiveStream aj;
        aj.id = "101";
        aj.name = "Al Jazeera";
        VodStream heat;
        heat.id = "202";
        heat.name = "Heat";
        Series dark;
        dark.id = "301";
        dark.name = "Dark";
        auto page = open(
            [&](ScreenHarness& h) {
                PersonalLibrary* library = h.state()->session()->library();
                library->toggleFavorite(SavedItem::live(aj));
                library->toggleFavorite(SavedItem::movie(heat));
                library->toggleFavorite(SavedItem::series(dark));
            },
            true, language);
        QVERIFY(page);
        ScreenHarness& h = *page->h;
        SearchController* c = page->controller;
        QTRY_COMPARE(c->phase(), SearchController::Results);
        QCOMPARE(titles(c->channels()), QStringList{"Al Jazeera"});
        QCOMPARE(titles(c->movies()), QStringList{"Heat"});
        QCOMPARE(titles(c->series()), QStringList{"Dark"});
        QVERIFY(!h.item("searchField"));
        QTRY_COMPARE(h.focusName(), QString("backButton"));

        VodStream inception;
        inception.id = "201";
        inception.name = "Inception";
        page->library()->toggleFavorite(SavedItem::movie(inception));
        QTRY_COMPARE(titles(c->movies()), (QStringList{"Inception", "Heat"}));

        const QList<SavedItem> all = page->library()->favorites();
        for (const SavedItem& item : all)
            page->library()->toggleFavorite(item);
        QTRY_COMPARE(c->phase(), SearchController::Empty);
        QCOMPARE(h.text("searchEmpty"),
                 language == "ar" ? QString("لا يوجد شيء هنا") : QString("Nothing here"));
    }
};

QTEST_MAIN(TestSearchScreen)
#include "tst_search_screen.moc"
