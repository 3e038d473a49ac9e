#include "screen_harness.h"

#include <QtTest>

// Start-up's first route, the playlists screen and the account menu, on the whole program.
class TestAccountScreens : public QObject {
    Q_OBJECT

private slots:
    void theFirstRouteFollowsTheStoredAccounts() {
        {
            ScreenHarness h; // nothing stored: the first-run login screen
            h.start(false);
            QVERIFY(h.showApp());
            QTRY_COMPARE(h.topName(), QString("loginScreen"));
            QCOMPARE(h.top()->property("adding").toBool(), false);
        }
        {
            ScreenHarness h; // accounts but none current: the playlists screen
            h.seed({h.account("a1"), h.account("a2", "bob", "hunter2")});
            h.start(false);
            QVERIFY(h.showApp());
            QTRY_COMPARE(h.topName(), QString("playlistsScreen"));
            QCOMPARE(h.depth(), 1);
        }
        {
            ScreenHarness h; // a working current account: home stays
            h.seed({h.account("a1")}, "a1");
            h.start(false);
            QVERIFY(h.showApp());
            QTRY_COMPARE(h.topName(), QString("startScreen"));
            QVERIFY(h.item("homeScreen"));
            QTRY_VERIFY(h.server.count("") >= 1); // the one check
            QTest::qWait(200);
            QCOMPARE(h.topName(), QString("startScreen"));
            QCOMPARE(h.depth(), 1);
        }
    }

    void aRejectedCurrentAccountPushesThePlaylistsScreen() {
        ScreenHarness h;
        h.seed({h.account("a1", "alice", "changed")}, "a1");
        h.start(false);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.topName(), QString("playlistsScreen"));
        QCOMPARE(h.depth(), 2); // home stays below
    }

    void thePlaylistsScreenSwitchesAccounts() {
        ScreenHarness h;
        h.seed({h.account("a1"), h.account("a2", "bob", "hunter2")}, "a1");
        h.start(false);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.topName(), QString("startScreen"));
        h.push("PlaylistsScreen");
        QTRY_COMPARE(h.topName(), QString("playlistsScreen"));
        QTRY_COMPARE(h.focusName(), QString("playlist0")); // the current account
        h.key(Qt::Key_Down);
        QCOMPARE(h.focusName(), QString("playlist1"));
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.topName(), QString("homeScreen"));
        QCOMPARE(h.depth(), 1);
        QCOMPARE(h.state()->currentId(), QString("a2"));
        QCOMPARE(h.text("homeUsername"), QString("bob"));
    }

    void deletingTheLastAccountLeadsToTheFirstRunLogin() {
        ScreenHarness h;
        h.seed({h.account("a1"), h.account("a2", "bob", "hunter2")});
        h.start(false);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.topName(), QString("playlistsScreen"));
        QVERIFY(h.item("playlist1"));

        // None is current: deleting one of two leaves the other to pick on this screen.
        QMetaObject::invokeMethod(h.item("playlist0Delete"), "activate");
        QTRY_COMPARE(h.state()->accountCount(), 1);
        QTRY_VERIFY(!h.item("playlist1"));
        QTest::qWait(100);
        QCOMPARE(h.topName(), QString("playlistsScreen"));
        QCOMPARE(h.state()->accounts().first().id(), QString("a2"));

        QMetaObject::invokeMethod(h.item("playlist0Delete"), "activate");
        QTRY_COMPARE(h.topName(), QString("loginScreen"));
        QCOMPARE(h.depth(), 1);
        QCOMPARE(h.top()->property("adding").toBool(), false);
        QCOMPARE(h.state()->accountCount(), 0);
    }

    void deletingTheCurrentOfTwoMarksTheOther() {
        ScreenHarness h;
        h.seed({h.account("a1"), h.account("a2", "bob", "hunter2")}, "a1");
        h.start(false);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.topName(), QString("startScreen"));
        h.push("PlaylistsScreen");
        QTRY_COMPARE(h.focusName(), QString("playlist0"));
        h.key(Qt::Key_Right); // to the delete button of the focused row
        QCOMPARE(h.focusName(), QString("playlist0Delete"));
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.state()->currentId(), QString("a2"));
        QTRY_VERIFY(h.item("playlist0")->property("selected").toBool());
        QCOMPARE(h.topName(), QString("playlistsScreen"));
    }

    void theAccountMenuSwitchesAndOpensTheScreens() {
        ScreenHarness h;
        h.seed({h.account("a1"), h.account("a2", "bob", "hunter2")}, "a1");
        h.start(false);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.topName(), QString("startScreen"));
        QTRY_COMPARE(h.focusName(), QString("accountButton"));

        // Activating the current account only closes the menu.
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.focusName(), QString("menuAccount0"));
        QCOMPARE(h.text("menuUsername"), QString("alice"));
        h.key(Qt::Key_Return);
        QTRY_VERIFY(!h.anywhere("accountMenu") || !h.anywhere("menuAccount0"));
        QCOMPARE(h.state()->currentId(), QString("a1"));

        // Escape closes it too; "Manage playlists" pushes the playlists screen.
        QTRY_COMPARE(h.focusName(), QString("accountButton"));
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.focusName(), QString("menuAccount0"));
        h.key(Qt::Key_Escape);
        QTRY_COMPARE(h.focusName(), QString("accountButton"));
        QCOMPARE(h.topName(), QString("startScreen"));

        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.focusName(), QString("menuAccount0"));
        h.key(Qt::Key_Down);
        QCOMPARE(h.focusName(), QString("menuAccount1"));
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.topName(), QString("homeScreen"));
        QCOMPARE(h.depth(), 1);
        QCOMPARE(h.state()->currentId(), QString("a2"));

        QTRY_COMPARE(h.focusName(), QString("accountButton"));
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.focusName(), QString("menuAccount1"));
        for (int i = 0; i < 3 && h.focusName() != "menuManage"; ++i)
            h.key(Qt::Key_Down);
        QCOMPARE(h.focusName(), QString("menuManage"));
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.topName(), QString("playlistsScreen"));
        QCOMPARE(h.depth(), 2);
        QTRY_COMPARE(h.focusName(), QString("playlist1")); // the current account
        h.key(Qt::Key_Escape);
        QTRY_COMPARE(h.topName(), QString("homeScreen"));

        // "Reload" closes the menu and says so once the data is refreshed.
        QTRY_COMPARE(h.focusName(), QString("accountButton"));
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.focusName(), QString("menuAccount1"));
        for (int i = 0; i < 6 && h.focusName() != "menuReload"; ++i)
            h.key(Qt::Key_Down);
        QCOMPARE(h.focusName(), QString("menuReload"));
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.text("snackText"), QString("Data refreshed"));
        QTRY_COMPARE(h.focusName(), QString("accountButton"));
    }

    void theAccountScreenShowsTheSubscription() {
        ScreenHarness h;
        h.server.addAccount("carol", "pw",
                            QJsonObject{{"status", "Expired"},
                                        {"max_connections", "2"},
                                        {"active_cons", "1"},
                                        {"exp_date", QJsonValue::Null}});
        h.seed({h.account("c1", "carol", "pw")}, "c1");
        h.start(false);
        QVERIFY(h.showApp());
        // An expired account does not work: the start check sends the viewer to the playlists.
        QTRY_COMPARE(h.topName(), QString("playlistsScreen"));
        h.push("AccountScreen");
        QTRY_COMPARE(h.topName(), QString("accountScreen"));
        QTRY_COMPARE(h.focusName(), QString("managePlaylists"));
        QTRY_COMPARE(h.text("statusText"), QString("Expired")); // as the server sent it
        QCOMPARE(h.item("statMaxConnections")->findChild<QObject*>("value")->property("text"),
                 QVariant("2"));
        QCOMPARE(h.item("statExpires")->findChild<QObject*>("value")->property("text"),
                 QVariant("Unlimited"));
        QVERIFY(!h.item("statDaysLeft"));
        QVERIFY(h.text("deviceLine").startsWith("MAC: "));
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.topName(), QString("playlistsScreen"));
    }
};

QTEST_MAIN(TestAccountScreens)
#include "tst_account_screens.moc"
