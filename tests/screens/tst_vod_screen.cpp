/*
 * Drives the movies section with clicks and keys and checks what its controllers, library and
 * settings then hold. The cases that need the window begin with open(), which signs in, runs the
 * case's own preparation, shows the program and hands back the harness with the screen's own
 * browse controller. Helpers then press controls by object name and read rows straight from the
 * models. The detail shape and failure cases skip the window and run MovieDetailController alone
 * on a signed-in session, where the order is session, movie, start. Results arrive asynchronously,
 * so checks after an action mostly wait for a state instead of reading it once.
 */
#include "controllers/browse/browse_controller.h"
#include "controllers/browse/category_list_model.h"
#include "controllers/vod/movie_detail_controller.h"
#include "l10n/translator.h"
#include "models/play_item.h"
#include "screen_harness.h"
#include "services/accounts/personal_library.h"

#include <QAbstractItemModelTester>

// The movies section of the real program on the fake server's sample catalogue: Action
// (Inception 8.8 mkv, Heat unrated without an extension) and a category without a name
// (Amélie 7.5). The pseudo-categories, the sort modes, the search over visible categories, the
// movie page with every shape of details a server sends, and playing, resuming and starting
// over.
class TestVodScreen : public QObject {
    Q_OBJECT

    struct Movies {
        // Declared first so that it is destroyed last: the model testers below go before the
        // harness whose screen provides the models they watch.
        std::unique_ptr<ScreenHarness> h = std::make_unique<ScreenHarness>();
        // Borrowed from the screen's "controller" property, not owned here; open() returns no
        // Movies in which it is null.
        BrowseController* controller = nullptr;
        // The testers stay attached for the whole case and check the models' structure and change
        // signals on every reset, insert or removal; a broken model contract then fails the
        // running test.
        std::unique_ptr<QAbstractItemModelTester> categoriesTester;
        std::unique_ptr<QAbstractItemModelTester> itemsTester;

        PersonalLibrary* library() const { return h->state()->session()->library(); }
    };

    // Builds a movie as the list would give it. An empty rating means unrated, which is not the
    // same as 0, and the picture stays empty, so a case that needs one sets it itself. The ids
    // match the sample catalogue, so library entries made from these point at listed movies.
    static VodStream movie(const QString& id, const QString& name, const QString& categoryId,
                           std::optional<double> rating = {}, const QString& ext = "mkv") {
        return VodStream{.id = id,
                         .name = name,
                         .icon = {},
                         .categoryId = categoryId,
                         .rating = rating,
                         .ext = ext,
                         .added = 0};
    }
    static VodStream inception() { return movie("201", "Inception", "10", 8.8); }
    // The "mp4" matters to detailShapes: its empty-extension row expects the page to fall back to
    // exactly this value.
    static VodStream heat() { return movie("202", "Heat", "10", std::nullopt, "mp4"); }
    static VodStream amelie() { return movie("203", "Amélie", "11", 7.5); }
    // The same ids as the movies' categoryId; "11" keeps its empty name, since setHidden() is
    // given the full list along with the hidden ids.
    static QList<Category> sampleCategories() { return {{"10", "Action"}, {"11", ""}}; }

    // Signs in, lets `prepare` set up the server and the library, and opens the movies section
    // with the mouse.
    static std::unique_ptr<Movies> open(const std::function<void(ScreenHarness&)>& prepare = {},
                                        const QString& language = "en") {
        // Returns null when any stage fails, so callers check the result before using it. The
        // check macros leave with a bare return and cannot be used in a function with a result,
        // hence the qWaitFor conditions.
        auto movies = std::make_unique<Movies>();
        ScreenHarness& h = *movies->h;
        h.server.setCatalogue(FakeXtreamCatalogue::sample());
        h.seed({h.account("a1")}, "a1");
        h.start(false, language);
        // A check that fails inside start() leaves only start(), so the failure flag is read here;
        // without a session api the preparation would have nothing to work on.
        if (QTest::currentTestFailed() || !h.state()->session()->api())
            return nullptr;
        // Runs after sign-in because it needs the session's library, and before the window is
        // shown so that the section's first load already sees the prepared settings, favourites
        // and hidden categories.
        if (prepare)
            prepare(h);
        if (!h.showApp() || !QTest::qWaitFor([&] { return h.item("tab_movie"); }))
            return nullptr;
        h.click(h.item("tab_movie"));
        if (!QTest::qWaitFor([&] { return h.item("vodScreen"); }))
            return nullptr;
        // The cast gives null if the property is missing or holds another type, which ends the
        // setup below.
        movies->controller =
            qvariant_cast<BrowseController*>(h.item("vodScreen")->property("controller"));
        if (!movies->controller)
            return nullptr;
        movies->categoriesTester = std::make_unique<QAbstractItemModelTester>(
            movies->controller->categories(),
            QAbstractItemModelTester::FailureReportingMode::QtTest);
        movies->itemsTester = std::make_unique<QAbstractItemModelTester>(
            movies->controller->items(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The section is ready only when a category is selected and the focus sits on that same
        // category, for example "10" and "category_10". Returning earlier would let a case's first
        // key or click race with the initial load.
        if (!QTest::qWaitFor([&] {
                return !movies->controller->selectedId().isEmpty() &&
                       h.focusName() == "category_" + movies->controller->selectedId();
            }))
            return nullptr;
        return movies;
    }

    // Titles in the model's row order, so comparing the list checks the sorting as well as the
    // content.
    static QStringList names(const Movies& movies) {
        QStringList out;
        const BrowseItemModel* model = movies.controller->items();
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->index(row, 0).data(CatalogueModel::TitleRole).toString();
        return out;
    }
    // Each row becomes "id=count", such as "10=2"; a category whose count is not known gives the
    // bare id, which keeps unknown apart from "=0".
    static QStringList categoryRows(const Movies& movies) {
        QStringList out;
        for (const CategoryItem& item : movies.controller->categories()->items())
            out << item.id + (item.count ? "=" + QString::number(*item.count) : QString());
        return out;
    }
    // Clicks a named control once it is shown and the pages have stopped moving.
    static void press(ScreenHarness& h, const QString& name) {
        // On a timeout the check leaves only this helper and the caller carries on, so the cases
        // follow a press with a check of its effect.
        QTRY_VERIFY2(h.anywhere(name), qPrintable(name));
        // A page still sliding in or out moves its controls, and a click aimed at their position
        // could miss.
        QTRY_VERIFY(!h.item("navigator")->property("busy").toBool());
        h.click(h.anywhere(name));
    }
    static void search(ScreenHarness& h, const QString& text) {
        QQuickItem* field = h.item("searchField");
        QVERIFY(field);
        // The focus goes to the inner input, which takes the typing, while the harness reports it
        // under the outer field's name.
        qvariant_cast<QQuickItem*>(field->property("input"))->forceActiveFocus();
        QTRY_COMPARE(h.focusName(), QString("searchField"));
        // Selecting everything and deleting it makes each search replace the last one: after "
        // HEAT ", pasting "amé" leaves just "amé". An empty text stops here, which is how a case
        // clears the search.
        h.key(Qt::Key_A, Qt::ControlModifier);
        h.key(Qt::Key_Backspace);
        if (!text.isEmpty())
            h.paste(text);
    }
    // Opens the movie page of a poster of the shown grid.
    static QQuickItem* openPoster(Movies& movies, int row) {
        // The row counts in the order shown at that moment, so the same movie has another row
        // under another sort mode. Null means that the poster or the page never appeared.
        ScreenHarness& h = *movies.h;
        if (!QTest::qWaitFor([&] { return h.item("poster_" + QString::number(row)); }))
            return nullptr;
        h.click(h.item("poster_" + QString::number(row)));
        if (!QTest::qWaitFor([&] { return h.topName() == "movieDetailScreen"; }))
            return nullptr;
        return h.top();
    }
    // Accepts the null page of a failed openPoster() and passes it on as a null controller.
    static MovieDetailController* detailOf(QQuickItem* page) {
        return page ? qvariant_cast<MovieDetailController*>(page->property("controller")) : nullptr;
    }

private slots:
    // Categories in the viewer's order with counts; each sort mode orders the grid at once and
    // is stored for the next start.
    void categoriesAndSortModes() {
        auto movies = open();
        QVERIFY(movies);
        ScreenHarness& h = *movies->h;
        // The empty pseudo-categories are listed with 0, and "all" is the sum of the real ones: 2
        // + 1 = 3.
        QCOMPARE(categoryRows(*movies),
                 (QStringList{"resume=0", "fav=0", "all=3", "10=2", "11=1"}));
        // With nothing to resume, the section opens on the first real category, not on a
        // pseudo-category.
        QCOMPARE(movies->controller->selectedId(), QString("10"));
        QTRY_COMPARE(names(*movies), (QStringList{"Inception", "Heat"}));
        press(h, "category_all");
        QTRY_COMPARE(names(*movies), (QStringList{"Inception", "Heat", "Amélie"}));

        // The order of the modes matters: "rating" stands between "za" and "added", which expect
        // the same list, so each of those two changes is visible in the grid. "added" and "server"
        // also expect the same list, and there the stored mode tells the switch.
        const QList<std::pair<QString, QStringList>> modes{
            {"az", {"Amélie", "Heat", "Inception"}},
            {"za", {"Inception", "Heat", "Amélie"}},
            // Unrated last.
            {"rating", {"Inception", "Amélie", "Heat"}},
            // Without a time stamp last.
            {"added", {"Inception", "Heat", "Amélie"}},
            {"server", {"Inception", "Heat", "Amélie"}},
        };
        for (const auto& [mode, expected] : modes) {
            press(h, "sortButton");
            press(h, "sort_" + mode);
            // Two seconds instead of the macro's default of five, as sorting needs no new answer
            // from the server.
            QTRY_COMPARE_WITH_TIMEOUT(names(*movies), expected, 2000);
            QCOMPARE(h.startup->settings()->sortOf("movie"), mode);
        }
        // A poster carries its rating; Heat has none.
        QCOMPARE(movies->controller->items()->index(0, 0).data(CatalogueModel::RatingRole),
                 QVariant(8.8));
        // The loop ended in server order, so row 1 is Heat. An unrated movie yields an invalid
        // variant, not 0, so the view can tell it from a movie rated zero.
        QVERIFY(
            !movies->controller->items()->index(1, 0).data(CatalogueModel::RatingRole).isValid());
    }

    // "Continue watching" holds the recently watched movies that have a position, newest first
    // whatever the sort mode; favourites are sorted.
    void resumeIsNewestFirstAndFavouritesAreSorted() {
        auto movies = open([](ScreenHarness& h) {
            // Alphabetical order would put Heat before Inception; the resume row below expects the
            // opposite, which shows that it ignores this mode, while favourites follow it.
            h.startup->settings()->setSort("movie", "az");
            PersonalLibrary* library = h.state()->session()->library();
            library->addRecent(SavedItem::movie(heat()));
            library->addRecent(SavedItem::movie(amelie())); // no position: not to continue
            library->addRecent(SavedItem::movie(inception()));
            // Position and length are in milliseconds: 10 of 100 minutes here, 30 of 120 on the
            // next line.
            library->saveProgress("movie:202", 10 * 60'000, 100 * 60'000);
            library->saveProgress("movie:201", 30 * 60'000, 120 * 60'000);
            // A toggle adds only what is not there yet; the library starts without favourites, so
            // all three end up in it.
            for (const VodStream& m : {inception(), heat(), amelie()})
                library->toggleFavorite(SavedItem::movie(m));
        });
        QVERIFY(movies);
        ScreenHarness& h = *movies->h;
        // Three recent movies but only two with a position, so Amélie is left out of the resume
        // count.
        QCOMPARE(categoryRows(*movies).mid(0, 2), (QStringList{"resume=2", "fav=3"}));
        press(h, "category_resume");
        QTRY_COMPARE(names(*movies), (QStringList{"Inception", "Heat"}));
        // 30 of 120 minutes watched gives 0.25.
        QCOMPARE(movies->controller->items()->index(0, 0).data(CatalogueModel::ProgressRole),
                 QVariant(0.25));
        // Its posters' menu (the Menu key) takes one off; favourites have no such menu.
        h.item("poster_0")->forceActiveFocus();
        h.key(Qt::Key_Menu);
        QTRY_COMPARE(h.focusName(), QStringLiteral("menuRemoveRecent"));
        h.key(Qt::Key_Return);
        QTRY_COMPARE(names(*movies), (QStringList{"Heat"}));
        QCOMPARE(categoryRows(*movies).first(), QString("resume=1"));
        // Taking a movie off the row also forgets its position, not only its place among the
        // recent ones.
        QVERIFY(!h.state()->session()->library()->progressOf("movie:201"));
        press(h, "category_fav");
        QTRY_COMPARE(names(*movies), (QStringList{"Amélie", "Heat", "Inception"}));
        h.item("poster_0")->forceActiveFocus();
        h.key(Qt::Key_Menu);
        QVERIFY(!h.anywhere("tileMenu"));
        QTRY_COMPARE(names(*movies), (QStringList{"Amélie", "Heat", "Inception"}));

        // Leaving a movie's page after removing the favourite takes its poster away.
        QQuickItem* page = openPoster(*movies, 1);
        // Favourites are sorted alphabetically here, so row 1 is Heat, between Amélie and
        // Inception.
        QVERIFY(page);
        QCOMPARE(detailOf(page)->title(), QString("Heat"));
        press(h, "favoriteButton");
        // The page's own state changes first; the grid behind it is checked after going back, when
        // the count falls from 3 to 2.
        QTRY_VERIFY(!detailOf(page)->favorite());
        press(h, "backButton");
        QTRY_COMPARE(h.topName(), QString("startScreen"));
        QTRY_COMPARE(names(*movies), (QStringList{"Amélie", "Inception"}));
        QCOMPARE(categoryRows(*movies).at(1), QString("fav=2"));
    }

    // "All" and the search cover the visible categories only; a search with a category selected
    // covers them all, and clearing it returns to the category.
    void allAndSearchCoverVisibleCategories() {
        auto movies = open([](ScreenHarness& h) {
            // Hides the category that holds Amélie and makes the same movie a favourite, so the
            // case can tell what hiding covers.
            h.state()->session()->library()->setHidden("movie", sampleCategories(), {"11"});
            h.state()->session()->library()->toggleFavorite(SavedItem::movie(amelie()));
        });
        QVERIFY(movies);
        ScreenHarness& h = *movies->h;
        // "all" drops to 2 and row "11" is gone, yet "fav" still counts the movie from the hidden
        // category.
        QCOMPARE(categoryRows(*movies), (QStringList{"resume=0", "fav=1", "all=2", "10=2"}));
        press(h, "category_all");
        QTRY_COMPARE(names(*movies), (QStringList{"Inception", "Heat"}));
        press(h, "category_fav");
        QTRY_COMPARE(names(*movies), QStringList{"Amélie"});
        // The hearts read the movies' favourites, not the channels'.
        QVERIFY(
            movies->controller->items()->index(0, 0).data(BrowseItemModel::FavoriteRole).toBool());

        // Heat is not a favourite, so finding it shows that the search leaves the selected
        // category; the capitals and the outer spaces do not count.
        search(h, " HEAT ");
        QTRY_COMPARE(names(*movies), QStringList{"Heat"});
        // Amélie is in the selected favourites, but its category is hidden, so the search finds
        // nothing and the empty state is shown.
        search(h, "amé");
        QTRY_VERIFY(h.item("asyncEmpty"));
        search(h, "");
        QTRY_COMPARE(names(*movies), QStringList{"Amélie"});
        QCOMPARE(movies->controller->selectedId(), QString("fav"));
    }

    // Every shape of details a server sends: the page shows what there is, hides what is not,
    // and falls back to the list's picture, rating and extension.
    void detailShapes_data() {
        QTest::addColumn<QString>("movieId");
        QTest::addColumn<QJsonValue>("answer");
        QTest::addColumn<QString>("plot");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("poster");
        QTest::addColumn<QString>("backdrop");
        QTest::addColumn<QString>("ext");

        // The sample's own details. Their picture, 1b.jpg, wins over the list's 1.jpg, and the
        // chips come as date, length and rating.
        const QJsonObject full = FakeXtreamCatalogue::sample().vodInfo.value("201");
        QTest::newRow("full") << "201" << QJsonValue(full) << "Dreams."
                              << QStringList{"2010-07-16", "02:28:00", "★ 8.8"} << "http://i/1b.jpg"
                              << ""
                              << "mkv";
        // Some servers send an empty list where an object belongs. It counts as no details, so the
        // rating and the picture come from the list.
        QTest::newRow("info as a list")
            << "201"
            << QJsonValue(QJsonObject{{"info", QJsonArray{}}, {"movie_data", QJsonArray{}}}) << ""
            << QStringList{"★ 8.8"} << "http://i/1.jpg"
            << ""
            << "mkv";
        // A rating of "0" means none and must not replace the list's 8.8. The backdrop is the
        // first entry of the array.
        QTest::newRow("no plot, video a list, rating 0")
            << "201"
            << QJsonValue(QJsonObject{
                   {"info", QJsonObject{{"genre", "Action"},
                                        {"rating", "0"},
                                        {"video", QJsonArray{}},
                                        {"backdrop_path", QJsonArray{"http://i/bd.jpg"}}}}})
            << "" << QStringList{"★ 8.8"} << "http://i/1.jpg"
            << "http://i/bd.jpg"
            << "mkv";
        // A frame rate with a zero denominator must not spoil the rest of the answer: the plot
        // still arrives. A backdrop given as plain text instead of a list is expected to be left
        // out.
        QTest::newRow("frame rates 0/0 and 90000/1, plain-text backdrop")
            << "201"
            << QJsonValue(QJsonObject{
                   {"info", QJsonObject{{"plot", "P"},
                                        {"video", QJsonObject{{"r_frame_rate", "0/0"},
                                                              {"avg_frame_rate", "90000/1"}}},
                                        {"backdrop_path", "http://i/bd.jpg"}}}})
            << "P" << QStringList{"★ 8.8"} << "http://i/1.jpg"
            << ""
            << "mkv";
        // Heat has neither a rating nor a picture in the list, so chips and poster stay empty; the
        // blank extension gives way to the list's "mp4".
        QTest::newRow("empty extension, none in the list")
            << "202"
            << QJsonValue(QJsonObject{{"info", QJsonObject{{"plot", "Heat."}}},
                                      {"movie_data", QJsonObject{{"container_extension", ""}}}})
            << "Heat." << QStringList{} << ""
            << ""
            << "mp4";
        // Even a list at the top level is no error: the page shows what the list knew about the
        // movie.
        QTest::newRow("not an object")
            << "201" << QJsonValue(QJsonArray{}) << "" << QStringList{"★ 8.8"} << "http://i/1.jpg"
            << ""
            << "mkv";
    }
    void detailShapes() {
        QFETCH(QString, movieId);
        QFETCH(QJsonValue, answer);
        QFETCH(QString, plot);
        QFETCH(QStringList, chips);
        QFETCH(QString, poster);
        QFETCH(QString, backdrop);
        QFETCH(QString, ext);
        ScreenHarness h;
        h.server.setCatalogue(FakeXtreamCatalogue::sample());
        // A JSON document is built from either an object or an array, so the row's value picks the
        // constructor; the reply then replaces the catalogue's answer for this action.
        h.server.setReply("get_vod_info", 200,
                          answer.isObject() ? QJsonDocument(answer.toObject()).toJson()
                                            : QJsonDocument(answer.toArray()).toJson());
        h.seed({h.account("a1")}, "a1");
        h.start(false);
        VodStream listed = movieId == "201" ? inception() : heat();
        // inception() carries no picture, and the fallback rows expect the list's 1.jpg, so it is
        // added here.
        if (movieId == "201")
            listed.icon = "http://i/1.jpg";
        MovieDetailController detail;
        detail.setSession(h.state()->session());
        detail.setMovie(QVariant::fromValue(listed));
        detail.start();
        QTRY_VERIFY(!detail.loading());
        // An odd shape must end as a loaded page with gaps, not as the error state that offers a
        // retry.
        QCOMPARE(detail.error(), QString());
        QCOMPARE(detail.title(), listed.name);
        QCOMPARE(detail.plot(), plot);
        QCOMPARE(detail.chips(), chips);
        QCOMPARE(detail.poster(), poster);
        QCOMPARE(detail.backdrop(), backdrop);
        QCOMPARE(detail.ext(), ext);
        const QVariantList items = detail.playItems();
        QCOMPARE(items.size(), 1);
        // The extension chosen above has to reach the stream address too: the row for Heat must
        // end in "202.mp4".
        QCOMPARE(PlayItem::fromVariant(items.first().toMap()).url,
                 QString("%1/movie/alice/secret/%2.%3").arg(h.server.address(), movieId, ext));
    }

    // A failed answer offers "Retry", which asks again; an answer for a page already left is
    // dropped.
    void detailFailuresAndLateAnswers() {
        ScreenHarness h;
        h.server.setCatalogue(FakeXtreamCatalogue::sample());
        h.seed({h.account("a1")}, "a1");
        h.start(false);
        h.server.setBehaviourAll(FakeXtreamServer::Behaviour::ServerError);
        MovieDetailController detail;
        detail.setSession(h.state()->session());
        detail.setMovie(QVariant::fromValue(inception()));
        detail.start();
        QTRY_COMPARE(detail.error(), QString("connectionError"));
        h.server.setBehaviourAll(FakeXtreamServer::Behaviour::Answer);
        detail.retry();
        // Checked without waiting: retry() has to enter the loading state before it returns, so
        // that the page changes at once.
        QVERIFY(detail.loading());
        QTRY_COMPARE(detail.plot(), QString("Dreams."));

        // Two pages ask late; the first is closed before its answer comes.
        h.state()->session()->api()->clearCache();
        // The cache was cleared so that the next pages really ask the server, and the delay leaves
        // time to close one of them while its answer is still pending.
        h.server.setDelay(0, 150);
        auto left = std::make_unique<MovieDetailController>();
        left->setSession(h.state()->session());
        left->setMovie(QVariant::fromValue(inception()));
        left->start();
        MovieDetailController shown;
        shown.setSession(h.state()->session());
        shown.setMovie(QVariant::fromValue(inception()));
        shown.start();
        // Waiting for the server's count places the closing below after the request and before the
        // delayed answer.
        QTRY_COMPARE(h.server.count("get_vod_info"), 3);
        // The late answer must not touch the destroyed controller, and closing one page must not
        // take the answer away from the other page on the same movie.
        left.reset();
        QTRY_VERIFY(!shown.loading());
        QCOMPARE(shown.plot(), QString("Dreams."));
    }

    // "Play" without a position; with one, "Resume from" plays from it and "Start over" from
    // the beginning. Back from the player, "Continue watching" holds the movie.
    // Facts and plot line up with the interface's start side whatever the plot's own language;
    // the plot keeps its own direction inside (a right-to-left paragraph in the English
    // interface stays right to left, only its alignment follows the page).
    void plotAndFactsFollowTheInterface_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("plot");
        // Held as int because the item's alignment property is read back with toInt().
        QTest::addColumn<int>("alignment");
        QTest::newRow("Arabic plot, English interface")
            << "en" << QString::fromUtf8("قصة عن الأحلام.") << int(Qt::AlignLeft);
        QTest::newRow("English plot, Arabic interface")
            << "ar"
            << "A story about dreams." << int(Qt::AlignRight);
    }
    void plotAndFactsFollowTheInterface() {
        QFETCH(QString, language);
        QFETCH(QString, plot);
        QFETCH(int, alignment);
        auto movies = open(
            [&](ScreenHarness& h) {
                FakeXtreamCatalogue catalogue = FakeXtreamCatalogue::sample();
                // JSON objects are values, so each level changed here is a copy and has to be put
                // back: info into the answer, the answer into the catalogue, the catalogue into
                // the server.
                QJsonObject answer = catalogue.vodInfo.value("201");
                QJsonObject info = answer.value("info").toObject();
                info.insert("description", plot);
                // Arabic in both rows, so in the English interface a fact, like the plot, is
                // written against the page's direction.
                info.insert("director", QString::fromUtf8("كريستوفر نولان"));
                answer.insert("info", info);
                catalogue.vodInfo.insert("201", answer);
                h.server.setCatalogue(catalogue);
            },
            language);
        QVERIFY(movies);
        QQuickItem* page = openPoster(*movies, 0);
        QVERIFY(page);
        QTRY_COMPARE(detailOf(page)->plot(), plot);
        ScreenHarness& h = *movies->h;
        // The texts are created from the details, so both must exist before their properties are
        // read.
        QTRY_VERIFY(h.item("plot") && h.item("fact_director"));
        // The effective alignment includes the mirroring of a right-to-left page; the plain
        // property would give only what was set on the item.
        for (const char* name : {"plot", "fact_director", "fact_cast"})
            QCOMPARE(h.item(name)->property("effectiveHorizontalAlignment").toInt(), alignment);
    }

    void playResumeAndStartOver_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void playResumeAndStartOver() {
        QFETCH(QString, language);
        auto movies = open({}, language);
        QVERIFY(movies);
        ScreenHarness& h = *movies->h;
        QQuickItem* page = openPoster(*movies, 0);
        QVERIFY(page);
        MovieDetailController* detail = detailOf(page);
        QTRY_VERIFY(!detail->loading());
        // The first focus lands on "Play", so the Return below starts the movie without any move.
        QTRY_COMPARE(h.focusName(), QString("playButton"));
        QVERIFY(!h.item("startOverButton"));
        QVERIFY(h.item("fact_cast"));
        QVERIFY(!h.item("fact_nothing"));

        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.topName(), QString("playerScreen"));
        // -1 is the start value of a movie played without a chosen position; a resumed one carries
        // milliseconds.
        QCOMPARE(h.top()->property("start").toReal(), -1.0);
        const PlayItem played =
            PlayItem::fromVariant(h.top()->property("items").toList().first().toMap());
        QCOMPARE(played.title, QString("Inception"));
        QCOMPARE(played.progressKey, QString("movie:201"));
        QCOMPARE(played.url, h.server.address() + "/movie/alice/secret/201.mkv");
        // The item takes the movie itself along, with its category, which lets the player record
        // it among the recent ones.
        QVERIFY(played.saved);
        QCOMPARE(played.saved->toMovie().categoryId, QString("10"));
        // The player recorded the movie; a position is saved as it would be while playing.
        QTRY_COMPARE(movies->library()->recentOf("movie").size(), 1);
        // 75,000 ms is 1 minute 15 seconds, shown as "01:15" on the button below; the length of
        // 148 minutes equals the 02:28:00 of the sample's details.
        movies->library()->saveProgress("movie:201", 75'000, 148 * 60'000);
        h.key(Qt::Key_Escape);
        QTRY_COMPARE(h.topName(), QString("movieDetailScreen"));

        QTRY_VERIFY(h.item("resumeButton"));
        // The wording comes from the translator, so one check serves both languages.
        QCOMPARE(h.item("resumeButton")->property("label").toString(),
                 h.startup->translator()->text("resumeFrom") + " 01:15");
        // The page was already open when the position was saved; on return it swaps its buttons
        // and moves the focus to the new one.
        QTRY_COMPARE(h.focusName(), QString("resumeButton"));
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.topName(), QString("playerScreen"));
        QCOMPARE(h.top()->property("start").toReal(), 75'000.0);
        h.key(Qt::Key_Escape);
        QTRY_COMPARE(h.topName(), QString("movieDetailScreen"));
        press(h, "startOverButton");
        QTRY_COMPARE(h.topName(), QString("playerScreen"));
        // "Start over" plays as if there were no position, although one is still stored.
        QCOMPARE(h.top()->property("start").toReal(), -1.0);
        h.key(Qt::Key_Escape);
        QTRY_COMPARE(h.topName(), QString("movieDetailScreen"));
        h.key(Qt::Key_Escape);
        QTRY_COMPARE(h.topName(), QString("startScreen"));

        // Starting over did not erase the position: the movie is still counted, and the list
        // behind the pages has picked it up without a restart.
        QTRY_COMPARE(categoryRows(*movies).first(), QString("resume=1"));
        press(h, "category_resume");
        QTRY_COMPARE(names(*movies), QStringList{"Inception"});
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated
// meta-object code has to be included after it; without it the slots could not be found and run.
QTEST_MAIN(TestVodScreen)
#include "tst_vod_screen.moc"
