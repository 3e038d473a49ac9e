/*
 * Checks the series page and the series grid at two levels. Most tests build a controller
 * directly, on a session signed in to the fake server or reading a playlist file, then compare its
 * seasons, labels and play requests. One test goes through the real screens instead, from the grid
 * to the player and back. The tests that start on a loaded series page share one loader, which
 * signs in, lets the test prepare the server or the library, and only then starts the controller.
 * Watch history goes through the session's personal library, which the controller reads for
 * "Continue" and progress.
 */
#include "controllers/browse/browse_controller.h"
#include "controllers/vod/episode_list_model.h"
#include "controllers/vod/movie_detail_controller.h"
#include "controllers/vod/series_detail_controller.h"
#include "models/play_item.h"
#include "screen_harness.h"
#include "services/accounts/personal_library.h"

#include <QAbstractItemModelTester>

// The series section and the series page on the fake server's sample catalogue: Drama holds
// Dark (8.7; season 1 with episodes 1001 and 1002 sent in reverse, season 2 with 3001) and
// Lists (unrated, no cover; its seasons as a list of lists). Seasons, "Continue", the play
// requests handing the whole season to the player, progress bars, and every shape of details.
class TestSeriesScreen : public QObject {
    Q_OBJECT

    static Series dark() {
        // The expected values in the tests come from here: the rating 8.7 becomes the chip "★
        // 8.7", and the cover and plot are what the first row of detailShapes expects back.
        return Series{.id = "301",
                      .name = "Dark",
                      .cover = "http://i/d.jpg",
                      .plot = "Time.",
                      .categoryId = "20",
                      .rating = 8.7,
                      .lastModified = 1690000000};
    }
    // Cover and rating stay unset on purpose: the tests expect an empty poster and no star chip,
    // while the plot must survive when the details bring none.
    static Series lists() {
        return Series{.id = "302", .name = "Lists", .plot = "From the list.", .categoryId = "20"};
    }
    // Stands in for a watched episode when history is written. The id matters most: it forms the
    // progress key and is what the page looks up in the loaded details.
    static Episode episode(const QString& id, qint64 number) {
        return Episode{.id = id, .title = {}, .episodeNum = number, .ext = "mkv"};
    }
    // The title is derived from the id, so "33" gives "E33". Number and id are separate, which
    // lets a test send episodes out of order and still recognise each by its id.
    static QJsonObject episodeJson(const QString& id, int number) {
        return QJsonObject{{"id", id}, {"episode_num", number}, {"title", "E" + id}};
    }

    // Members are destroyed in reverse order: the model tester first, then the controller whose
    // model it watches, then the harness that owns the session the controller was given. Keep this
    // order when adding fields.
    struct Page {
        std::unique_ptr<ScreenHarness> h = std::make_unique<ScreenHarness>();
        std::unique_ptr<SeriesDetailController> detail;
        std::unique_ptr<QAbstractItemModelTester> episodesTester;
    };

    // A series page's controller on the fake server, its details arrived.
    static std::unique_ptr<Page> load(const Series& series,
                                      const std::function<void(ScreenHarness&)>& prepare = {}) {
        auto page = std::make_unique<Page>();
        ScreenHarness& h = *page->h;
        h.server.setCatalogue(FakeXtreamCatalogue::sample());
        h.seed({h.account("a1")}, "a1");
        h.start(false);
        // A failed QVERIFY inside a helper returns from that helper only, so the test's failure
        // flag is asked for here. The null result then stops the caller at its own QVERIFY(page).
        if (QTest::currentTestFailed() || !h.state()->session()->api())
            return nullptr;
        // Runs after sign-in, because it may need the session's library, and before the controller
        // starts, so that changed replies and watch history are in place for the first request.
        if (prepare)
            prepare(h);
        page->detail = std::make_unique<SeriesDetailController>();
        // Attached while the model is still empty, so the tester also follows the changes made as
        // the details arrive.
        page->episodesTester = std::make_unique<QAbstractItemModelTester>(
            page->detail->episodes(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        page->detail->setTranslator(h.startup->translator());
        // Session, translator and series are all handed over before start(), which begins the
        // loading.
        page->detail->setSession(h.state()->session());
        page->detail->setSeries(QVariant::fromValue(series));
        page->detail->start();
        // Runs the event loop until the details are in. A timeout gives null instead of a
        // half-loaded page.
        if (!QTest::qWaitFor([&] { return !page->detail->loading(); }))
            return nullptr;
        return page;
    }
    // Reads the rows of the shown season only, in display order. The cast is there because
    // episodes() is reached through a const reference; nothing is changed through it.
    static QStringList episodeIds(const SeriesDetailController& detail) {
        QStringList out;
        EpisodeListModel* model = const_cast<SeriesDetailController&>(detail).episodes();
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->index(row, 0).data(EpisodeListModel::EpisodeIdRole).toString();
        return out;
    }
    static QStringList urls(const QVariantMap& request) {
        QStringList out;
        for (const QVariant& item : request.value("items").toList())
            out << PlayItem::fromVariant(item.toMap()).url.section('/', -1);
        return out;
    }
    // Writes history as the library keeps it. The series joins the recent list, so the latest call
    // decides what "Continue" offers. A position of zero or more is also saved against a length of
    // 45 minutes; a negative one leaves the progress untouched.
    static void watched(PersonalLibrary* library, const Series& series, const Episode& episode,
                        qint64 season, qint64 positionMs) {
        library->addRecent(SavedItem::series(series, episode, season));
        if (positionMs >= 0)
            library->saveProgress("episode:" + episode.id, positionMs, 45 * 60'000);
    }

private slots:
    // A playlist's series: its episodes as the playlist grouped them, each playing the entry's
    // own address; a playlist's film plays its entry with the poster the playlist gave.
    void aPlaylistsSeriesAndFilmPlayTheirEntries() {
        ScreenHarness h;
        QFile file(h.dir.filePath("list.m3u"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Episode 2 of season 1 is written before episode 1, so the order e1, e2 expected below
        // can only come from sorting by number.
        file.write("#EXTM3U\n"
                   "#EXTINF:-1 group-title=\"Drama Series\",Show S01E02\nhttp://s.example/e2.mp4\n"
                   "#EXTINF:-1 group-title=\"Drama Series\",Show S01E01\nhttp://s.example/e1.mp4\n"
                   "#EXTINF:-1 group-title=\"Drama Series\",Show S02E01\nhttp://s.example/f1.mp4\n"
                   "#EXTINF:5400 tvg-logo=\"http://l.example/a.png\" group-title=\"Movies\","
                   "Film A\nhttp://s.example/a.mkv\n");
        file.close();
        h.seed({Account({.id = "m", .kind = Account::kM3u, .playlist = file.fileName()})}, "m");
        h.start(false);
        const auto source = h.state()->session()->playlist();
        QVERIFY(source);
        // The playlist is read asynchronously; loaded() is used only once this wait has succeeded.
        QVERIFY(h.wait(source->playlist()));
        const PlaylistCatalogue& catalogue = source->loaded()->catalogue;
        // The three "Show" entries must fold into one series, and the film must not be counted
        // among them.
        QCOMPARE(catalogue.series.size(), 1);
        QCOMPARE(catalogue.movies.size(), 1);

        SeriesDetailController detail;
        QAbstractItemModelTester tester(detail.episodes(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        detail.setTranslator(h.startup->translator());
        detail.setSession(h.state()->session());
        detail.setSeries(QVariant::fromValue(catalogue.series.at(0)));
        detail.start();
        QTRY_VERIFY(!detail.loading());
        QCOMPARE(detail.error(), QString());
        QCOMPARE(detail.seasons(), (QVariantList{1, 2}));
        // Nothing was watched, so season 1 is shown and its two episodes make up the request;
        // f1.mp4 belongs to season 2 and stays out.
        QCOMPARE(urls(detail.playRequest()), (QStringList{"e1.mp4", "e2.mp4"}));

        MovieDetailController movie;
        movie.setSession(h.state()->session());
        movie.setMovie(QVariant::fromValue(catalogue.movies.at(0)));
        movie.start();
        QTRY_VERIFY(!movie.loading());
        QCOMPARE(movie.error(), QString());
        // The poster comes from the entry's tvg-logo attribute.
        QCOMPARE(movie.poster(), QString("http://l.example/a.png"));
        const QVariantList items = movie.playItems();
        QCOMPARE(items.size(), 1);
        QCOMPARE(PlayItem::fromVariant(items.at(0).toMap()).url, QString("http://s.example/a.mkv"));
    }

    // Every shape of series details: seasons in number order with their episodes by number,
    // the list's cover and plot when the details lack them, and no season at all.
    void detailShapes_data() {
        QTest::addColumn<QString>("seriesId");
        QTest::addColumn<QJsonValue>("answer"); // null: the sample catalogue's
        QTest::addColumn<QVariantList>("seasons");
        // The episode ids of the season the page opens on, not of the whole series.
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("poster");
        QTest::addColumn<QString>("plot");

        QTest::newRow("keyed by season, episodes reversed")
            << "301" << QJsonValue() << QVariantList{1, 2} << QStringList{"1001", "1002"}
            << QStringList{"★ 8.7", "2 seasons"} << "http://i/d.jpg"
            << "Time.";
        // No rating means no star chip, so the season count stands alone. The list's plot fills in
        // because the details give none.
        QTest::newRow("list of lists, info a list")
            << "302" << QJsonValue() << QVariantList{1, 2} << QStringList{"4001"}
            << QStringList{"2 seasons"} << ""
            << "From the list.";
        // Season numbers may have gaps: 1 and 3 are kept as they are and counted as "2 seasons".
        // Here the details carry a cover and a plot, so "P" wins over the list's "From the list."
        QTest::newRow("seasons in reverse, episodes shuffled")
            << "302"
            << QJsonValue(QJsonObject{
                   {"info", QJsonObject{{"cover", "http://i/c.jpg"}, {"plot", "P"}}},
                   {"episodes",
                    QJsonObject{{"3", QJsonArray{episodeJson("33", 3), episodeJson("31", 1),
                                                 episodeJson("32", 2)}},
                                {"1", QJsonArray{episodeJson("11", 1)}}}}})
            << QVariantList{1, 3} << QStringList{"11"} << QStringList{"2 seasons"}
            << "http://i/c.jpg"
            << "P";
        QTest::newRow("without episodes")
            << "302" << QJsonValue(QJsonObject{{"info", QJsonObject{}}, {"episodes", QJsonArray{}}})
            << QVariantList{} << QStringList{} << QStringList{"0 seasons"} << ""
            << "From the list.";
        // The empty array only marks this case; the test answers it with a raw "[]" body.
        QTest::newRow("not an object") << "302" << QJsonValue(QJsonArray{}) << QVariantList{}
                                       << QStringList{} << QStringList{"0 seasons"} << ""
                                       << "From the list.";
    }
    void detailShapes() {
        QFETCH(QString, seriesId);
        QFETCH(QJsonValue, answer);
        QFETCH(QVariantList, seasons);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, chips);
        QFETCH(QString, poster);
        QFETCH(QString, plot);
        // An object goes into the fake catalogue under the series id. An array cannot be stored
        // there, so the whole reply is replaced. A null value matches neither branch and leaves
        // the sample's answer as it is.
        auto page = load(seriesId == "301" ? dark() : lists(), [&](ScreenHarness& h) {
            if (answer.isObject())
                h.server.catalogue().seriesInfo.insert(seriesId, answer.toObject());
            else if (answer.isArray())
                h.server.setReply("get_series_info", 200, "[]");
        });
        QVERIFY(page);
        SeriesDetailController& detail = *page->detail;
        // Holds for every row: missing episodes or an answer of the wrong shape give an empty
        // page, not an error.
        QCOMPARE(detail.error(), QString());
        QCOMPARE(detail.seasons(), seasons);
        QCOMPARE(episodeIds(detail), shown);
        QCOMPARE(detail.chips(), chips);
        QCOMPARE(detail.poster(), poster);
        QCOMPARE(detail.plot(), plot);
        // Nothing watched: "Play" (when there is an episode), never "Continue".
        QCOMPARE(detail.continueLabel(), QString());
        // The request must be empty exactly when no episode is shown.
        QCOMPARE(detail.playRequest().isEmpty(), shown.isEmpty());
        // The favourite works whatever the details hold.
        detail.toggleFavorite();
        QVERIFY(detail.favorite());
    }

    // "Continue" picks the last watched episode with its position, whatever season is shown;
    // the page opens on its season; a last episode the details no longer hold offers "Play".
    void continuePicksTheLastWatchedEpisode() {
        // The order of the two calls matters: 3001 is written last, so it is the one to continue,
        // although 1001 has progress too.
        auto page = load(dark(), [](ScreenHarness& h) {
            watched(h.state()->session()->library(), dark(), episode("1001", 1), 1, 5 * 60'000);
            watched(h.state()->session()->library(), dark(), episode("3001", 1), 2, 90'000);
        });
        QVERIFY(page);
        SeriesDetailController& detail = *page->detail;
        QCOMPARE(detail.shownSeason(), 2);
        // 90'000 ms is 90 seconds, shown as 01:30.
        QCOMPARE(detail.continueLabel(), QString("Continue Season 2 · Episode 1 (01:30)"));
        detail.setShownSeason(1);
        QCOMPARE(episodeIds(detail), (QStringList{"1001", "1002"}));
        // 5 of 45 minutes were saved for 1001, so its bar stands at one ninth. Episode 1002 has no
        // saved position and gives an invalid value rather than zero, which means no bar.
        QCOMPARE(detail.episodes()->index(0, 0).data(EpisodeListModel::ProgressRole).toDouble(),
                 5.0 / 45);
        QVERIFY(!detail.episodes()->index(1, 0).data(EpisodeListModel::ProgressRole).isValid());

        // Asked for while season 1 is shown, yet it carries season 2, where 3001 is the only
        // episode and so has index 0. Making the request also moves the page to season 2, as
        // checked below.
        const QVariantMap resume = detail.continueRequest();
        QCOMPARE(urls(resume), QStringList{"3001.mkv"});
        QCOMPARE(resume.value("index").toInt(), 0);
        QCOMPARE(resume.value("start").toLongLong(), qlonglong(90'000));
        QCOMPARE(detail.shownSeason(), 2);

        // "Play" starts the shown season from its first episode and the beginning.
        detail.setShownSeason(1);
        // A start of -1 means no resume position. Episode 1001 has five minutes saved, and "Play"
        // still ignores them.
        const QVariantMap first = detail.playRequest();
        QCOMPARE(urls(first), (QStringList{"1001.mkv", "1002.mkv"}));
        QCOMPARE(first.value("index").toInt(), 0);
        QCOMPARE(first.value("start").toLongLong(), qlonglong(-1));
        // An episode resumes from its own position and carries the rest of its season.
        const QVariantMap second = detail.episodeRequest(1);
        // Here -1 has another cause: 1002 was never watched. Row 0 shows the contrast, giving its
        // saved 300'000 ms.
        QCOMPARE(second.value("index").toInt(), 1);
        QCOMPARE(second.value("start").toLongLong(), qlonglong(-1));
        QCOMPARE(detail.episodeRequest(0).value("start").toLongLong(), qlonglong(5 * 60'000));
        // Season 1 has rows 0 and 1, so row 2 is past the end and yields an empty request.
        QVERIFY(detail.episodeRequest(2).isEmpty());

        const PlayItem item = PlayItem::fromVariant(second.value("items").toList().at(1).toMap());
        QCOMPARE(item.title, QString("Dark - Season 1 - Episode 2"));
        // The same key that watched() writes to, so a position saved under it is found again by
        // the page.
        QCOMPARE(item.progressKey, QString("episode:1002"));
        QVERIFY(item.saved);
        QCOMPARE(item.saved->kind, QString("series"));
        // The fallback of -1 makes a missing season fail the comparison instead of reading an
        // empty optional.
        QCOMPARE(item.saved->season().value_or(-1), qint64(1));
        QCOMPARE(item.saved->data.value("episodeId").toString(), QString("1002"));

        // Watched again, from a season the details do not hold: "Play" instead.
        watched(page->h->state()->session()->library(), dark(), episode("9999", 1), 7, -1);
        // Compared without waiting: label and request must follow the library at once, with no
        // reload of the details. Season 7 is not among the loaded seasons 1 and 2.
        QCOMPARE(detail.continueLabel(), QString());
        QVERIFY(detail.continueRequest().isEmpty());
    }

    // A series never watched opens on its first season.
    void aNewSeriesOpensOnItsFirstSeason() {
        auto page = load(dark());
        QVERIFY(page);
        QCOMPARE(page->detail->shownSeason(), 1);
    }

    // The whole path: the series grid, the page, an episode to the player with its season, the
    // next episode after it, and back to the page with "Continue" and the progress bar; the
    // series is then in "Continue watching".
    void anEpisodePlaysWithItsSeason_data() {
        // Both languages take the same path. Items are found by object name, not by visible text,
        // so the steps need no translation.
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void anEpisodePlaysWithItsSeason() {
        QFETCH(QString, language);
        ScreenHarness h;
        h.server.setCatalogue(FakeXtreamCatalogue::sample());
        h.seed({h.account("a1")}, "a1");
        h.start(false, language);
        QVERIFY(h.showApp());
        QTRY_VERIFY(h.item("tab_series"));
        h.click(h.item("tab_series"));
        QTRY_VERIFY(h.item("seriesScreen"));
        auto* controller =
            qvariant_cast<BrowseController*>(h.item("seriesScreen")->property("controller"));
        QVERIFY(controller);
        QAbstractItemModelTester itemsTester(
            controller->items(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // No category is picked by the test; the controller is expected to select "20" by itself
        // and then list Dark and Lists.
        QTRY_COMPARE(controller->selectedId(), QString("20"));
        QTRY_COMPARE(controller->items()->rowCount(), 2);
        // Series carry no progress.
        QVERIFY(!controller->items()->index(0, 0).data(CatalogueModel::ProgressRole).isValid());

        QTRY_VERIFY(h.item("poster_0"));
        h.click(h.item("poster_0"));
        QTRY_COMPARE(h.topName(), QString("seriesDetailScreen"));
        auto* detail = qvariant_cast<SeriesDetailController*>(h.top()->property("controller"));
        QVERIFY(detail);
        // Nothing has been watched yet, so the focus lands on "Play"; after the player it will be
        // on "Continue".
        QTRY_COMPARE(h.focusName(), QString("playButton"));
        QTRY_VERIFY(h.item("season_2"));
        // Clicks land once the page has finished sliding in.
        QTRY_VERIFY(!h.item("navigator")->property("busy").toBool());
        h.click(h.item("season_2"));
        QTRY_COMPARE(detail->shownSeason(), 2);
        // Set on the controller this time. The click above already proved the season button, and
        // season 1 has the two episodes needed for moving on to a next one.
        detail->setShownSeason(1);
        // Both rows of season 1 laid out, one under the other.
        QTRY_VERIFY(h.item("episode_1") && h.item("episode_1")->mapToScene({0, 0}).y() >
                                               h.item("episode_0")->mapToScene({0, 0}).y());
        h.click(h.item("episode_0"));

        QTRY_COMPARE(h.topName(), QString("playerScreen"));
        QQuickItem* player = h.top();
        // Only one episode was clicked, but the player receives both of season 1, with the index
        // pointing at the clicked one.
        QCOMPARE(player->property("items").toList().size(), 2);
        QCOMPARE(player->property("index").toInt(), 0);
        QCOMPARE(player->property("live").toBool(), false);
        // Reached as a plain QObject, so its property and method are looked up by name at run
        // time. invokeMethod returns false if no such method takes an int, which is why its result
        // is verified.
        QObject* session = qvariant_cast<QObject*>(player->property("session"));
        QVERIFY(session);
        // The next episode follows in the player's list.
        QVERIFY(QMetaObject::invokeMethod(session, "zap", Q_ARG(int, 1)));
        QTRY_COMPARE(session->property("index").toInt(), 1);
        // Moving on in the player must also update the history: the last watched episode of series
        // 301 becomes 1002.
        QTRY_COMPARE(
            h.state()->session()->library()->lastWatched("301")->data.value("episodeId").toString(),
            QString("1002"));
        // The position is written directly, 20 of 45 minutes, so the progress bar checked below
        // does not depend on how far anything really played.
        h.state()->session()->library()->saveProgress("episode:1002", 20 * 60'000, 45 * 60'000);
        h.key(Qt::Key_Escape);
        QTRY_COMPARE(h.topName(), QString("seriesDetailScreen"));

        QTRY_VERIFY(h.item("continueButton"));
        QVERIFY(!h.item("playButton"));
        QTRY_COMPARE(h.focusName(), QString("continueButton"));
        QTRY_VERIFY(h.item("episode_1"));
        // Only 1002 has a saved position, so its row has a bar and the row of 1001 has none.
        QVERIFY(h.find(h.item("episode_1"), "episodeProgress"));
        QVERIFY(!h.find(h.item("episode_0"), "episodeProgress"));

        h.key(Qt::Key_Escape);
        QTRY_COMPARE(h.topName(), QString("startScreen"));
        controller->selectCategory("resume");
        // Two episodes were opened, yet the series takes one row: history is grouped by series,
        // not by episode.
        QTRY_COMPARE(controller->items()->rowCount(), 1);
        QCOMPARE(controller->items()->index(0, 0).data(CatalogueModel::TitleRole).toString(),
                 QString("Dark"));
    }

    // "Recently added" orders series by their last change; favourites come back as series.
    void theSeriesGridSortsByLastChange() {
        ScreenHarness h;
        FakeXtreamCatalogue catalogue = FakeXtreamCatalogue::sample();
        // This series is appended last and must still come out first, so the catalogue's own order
        // cannot pass for the sorted one. Its time is sent as a string of digits.
        catalogue.series.append(QJsonObject{{"name", "Newest"},
                                            {"series_id", 303},
                                            {"category_id", "20"},
                                            {"last_modified", "1700000000"}});
        h.server.setCatalogue(catalogue);
        h.seed({h.account("a1")}, "a1");
        h.start(false);
        // The sort is stored per section and set before the controller starts, so the first
        // listing is already ordered by it.
        h.startup->settings()->setSort("series", "added");
        BrowseController controller;
        controller.setSection("series");
        controller.setSettings(h.startup->settings());
        controller.setTranslator(h.startup->translator());
        controller.setSession(h.state()->session());
        QAbstractItemModelTester tester(controller.items(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        controller.start();
        QTRY_COMPARE(controller.selectedId(), QString("20"));
        // A function rather than a stored list, because QTRY_COMPARE evaluates it again on each
        // attempt while the rows arrive.
        auto titles = [&] {
            QStringList out;
            for (int row = 0; row < controller.items()->rowCount(); ++row)
                out << controller.items()->index(row, 0).data(CatalogueModel::TitleRole).toString();
            return out;
        };
        // Newest has 1700000000, later than the 1690000000 given in dark(); Lists, for which
        // lists() sets no time, comes last.
        QTRY_COMPARE(titles(), (QStringList{"Newest", "Dark", "Lists"}));
        // Rows map to entries in the sorted order, so row 1 is Dark.
        QCOMPARE(controller.entryAt(1).value<Series>().id, QString("301"));
        h.state()->session()->library()->toggleFavorite(SavedItem::series(lists()));
        controller.selectCategory("fav");
        QTRY_COMPARE(titles(), QStringList{"Lists"});
        // The favourite comes back as a whole Series, with its plot, and not just a title to show.
        QCOMPARE(controller.entryAt(0).value<Series>().plot, QString("From the list."));
    }
};

// Supplies main() and runs the private slots, once per row where a matching _data slot exists. The
// class is declared in a .cpp with Q_OBJECT, so its generated .moc has to be included after it.
QTEST_MAIN(TestSeriesScreen)
#include "tst_series_screen.moc"
