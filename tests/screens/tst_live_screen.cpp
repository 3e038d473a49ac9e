#include "controllers/browse/browse_controller.h"
#include "controllers/browse/browse_item_model.h"
#include "controllers/browse/category_list_model.h"
#include "models/play_item.h"
#include "screen_harness.h"
#include "services/accounts/personal_library.h"

#include <QAbstractItemModelTester>

// The live section of the real program on the fake server's sample catalogue: News (Al Jazeera,
// BBC News) and Sports (beIN Sports 1). What is selected first, the search over every visible
// category, hidden categories against favourites, the hearts, and Enter opening the player on
// the shown list.
class TestLiveScreen : public QObject {
    Q_OBJECT

    struct Live {
        std::unique_ptr<ScreenHarness> h = std::make_unique<ScreenHarness>();
        BrowseController* controller = nullptr;
        std::unique_ptr<QAbstractItemModelTester> categoriesTester;
        std::unique_ptr<QAbstractItemModelTester> channelsTester;

        PersonalLibrary* library() const { return h->state()->session()->library(); }
    };

    static LiveStream channel(const QString& id, const QString& name, const QString& categoryId,
                              qint64 num) {
        return LiveStream{.id = id, .name = name, .icon = {}, .categoryId = categoryId, .num = num};
    }
    static QList<Category> sampleCategories() { return {{"1", "News"}, {"2", "Sports"}}; }

    // Signs in, lets `prepare` set up the library, and opens the live section with the mouse.
    static std::unique_ptr<Live>
    open(const std::function<void(PersonalLibrary*)>& prepare = {}, const QString& language = "en",
         FakeXtreamCatalogue catalogue = FakeXtreamCatalogue::sample()) {
        auto live = std::make_unique<Live>();
        ScreenHarness& h = *live->h;
        h.server.setCatalogue(catalogue);
        h.seed({h.account("a1")}, "a1");
        h.start(false, language);
        if (QTest::currentTestFailed() || !h.state()->session()->api())
            return nullptr;
        if (prepare)
            prepare(live->library());
        if (!h.showApp() || !QTest::qWaitFor([&] { return h.item("tab_live"); }))
            return nullptr;
        h.click(h.item("tab_live"));
        if (!QTest::qWaitFor([&] { return h.item("liveScreen"); }))
            return nullptr;
        live->controller =
            qvariant_cast<BrowseController*>(h.item("liveScreen")->property("controller"));
        if (!live->controller)
            return nullptr;
        live->categoriesTester = std::make_unique<QAbstractItemModelTester>(
            live->controller->categories(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        live->channelsTester = std::make_unique<QAbstractItemModelTester>(
            live->controller->items(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The section is ready once the focus is on the selected category.
        if (!QTest::qWaitFor([&] {
                return !live->controller->selectedId().isEmpty() &&
                       h.focusName() == "category_" + live->controller->selectedId();
            }))
            return nullptr;
        return live;
    }

    static QStringList names(const Live& live) {
        QStringList out;
        const BrowseItemModel* model = live.controller->items();
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->index(row, 0).data(CatalogueModel::TitleRole).toString();
        return out;
    }
    static QStringList categoryIds(const Live& live) {
        QStringList out;
        for (const CategoryItem& item : live.controller->categories()->items())
            out << item.id + (item.count ? "=" + QString::number(*item.count) : QString());
        return out;
    }
    // Clicks a named control once it is shown.
    static void press(Live& live, const QString& name) {
        QTRY_VERIFY2(live.h->item(name), qPrintable(name));
        live.h->click(live.h->item(name));
    }
    // Types into the search field as a viewer would: into it, clear it, type.
    static void search(Live& live, const QString& text) {
        ScreenHarness& h = *live.h;
        QQuickItem* field = h.item("searchField");
        QVERIFY(field);
        // As the remote's OK on it does.
        qvariant_cast<QQuickItem*>(field->property("input"))->forceActiveFocus();
        QTRY_COMPARE(h.focusName(), QString("searchField"));
        h.key(Qt::Key_A, Qt::ControlModifier);
        h.key(Qt::Key_Backspace);
        h.type(text);
    }

private slots:
    // A category the server sends without a name (or with spaces only) is listed as "Other".
    void anUnnamedCategoryIsOther_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label");
        QTest::newRow("en") << "en"
                            << "Other";
        QTest::newRow("ar") << "ar" << QString::fromUtf8("أخرى");
    }
    void anUnnamedCategoryIsOther() {
        QFETCH(QString, language);
        QFETCH(QString, label);
        FakeXtreamCatalogue catalogue = FakeXtreamCatalogue::sample();
        catalogue.liveCategories.append(QJsonObject{{"category_id", "8"}, {"category_name", ""}});
        catalogue.liveCategories.append(QJsonObject{{"category_id", "9"}, {"category_name", "  "}});
        auto live = open({}, language, catalogue);
        QVERIFY(live);
        QStringList labels;
        for (const CategoryItem& item : live->controller->categories()->items())
            if (item.id == "8" || item.id == "9")
                labels << item.label;
        QCOMPARE(labels, (QStringList{label, label}));
    }

    // The first visible category in the viewer's order, or "all" when none is visible.
    void theFirstSelectionFollowsWhatIsVisible_data() {
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QString>("movedFirst");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("server order") << QStringList{} << QString() << "1"
                                      << QStringList{"recent=0", "fav=0", "all=3", "1=2", "2=1"};
        QTest::newRow("viewer's order")
            << QStringList{} << "2"
            << "2" << QStringList{"recent=0", "fav=0", "all=3", "2=1", "1=2"};
        QTest::newRow("first hidden") << QStringList{"1"} << QString() << "2"
                                      << QStringList{"recent=0", "fav=0", "all=1", "2=1"};
        QTest::newRow("none visible") << QStringList{"1", "2"} << QString() << "all"
                                      << QStringList{"recent=0", "fav=0", "all=0"};
    }
    void theFirstSelectionFollowsWhatIsVisible() {
        QFETCH(QStringList, hidden);
        QFETCH(QString, movedFirst);
        QFETCH(QString, selected);
        QFETCH(QStringList, rows);
        auto live = open([&](PersonalLibrary* library) {
            library->setHidden("live", sampleCategories(), {hidden.cbegin(), hidden.cend()});
            if (!movedFirst.isEmpty())
                library->moveCategory("live", sampleCategories(), movedFirst, 0);
        });
        QVERIFY(live);
        QCOMPARE(live->controller->selectedId(), selected);
        QTRY_COMPARE(categoryIds(*live), rows);
        QTRY_VERIFY(!live->controller->itemsLoading());
        if (selected == "all") {
            QCOMPARE(names(*live), QStringList());
            QTRY_VERIFY(live->h->item("asyncEmpty"));
        }
        // The focus lands on the selected row.
        QTRY_COMPARE(live->h->focusName(), "category_" + selected);
    }

    // A search trims its text, ignores case and covers every visible category whatever is
    // selected; clearing it shows the selection again.
    void searchCoversEveryVisibleCategory() {
        auto live = open([](PersonalLibrary* library) {
            library->addRecent(SavedItem::live(channel("101", "Al Jazeera", "1", 1)));
        });
        QVERIFY(live);
        press(*live, "category_recent");
        QTRY_COMPARE(live->controller->selectedId(), QString("recent"));
        QCOMPARE(names(*live), QStringList{"Al Jazeera"});

        search(*live, "  SPORTS ");
        QTRY_COMPARE(names(*live), QStringList{"beIN Sports 1"});
        QCOMPARE(live->controller->query(), QString("SPORTS"));
        // The preview follows the new list at the same row.
        QTRY_COMPARE(live->h->text("previewName"), QString("beIN Sports 1"));
        search(*live, " e");
        QTRY_COMPARE(names(*live), (QStringList{"Al Jazeera", "BBC News", "beIN Sports 1"}));
        search(*live, "no such channel");
        QTRY_VERIFY(live->h->item("asyncEmpty"));

        search(*live, "   ");
        QTRY_COMPARE(names(*live), QStringList{"Al Jazeera"});
        QCOMPARE(live->controller->selectedId(), QString("recent"));
    }

    // A hidden category's channel stays out of "all" and the search but is still a favourite
    // and a recent; removing the last favourite leaves "Nothing here".
    void aHiddenChannelIsOnlyInTheViewersLists() {
        const LiveStream sports = channel("103", "beIN Sports 1", "2", 3);
        auto live = open([&](PersonalLibrary* library) {
            library->setHidden("live", sampleCategories(), {"2"});
            library->toggleFavorite(SavedItem::live(sports));
            library->addRecent(SavedItem::live(sports));
        });
        QVERIFY(live);
        live->controller->selectCategory("all");
        QTRY_COMPARE(names(*live), (QStringList{"Al Jazeera", "BBC News"}));
        search(*live, "sports");
        QTRY_VERIFY(live->h->item("asyncEmpty"));
        search(*live, "");
        QTRY_COMPARE(names(*live), (QStringList{"Al Jazeera", "BBC News"}));

        press(*live, "category_recent");
        QTRY_COMPARE(names(*live), QStringList{"beIN Sports 1"});
        press(*live, "category_fav");
        QTRY_COMPARE(names(*live), QStringList{"beIN Sports 1"});
        QCOMPARE(
            live->controller->items()->index(0, 0).data(BrowseItemModel::FavoriteRole).toBool(),
            true);
        press(*live, "heart_0");
        QTRY_VERIFY(live->h->item("asyncEmpty"));
        QCOMPARE(live->library()->favoritesOf("live").size(), 0);
        QCOMPARE(categoryIds(*live).mid(0, 2), (QStringList{"recent=1", "fav=0"}));
    }

    // The heart follows the library in both directions.
    void theHeartTogglesTheFavourite() {
        auto live = open();
        QVERIFY(live);
        press(*live, "heart_1");
        QTRY_COMPARE(live->library()->favoritesOf("live").size(), 1);
        const SavedItem saved = live->library()->favoritesOf("live").first();
        QCOMPARE(saved.id, QString("102"));
        QCOMPARE(saved.toLive().num, 2);
        QVERIFY(
            live->controller->items()->index(1, 0).data(BrowseItemModel::FavoriteRole).toBool());
        QTRY_COMPARE(categoryIds(*live).at(1), QString("fav=1"));
        press(*live, "heart_1");
        QTRY_COMPARE(live->library()->favoritesOf("live").size(), 0);
        QVERIFY(
            !live->controller->items()->index(1, 0).data(BrowseItemModel::FavoriteRole).toBool());
    }

    // Enter on a channel opens the player on the whole shown list at that channel, with its
    // address, its position and its saved form; back returns to the list.
    void enterPlaysTheShownList_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void enterPlaysTheShownList() {
        QFETCH(QString, language);
        auto live = open({}, language);
        QVERIFY(live);
        ScreenHarness& h = *live->h;
        QTRY_COMPARE(h.focusName(), QString("category_1"));
        QTRY_VERIFY(h.item("channel_1"));
        // Toward the channels: the end side, mirrored in Arabic. The section was opened with the
        // mouse, so the first key only shows where the focus is.
        h.key(language == "ar" ? Qt::Key_Left : Qt::Key_Right);
        h.key(language == "ar" ? Qt::Key_Left : Qt::Key_Right);
        QTRY_VERIFY2(h.focusName().startsWith("channel_"), qPrintable(h.focusName()));
        if (h.focusName() != "channel_0")
            h.key(Qt::Key_Up);
        QTRY_COMPARE(h.focusName(), QString("channel_0"));
        h.key(Qt::Key_Down);
        QTRY_COMPARE(h.focusName(), QString("channel_1"));
        QTRY_COMPARE(h.text("previewName"), QString("BBC News"));

        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.topName(), QString("playerScreen"));
        QQuickItem* player = h.top();
        QCOMPARE(player->property("index").toInt(), 1);
        QCOMPARE(player->property("live").toBool(), true);
        const QVariantList items = player->property("items").toList();
        QCOMPARE(items.size(), 2);
        const PlayItem bbc = PlayItem::fromVariant(items.at(1).toMap());
        QCOMPARE(bbc.title, QString("BBC News"));
        QCOMPARE(bbc.url, h.server.address() + "/live/alice/secret/102.ts");
        QCOMPARE(bbc.number, QString("2"));
        QVERIFY(bbc.progressKey.isEmpty());
        QVERIFY(bbc.saved);
        QCOMPARE(bbc.saved->kind, QString("live"));
        QCOMPARE(bbc.saved->toLive().categoryId, QString("1"));
        QCOMPARE(PlayItem::fromVariant(items.at(0).toMap()).url,
                 h.server.address() + "/live/alice/secret/101.ts");

        h.key(Qt::Key_Escape);
        QTRY_COMPARE(h.topName(), QString("startScreen"));
        QTRY_COMPARE(h.focusName(), QString("channel_1"));
    }

    // A playlist account browses through the same section: its groups as the categories, its
    // entries' own addresses played, the favourites keyed by the entries' ids.
    void aPlaylistBrowsesAndPlaysItsEntries() {
        ScreenHarness h;
        QFile file(h.dir.filePath("list.m3u"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            "#EXTM3U\n"
            "#EXTINF:-1 tvg-id=\"n1\" group-title=\"News\",News One\nhttp://s.example/n1.ts\n"
            "#EXTINF:-1 group-title=\"News\",News Two\nhttp://s.example/n2.m3u8\n"
            "#EXTINF:-1 group-title=\"Sport\",Sport One\nhttp://s.example/s1.ts\n");
        file.close();
        h.seed(
            {Account({.id = "m", .name = "M", .kind = Account::kM3u, .playlist = file.fileName()})},
            "m");
        h.start(false);
        QVERIFY(h.state()->session()->playlist());
        QVERIFY(h.showApp());
        QTRY_VERIFY(h.item("tab_live"));
        h.click(h.item("tab_live"));
        QTRY_VERIFY(h.item("liveScreen"));
        auto* controller =
            qvariant_cast<BrowseController*>(h.item("liveScreen")->property("controller"));
        QVERIFY(controller);
        QAbstractItemModelTester categories(controller->categories(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester items(controller->items(),
                                       QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_COMPARE(controller->selectedId(), QString("g:News"));
        const auto shown = [&] {
            QStringList out;
            for (int row = 0; row < controller->items()->rowCount(); ++row)
                out << controller->items()
                           ->index(row, 0)
                           .data(CatalogueModel::TitleRole)
                           .toString();
            return out;
        };
        QTRY_COMPARE(shown(), (QStringList{"News One", "News Two"}));
        QStringList ids;
        for (const CategoryItem& item : controller->categories()->items())
            ids << item.id;
        QVERIFY2(ids.contains("g:Sport") && ids.contains("all"), qPrintable(ids.join(',')));

        const QVariantList list = controller->playItems(1);
        QCOMPARE(list.size(), 2);
        QCOMPARE(PlayItem::fromVariant(list.at(0).toMap()).url, QString("http://s.example/n1.ts"));
        QCOMPARE(PlayItem::fromVariant(list.at(1).toMap()).url,
                 QString("http://s.example/n2.m3u8"));

        controller->toggleFavorite(0);
        const QList<SavedItem> favourites = h.state()->session()->library()->favoritesOf("live");
        QCOMPARE(favourites.size(), 1);
        QCOMPARE(favourites.at(0).id, QString("tvg:n1"));
    }

    // The preview card plays the list from its channel, the first one before any row had the
    // focus.
    void thePreviewCardPlaysFromTheFirstChannel() {
        auto live = open();
        QVERIFY(live);
        QCOMPARE(live->h->text("previewName"), QString("Al Jazeera"));
        press(*live, "previewCard");
        QTRY_COMPARE(live->h->topName(), QString("playerScreen"));
        QCOMPARE(live->h->top()->property("index").toInt(), 0);
    }

    // Playing from "Recently watched" puts the watched channel first when the player closes.
    void theWatchedChannelLeadsTheRecentsAfterPlaying() {
        auto live = open([&](PersonalLibrary* library) {
            library->addRecent(SavedItem::live(channel("101", "Al Jazeera", "1", 1)));
            library->addRecent(SavedItem::live(channel("102", "BBC News", "1", 2)));
        });
        QVERIFY(live);
        ScreenHarness& h = *live->h;
        press(*live, "category_recent");
        QTRY_COMPARE(names(*live), (QStringList{"BBC News", "Al Jazeera"}));
        press(*live, "channel_1");
        QTRY_COMPARE(h.topName(), QString("playerScreen"));
        h.key(Qt::Key_Escape);
        QTRY_COMPARE(h.topName(), QString("startScreen"));
        QTRY_COMPARE(names(*live), (QStringList{"Al Jazeera", "BBC News"}));
        QCOMPARE(live->controller->selectedId(), QString("recent"));
    }

    // The guide beside the preview follows the shown channel: the sample server lists Al
    // Jazeera's programmes (one ended) and nothing for BBC News.
    void theGuideFollowsThePreviewChannel() {
        auto live = open();
        QVERIFY(live);
        ScreenHarness& h = *live->h;
        QTRY_VERIFY(h.item("epgNowTitle"));
        QCOMPARE(h.text("epgNowTitle"), QString("Now"));
        press(*live, "channel_1");
        QTRY_COMPARE(h.topName(), QString("playerScreen"));
        h.key(Qt::Key_Escape);
        QTRY_COMPARE(h.focusName(), QString("channel_1"));
        QTRY_VERIFY(h.item("epgNone"));
        QVERIFY(!h.item("epgNowRow"));
    }
};

QTEST_MAIN(TestLiveScreen)
#include "tst_live_screen.moc"
