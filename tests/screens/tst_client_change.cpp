#include "screen_harness.h"

// An open section whose lists were on their way when the panel changed the current playlist:
// the program makes a new server client, the old client's answers are dropped, and the section
// must ask again instead of loading for ever.
class TestClientChange : public QObject {
    Q_OBJECT

    static QJsonObject playlist(const ScreenHarness& h, const QString& title) {
        return {{"id", "p1"},
                {"title", title},
                {"server", h.server.address()},
                {"username", "alice"},
                {"password", "secret"}};
    }

private slots:
    void anOpenSectionLoadsFromTheNewClient_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("listLoading"); // the controller's property
        QTest::newRow("live") << "tab_live"
                              << "liveScreen"
                              << "channelsLoading";
        QTest::newRow("movies") << "tab_movie"
                                << "vodScreen"
                                << "itemsLoading";
        QTest::newRow("series") << "tab_series"
                                << "seriesScreen"
                                << "itemsLoading";
    }
    void anOpenSectionLoadsFromTheNewClient() {
        QFETCH(QString, tab);
        QFETCH(QString, screen);
        QFETCH(QString, listLoading);
        ScreenHarness h;
        h.panel.setAnswer("device", QJsonObject{{"playlists", QJsonArray{playlist(h, "List")}}});
        Account stored = h.account("panel-p1");
        Account::Fields fields = stored.fields();
        fields.name = "List";
        fields.fromPanel = true;
        h.seed({Account(fields)}, "panel-p1");
        h.start(true);
        QVERIFY(h.showApp());
        QTRY_VERIFY(h.item(tab));
        QTRY_VERIFY(h.panelAsked("device") >= 1);
        QTest::qWait(50); // the start-up's synchronisation has settled

        // The lists leave the server late; the panel renames the playlist meanwhile.
        h.server.setDelay(0, 400);
        h.click(h.item(tab));
        QTRY_VERIFY(h.item(screen));
        QObject* controller = qvariant_cast<QObject*>(h.item(screen)->property("controller"));
        QVERIFY(controller);
        QVERIFY(controller->property("categoriesLoading").toBool());
        const auto oldClient = h.state()->session()->api();
        h.panel.setAnswer("device", QJsonObject{{"playlists", QJsonArray{playlist(h, "Renamed")}}});
        QVERIFY(ScreenHarness::wait(h.state()->panel()->applyAssigned().future()));
        QVERIFY(h.state()->session()->api() != oldClient);
        QCOMPARE(h.state()->session()->current()->name(), QString("Renamed"));

        QTRY_VERIFY_WITH_TIMEOUT(!controller->property("categoriesLoading").toBool() &&
                                     !controller->property(qPrintable(listLoading)).toBool(),
                                 5000);
        QCOMPARE(controller->property("categoriesError").toString(), QString());
        QVERIFY(h.item("category_" + controller->property("selectedId").toString()));
    }
};

QTEST_MAIN(TestClientChange)
#include "tst_client_change.moc"
