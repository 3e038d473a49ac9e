#include "screen_harness.h"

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
        QVERIFY(ScreenHarness::wait(h->state()->loadPanelInfo().future()));
        QTRY_VERIFY(h->item("cardMatches"));
        h->panel.setAnswer("config", QJsonObject{{"matches", false}});
        QVERIFY(ScreenHarness::wait(h->state()->loadPanelInfo().future()));
        QTRY_VERIFY(!h->item("cardMatches"));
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
