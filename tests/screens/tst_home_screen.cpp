#include "screen_harness.h"

#include "services/accounts/personal_library.h"

#include <QDir>

// The home screen of the real program on a fake server: sections and their tab bar, back, the
// exit question, the cards and the strips, in both languages.
class TestHomeScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<ScreenHarness> _home(const QString& language = "en",
                                         const QString& appearance = "light") {
        auto h = std::make_unique<ScreenHarness>();
        h->server.setCatalogue(FakeXtreamCatalogue::demo(h->server.address(0), 60, 30, 20));
        h->seed({h->account("a1")}, "a1");
        h->start(false, language);
        h->startup->settings()->setAppearance(appearance);
        if (!h->showApp())
            return nullptr;
        if (!QTest::qWaitFor([&] { return h->focusName() == "cardLive"; }))
            return nullptr;
        return h;
    }

    static int current(ScreenHarness& h) {
        QObject* sections = qvariant_cast<QObject*>(h.item("homeScreen")->property("homeSections"));
        return sections->property("current").toInt();
    }
    static int liveTabEntered(ScreenHarness& h) {
        QObject* browse =
            h.view.engine()->singletonInstance<QObject*>(qmlTypeId("Ombrix", 1, 0, "Browse"));
        return browse ? browse->property("liveTabEntered").toInt() : -1;
    }
    // A named item, shown or hidden.
    static QQuickItem* built(QQuickItem* from, const QString& name) {
        if (!from || from->objectName() == name)
            return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = built(child, name))
                return found;
        return nullptr;
    }

    // Whether a shown text item under from begins with text.
    static bool shows(QQuickItem* from, const QString& text) {
        if (!from || !from->isVisible())
            return false;
        if (from->inherits("QQuickText") && from->property("text").toString().startsWith(text))
            return true;
        const QList<QQuickItem*> children = from->childItems();
        return std::any_of(children.begin(), children.end(),
                           [&](QQuickItem* child) { return shows(child, text); });
    }

private slots:
    // The cards lead into their sections; back returns home and the visited page stays built.
    void cardsSwitchSectionsAndBackReturnsHome_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Qt::Key>("forward"); // towards the end of the row of cards
        QTest::newRow("en") << "en" << Qt::Key_Right;
        QTest::newRow("ar") << "ar" << Qt::Key_Left;
    }
    void cardsSwitchSectionsAndBackReturnsHome() {
        QFETCH(QString, language);
        QFETCH(Qt::Key, forward);
        auto h = _home(language);
        QVERIFY(h);
        h->key(forward);
        QCOMPARE(h->focusName(), QString("cardMovies"));
        h->key(forward);
        QCOMPARE(h->focusName(), QString("cardSeries"));
        h->key(Qt::Key_Return);
        QTRY_COMPARE(current(*h), 3);
        QVERIFY(h->item("section_series"));
        QVERIFY(!h->item("homeTab")); // hidden, kept
        // The section's categories: their pane while they load, then the selected one.
        QTRY_VERIFY2(h->focusName().startsWith("category"), qPrintable(h->focusName()));

        h->key(Qt::Key_Escape);
        QTRY_COMPARE(current(*h), 0);
        QVERIFY(h->find(h->view.contentItem(), "homeTab"));
        QTRY_COMPARE(h->focusName(), QString("cardLive"));
        QQuickItem* series = built(h->root(), "section_series");
        QVERIFY(series && !series->isVisible() && series->property("item").value<QQuickItem*>());
        QCOMPARE(h->topName(), QString("startScreen"));
    }

    // The tab bar switches sections; the live section's list is asked to refocus only when
    // the viewer comes back to it from another section.
    void theTabBarSwitchesAndLiveComesBackFocused() {
        auto h = _home();
        QVERIFY(h);
        const int before = liveTabEntered(*h);
        auto choose = [&](const QString& tab) {
            QQuickItem* tile = h->item("tab_" + tab);
            QVERIFY(tile);
            h->click(tile);
        };
        choose("live");
        QTRY_COMPARE(current(*h), 1);
        QCOMPARE(liveTabEntered(*h), before);
        choose("live");
        QCOMPARE(liveTabEntered(*h), before);
        choose("downloads");
        QTRY_COMPARE(current(*h), 4);
        choose("live");
        QTRY_COMPARE(current(*h), 1);
        QCOMPARE(liveTabEntered(*h), before + 1);
        choose("home");
        QTRY_COMPARE(h->focusName(), QString("cardLive"));
    }

    // Back on home asks before the program closes; "No" is focused and keeps it open.
    void backOnHomeAsksBeforeClosing() {
        auto h = _home();
        QVERIFY(h);
        h->key(Qt::Key_Escape);
        QTRY_VERIFY(h->anywhere("exitDialog"));
        QTRY_COMPARE(h->focusName(), QString("exitNo"));
        QCOMPARE(h->item("homeScreen")->property("exitOpen").toBool(), true);
        h->key(Qt::Key_Escape); // a second back only dismisses it
        QTRY_COMPARE(h->item("homeScreen")->property("exitOpen").toBool(), false);
        h->key(Qt::Key_Escape);
        QTRY_COMPARE(h->focusName(), QString("exitNo"));
        h->key(Qt::Key_Return);
        QTRY_COMPARE(h->item("homeScreen")->property("exitOpen").toBool(), false);
        QTRY_COMPARE(h->focusName(), QString("cardLive"));
    }

    // The matches card follows the panel's switch while the program runs; with no favourites
    // the favourites card says 0.
    void theCardsFollowThePanelAndTheLibrary() {
        auto h = std::make_unique<ScreenHarness>();
        h->seed({h->account("a1")}, "a1");
        h->panel.setAnswer("config", QJsonObject{{"matches", false}});
        h->start(true);
        QVERIFY(h->showApp());
        QTRY_COMPARE(h->focusName(), QString("cardLive"));
        QCOMPARE(h->text("cardFavoritesSubtitle"), QString("0 items"));
        QVERIFY(!h->item("cardMatches"));
        h->panel.setAnswer("config", QJsonObject{{"matches", true}});
        QVERIFY(ScreenHarness::wait(h->state()->panel()->loadPanelInfo().future()));
        QTRY_VERIFY(h->item("cardMatches"));
        h->panel.setAnswer("config", QJsonObject{{"matches", false}});
        QVERIFY(ScreenHarness::wait(h->state()->panel()->loadPanelInfo().future()));
        QTRY_VERIFY(!h->item("cardMatches"));
    }

    // A poster of "Last watched" opens its detail page, rebuilt from the saved item; a channel
    // card plays the strip's channels from its own.
    void lastWatchedOpensPagesAndPlaysChannels() {
        auto h = _home();
        QVERIFY(h);
        const FakeXtreamCatalogue& catalogue = h->server.catalogue();
        const auto saved = [](const QString& kind, const QJsonValue& entry, const char* idKey) {
            return SavedItem{kind, entry[idKey].toVariant().toString(), entry["name"].toString(),
                             QString(), QJsonObject{{"categoryId", entry["category_id"]}}};
        };
        PersonalLibrary* library = h->state()->session()->library();
        library->addRecent(saved("live", catalogue.liveStreams[1], "stream_id"));
        library->addRecent(saved("live", catalogue.liveStreams[0], "stream_id"));
        library->addRecent(saved("series", catalogue.series[0], "series_id"));
        const SavedItem movie = saved("movie", catalogue.vodStreams[0], "stream_id");
        library->addRecent(movie);
        QTRY_VERIFY(h->item("stripLastWatched"));
        const QString home = h->topName();

        const auto activate = [&](const QString& name) {
            QQuickItem* tile = h->item(name);
            return tile && QMetaObject::invokeMethod(tile, "activate");
        };
        QVERIFY(activate("poster_movie_" + movie.id));
        QTRY_COMPARE(h->topName(), QString("movieDetailScreen"));
        QTRY_COMPARE(h->top()->property("controller").value<QObject*>()->property("title"),
                     QVariant(movie.name));
        h->key(Qt::Key_Escape);
        QTRY_COMPARE(h->topName(), home);

        QVERIFY(
            activate("poster_series_" + catalogue.series[0]["series_id"].toVariant().toString()));
        QTRY_COMPARE(h->topName(), QString("seriesDetailScreen"));
        h->key(Qt::Key_Escape);
        QTRY_COMPARE(h->topName(), home);

        // The newest channel is first; the second card starts the list at its own position.
        QQuickItem* card = h->item("channelCard_1"); // its tile under the caption column
        QVERIFY(card && QMetaObject::invokeMethod(card->childItems().value(0), "activate"));
        QTRY_COMPARE(h->topName(), QString("playerScreen"));
        const QVariantList items = h->top()->property("items").toList();
        QCOMPARE(items.size(), 2);
        QCOMPARE(h->top()->property("index").toInt(), 1);
        QCOMPARE(items[1].toMap()["title"].toString(), catalogue.liveStreams[1]["name"].toString());
        QCOMPARE(items[1].toMap()["number"].toString(), QString("2"));
        QVERIFY(items[1].toMap()["url"].toString().contains("/live/"));
    }

    // A tile's menu (the Menu key, or a long press) takes it off "Last
    // watched"; a film loses its resume position with it, so it leaves "Continue watching" too.
    void lastWatchedTilesCanBeRemoved() {
        auto h = _home();
        QVERIFY(h);
        const FakeXtreamCatalogue& catalogue = h->server.catalogue();
        PersonalLibrary* library = h->state()->session()->library();
        const QJsonValue channel = catalogue.liveStreams[0];
        library->addRecent(SavedItem{"live", channel["stream_id"].toVariant().toString(),
                                     channel["name"].toString(), QString(), QJsonObject{}});
        const QJsonValue film = catalogue.vodStreams[0];
        const QString movieId = film["stream_id"].toVariant().toString();
        library->addRecent(
            SavedItem{"movie", movieId, film["name"].toString(), QString(), QJsonObject{}});
        library->saveProgress("movie:" + movieId, 600'000, 6'000'000);
        QVERIFY(library->continueWatching("movie").size() == 1);
        QTRY_VERIFY(h->item("poster_movie_" + movieId));

        h->item("poster_movie_" + movieId)->forceActiveFocus();
        h->key(Qt::Key_Menu);
        QTRY_COMPARE(h->focusName(), QStringLiteral("menuRemoveRecent"));
        h->key(Qt::Key_Return);
        QTRY_VERIFY(!h->item("poster_movie_" + movieId));
        QVERIFY(library->continueWatching("movie").isEmpty());
        QVERIFY(!library->progressOf("movie:" + movieId));
        QVERIFY(!h->anywhere("tileMenu"));

        QQuickItem* card = h->item("channelCard_0");
        QVERIFY(card);
        QVERIFY(QMetaObject::invokeMethod(card->childItems().value(0), "openMenu"));
        QTRY_COMPARE(h->focusName(), QStringLiteral("menuRemoveRecent"));
        h->key(Qt::Key_Escape); // back leaves it where it was
        QTRY_VERIFY(!h->anywhere("tileMenu"));
        QCOMPARE(library->recentOf("live").size(), 1);
        QVERIFY(QMetaObject::invokeMethod(card->childItems().value(0), "openMenu"));
        QTRY_COMPARE(h->focusName(), QStringLiteral("menuRemoveRecent"));
        h->key(Qt::Key_Return);
        QTRY_VERIFY(!h->item("stripLastWatched"));
        QVERIFY(library->recents().isEmpty());
    }

    // Names, the panel's notice and its greeting are shown as written: markup in them is text,
    // and the picture it names is never fetched.
    void markupInDataIsShownAsText() {
        auto h = std::make_unique<ScreenHarness>();
        const QString pixel = QString("<img src=\"%1/pixel.png\">").arg(h->server.address(0));
        FakeXtreamCatalogue catalogue = FakeXtreamCatalogue::demo(h->server.address(0), 60, 30, 20);
        for (QJsonArray* list : {&catalogue.vodStreams, &catalogue.series}) {
            for (QJsonValueRef entry : *list) {
                QJsonObject item = entry.toObject();
                item["name"] = pixel + item["name"].toString();
                entry = item;
            }
        }
        h->server.setCatalogue(catalogue);
        const QJsonObject message{{"title", pixel}, {"text", pixel}};
        h->panel.setAnswer("config", QJsonObject{{"notice", message}, {"home_greeting", message}});
        h->seed({h->account("a1")}, "a1");
        h->start(true);
        QVERIFY(h->showApp());
        QTRY_VERIFY(h->item("stripRecentlyAdded"));
        QTRY_COMPARE(h->text("noticeText"), pixel);
        QCOMPARE(h->text("noticeTitle"), pixel);
        QCOMPARE(h->text("greetingTitle"), pixel);
        QVERIFY(h->text("greetingText").startsWith(pixel));
        QVERIFY(shows(h->item("stripRecentlyAdded"), pixel));

        // The strip's posters are asked for as its texts are laid out; a picture named in a
        // text would be on its way by the time they arrive.
        const auto asked = [&](const QString& path) {
            int n = 0;
            for (const auto& request : h->server.requests())
                n += request.path.startsWith(path);
            return n;
        };
        QTRY_VERIFY(asked("/art/poster/") > 0);
        QTest::qWait(200);
        QCOMPARE(asked("/pixel.png"), 0);
    }

    // "Recently added" fills once both lists answered; with OMBRIX_SCREENSHOTS set, home is
    // saved there in Arabic (dark) and English (light).
    void recentlyAddedAppearsAndHomeIsPictured() {
        for (const auto& [language, appearance] :
             {std::pair{"ar", "dark"}, std::pair{"en", "light"}}) {
            auto h = _home(language, appearance);
            QVERIFY(h);
            QTRY_VERIFY(h->item("stripRecentlyAdded"));
            QVERIFY(!h->item("stripLastWatched")); // nothing watched yet
            const QString shots = qEnvironmentVariable("OMBRIX_SCREENSHOTS");
            if (shots.isEmpty())
                continue;
            QDir().mkpath(shots);
            QTest::qWait(300); // let the pictures that can load arrive
            QVERIFY(h->view.grabWindow().save(
                QString("%1/home-%2-%3.png").arg(shots, language, appearance)));
        }
    }
};

QTEST_MAIN(TestHomeScreen)
#include "tst_home_screen.moc"
