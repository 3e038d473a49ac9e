/*
 * Checks the logic behind the home screen without any user interface: switching sections, the
 * greeting, the strips of recent items and the strip of new arrivals. HomeSections is tested
 * alone, while HomeTabController is wired to a session and panel from AppStateFixture, which talk
 * to fake servers. Library changes are expected to show at once, whereas new arrivals load after
 * start() and are therefore polled for. newArrivals() is also called directly with lists made up
 * here.
 */
#include "../accounts/app_state_fixture.h"
#include "controllers/home/home_sections.h"
#include "controllers/home/home_tab_controller.h"
#include "l10n/translator.h"
#include "services/accounts/personal_library.h"
#include "services/settings/settings.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The rating is the same for all films, and a later test expects it back unchanged as 6.5. The
// time added is the value that decides the order among new arrivals.
VodStream movie(const QString& id, qint64 added) {
    VodStream m;
    m.id = id;
    m.name = "Movie " + id;
    m.rating = 6.5;
    m.added = added;
    return m;
}

Series show(const QString& id, qint64 modified) {
    Series s;
    s.id = id;
    s.name = "Series " + id;
    s.lastModified = modified;
    return s;
}

LiveStream channel(const QString& id) {
    LiveStream c;
    c.id = id;
    c.name = "Channel " + id;
    return c;
}

// The date is arbitrary but fixed; the greeting rows differ only in their time of day.
QDateTime at(int hour, int minute) {
    return QDateTime(QDate(2026, 12, 16), QTime(hour, minute));
}

} // namespace

class TestHomeControllers : public QObject {
    Q_OBJECT

private slots:
    void sectionsSwitchAndTellWhenLiveComesBack() {
        HomeSections sections;
        QSignalSpy reentered(&sections, &HomeSections::liveReentered);
        QCOMPARE(sections.current(), 0);
        // One flag for each section, in index order. Home counts as visited from the start.
        QCOMPARE(sections.visited(), QList<bool>({true, false, false, false, false, false}));

        sections.go("live"); // first visit: nothing to refocus
        QCOMPARE(sections.current(), 1);
        QCOMPARE(reentered.count(), 0);
        sections.go("live"); // already shown
        QCOMPARE(reentered.count(), 0);
        sections.go("movie");
        sections.go("live"); // back from another section
        QCOMPARE(reentered.count(), 1);
        // An unknown name changes neither the current section nor the visited flags, as the two
        // checks below show.
        sections.go("nowhere");
        QCOMPARE(sections.current(), 1);
        QCOMPARE(sections.visited(), QList<bool>({true, true, true, false, false, false}));
    }

    void backShowsHomeAndKeepsWhatWasVisited() {
        HomeSections sections;
        QSignalSpy reentered(&sections, &HomeSections::liveReentered);
        sections.go("series");
        // back() returns true when it used the press to go home and false when home was already
        // showing, which leaves the press to the caller.
        QVERIFY(sections.back());
        QCOMPARE(sections.current(), 0);
        QVERIFY(sections.visited().at(3));
        QVERIFY(!sections.back()); // on home the press goes on to the exit question
        QCOMPARE(reentered.count(), 0);
    }

    void greetingFollowsTheClockAndThePanel_data() {
        QTest::addColumn<QJsonValue>("greeting");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // This row and the next are one minute apart and pin the switch to noon exactly: 11:59 is
        // still morning and 12:00 is already evening.
        QTest::newRow("11:59") << QJsonValue() << true << at(11, 59) << "Good morning"
                               << "What would you like to watch today?";
        QTest::newRow("12:00") << QJsonValue() << true << at(12, 0) << "Good evening"
                               << "What would you like to watch today?";
        // Title and text fall back separately: the panel's title is used with its placeholder
        // filled in, while the empty text gives way to the built-in question.
        QTest::newRow("panel title with the user's name")
            << QJsonValue(QJsonObject{{"title", "Hi {name}"}, {"text", ""}}) << true << at(9, 0)
            << "Hi alice"
            << "What would you like to watch today?";
        // With nobody signed in the placeholder becomes an empty string and the rest stays as
        // written, which is why the expected title ends in a space.
        QTest::newRow("panel title without an account")
            << QJsonValue(QJsonObject{{"title", "Hi {name}"}}) << false << at(9, 0) << "Hi "
            << "What would you like to watch today?";
        QTest::newRow("panel text only keeps the time of day")
            << QJsonValue(QJsonObject{{"title", ""}, {"text", "Enjoy, {name}"}}) << true
            << at(20, 0) << "Good evening"
            << "Enjoy, alice";
        // The panel's words are never looked up, even when they spell a translation key.
        QTest::newRow("panel texts equal to keys")
            << QJsonValue(QJsonObject{{"title", "welcome"}, {"text", "whatToWatch {name}"}}) << true
            << at(9, 0) << "welcome"
            << "whatToWatch alice";
    }
    void greetingFollowsTheClockAndThePanel() {
        QFETCH(QJsonValue, greeting);
        QFETCH(bool, signedIn);
        QFETCH(QDateTime, now);
        AppStateFixture f;
        if (!greeting.isUndefined())
            f.panel.setAnswer("config", QJsonObject{{"home_greeting", greeting}});
        // The panel's answer and the login are both waited for before the controller is wired up,
        // so the greeting is read from settled state.
        f.wait(f.state->panel()->loadPanelInfo().future());
        if (signedIn)
            f.wait(f.state->session()->login(f.account("a1")).future());
        Settings settings;
        // The expected sentences are English, so the language is set here and not left to the
        // default.
        settings.setLanguage("en");
        Translator translator(&settings);
        // Declared after the fixture and the translator, so it is destroyed before the objects it
        // has been given.
        HomeTabController home;
        home.setClock([now] { return now; });
        home.setSession(f.state->session());
        home.setPanelSync(f.state->panel());
        home.setTranslator(&translator);
        QTEST(home.greetingTitle(), "title");
        QTEST(home.greetingText(), "text");
    }

    void favouritesNoticeAndLastWatchedFollowTheLibrary() {
        AppStateFixture f;
        f.wait(f.state->session()->login(f.account("a1")).future());
        HomeTabController home;
        home.setSession(f.state->session());
        home.setPanelSync(f.state->panel());
        // The testers are attached while the models are still empty, so they check the change
        // signals of each update made below.
        QAbstractItemModelTester channelsTester(home.lastChannels());
        QAbstractItemModelTester libraryTester(home.lastWatched());
        QCOMPARE(home.favoriteCount(), 0);
        QVERIFY(!home.hasNotice());

        PersonalLibrary* library = f.state->session()->library();
        // Added in the order 1, 2, 3, so 3 is the newest and 1 drops off a strip that holds two
        // channels.
        for (const char* id : {"1", "2", "3"})
            library->addRecent(SavedItem::live(channel(id)));
        library->addRecent(SavedItem::movie(movie("m1", 5)));
        // Position and duration share one unit, so the progress expected below is 30000 / 120000 =
        // 0.25. The key joins the item's kind and its id.
        library->saveProgress("movie:m1", 30'000, 120'000);
        library->addRecent(SavedItem::movie(movie("m2", 5)));
        // The item is not yet a favourite, so toggling adds it and the count goes from 0 to 1.
        library->toggleFavorite(SavedItem::movie(movie("m2", 5)));

        QCOMPARE(home.favoriteCount(), 1);
        // The two newest channels, newest first; the library items after them.
        QCOMPARE(home.lastChannels()->count(), 2);
        QCOMPARE(home.lastChannels()->entries().at(0).item.id, QString("3"));
        QCOMPARE(home.lastWatched()->count(), 2);
        const auto& watched = home.lastWatched()->entries();
        // m2 was added after m1 and therefore leads, although only m1 has a saved position; having
        // progress does not affect the order.
        QCOMPARE(watched.at(0).item.id, QString("m2"));
        QVERIFY(!watched.at(0).progress); // no saved position, no bar
        QCOMPARE(watched.at(1).progress.value_or(-1), 0.25);
    }

    void recentlyAddedPicksTheNewestAcrossBothLists() {
        QList<VodStream> movies;
        QList<Series> series;
        // Films and series share the ids 0 to 29, so only the kind tells them apart. All series
        // are newer, 200 against 100, and must take all 20 places.
        for (int i = 0; i < 30; ++i) {
            movies << movie(QString::number(i), 100);
            series << show(QString::number(i), 200);
        }
        auto arrivals = HomeTabController::newArrivals(movies, series, {});
        QCOMPARE(arrivals.size(), 20);
        for (const PosterStripEntry& entry : arrivals)
            QCOMPARE(entry.item.kind, QString("series"));

        // Film 7 goes from 100 to 300 and passes the series at 200. It sits in the middle of its
        // list, so the result cannot depend on the input being sorted.
        movies[7].added = 300; // one newer movie leads
        arrivals = HomeTabController::newArrivals(movies, series, {});
        QCOMPARE(arrivals.first().item.id, QString("7"));
        QCOMPARE(arrivals.first().rating.value_or(-1), 6.5);
        QCOMPARE(HomeTabController::newArrivals({}, {}, {}).size(), 0);
    }

    void recentlyAddedLoadsOnceAfterItsWaitAndSurvivesAFailedList() {
        AppStateFixture f;
        FakeXtreamCatalogue catalogue = FakeXtreamCatalogue::sample();
        f.server.setCatalogue(catalogue);
        // The reply is set before the login so that every later request for the series list fails
        // with it.
        f.server.setReply("get_series", 500, "down");
        f.wait(f.state->session()->login(f.account("a1")).future());
        HomeTabController home;
        QAbstractItemModelTester tester(home.recentlyAdded());
        // Removes the wait that normally comes before loading. It is set before start(), so it
        // already applies to the first load.
        home.setArrivalsDelay(std::chrono::milliseconds(0));
        home.setSession(f.state->session());
        home.setPanelSync(f.state->panel());
        home.start();
        // The series failed: the movies alone fill the strip.
        QTRY_COMPARE(home.recentlyAdded()->count(),
                     std::min<int>(HomeTabController::kNewArrivals, catalogue.vodStreams.size()));
        // Checks the kind of each entry, as the count alone would not show where the entries came
        // from.
        for (const PosterStripEntry& entry : home.recentlyAdded()->entries())
            QCOMPARE(entry.item.kind, QString("movie"));
    }
    // A playlist account fills the strip from its own films and series.
    void recentlyAddedComesFromAPlaylistToo() {
        AppStateFixture f;
        QFile file(f.dir.filePath("list.m3u"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two entries: a film ending in .mp4 and a news channel ending in .ts. Only the film may
        // reach the strip, so the expected count is 1.
        file.write("#EXTM3U\n"
                   "#EXTINF:-1 group-title=\"Films\",Heat\nhttp://s.example/heat.mp4\n"
                   "#EXTINF:-1 group-title=\"News\",News\nhttp://s.example/news.ts\n");
        // Closing writes out what QFile still holds in its buffer; the login that follows reads
        // the playlist by its path and needs it complete.
        file.close();
        f.wait(f.state->session()
                   ->login(Account({.id = "m", .kind = Account::kM3u, .playlist = file.fileName()}))
                   .future());
        HomeTabController home;
        QAbstractItemModelTester tester(home.recentlyAdded());
        home.setArrivalsDelay(std::chrono::milliseconds(0));
        home.setSession(f.state->session());
        home.setPanelSync(f.state->panel());
        home.start();
        // Loading goes on after start() returns, so the count is polled until it matches or the
        // macro's time runs out.
        QTRY_COMPARE(home.recentlyAdded()->count(), 1);
        QCOMPARE(home.recentlyAdded()->entries().at(0).item.name, QString("Heat"));
    }
};

QTEST_GUILESS_MAIN(TestHomeControllers)
#include "tst_home_controllers.moc"
