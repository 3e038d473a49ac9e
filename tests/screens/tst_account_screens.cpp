/*
 * Runs the whole program against a fake server and checks which account screen is on top, where
 * the focus sits and what the session and the stores hold. A harness is seeded with accounts
 * before start(), which reads them, then showApp() puts up the window and key presses or clicks
 * drive it. Route changes, server answers and keyring jobs finish in the event loop, so they are
 * awaited with QTRY_ macros, while the effect of a key on the focus can mostly be compared at
 * once. Accounts and focus are state inside one harness, so a test builds its own and leaves
 * nothing to the next. The layout test goes through a shared opener and compares the same items'
 * positions in two languages.
 */
#include "screen_harness.h"
#include "services/accounts/credential_store.h"
#include "services/accounts/personal_library.h"

#include <QDateTime>
#include <QDir>
#include <QtTest>

namespace {

// Where an item starts, measured from the window's start edge: the left in English, the right
// in Arabic. A text counts from where its glyphs are painted.
double startOffset(QQuickItem* item, bool rightToLeft) {
    // Both ends are in the item's own coordinates. For a text 200 wide with 80 painted, right
    // alignment gives 120 to 200, centred gives 60 to 140, and otherwise 0 to 80.
    double from = 0, to = item->width();
    if (item->inherits("QQuickText")) {
        const double painted = item->property("contentWidth").toDouble();
        // The effective alignment is the one after layout mirroring; horizontalAlignment itself
        // stays unchanged when a layout is mirrored and would give the wrong side in Arabic.
        const int align = item->property("effectiveHorizontalAlignment").toInt();
        if (align == Qt::AlignRight)
            from = to - painted;
        else if (align == Qt::AlignHCenter)
            from = (to - painted) / 2;
        to = from + painted;
    }
    // Both ends are mapped to the scene because items sit in different parents, so their own x
    // values cannot be compared.
    const double left = item->mapToScene({from, 0}).x(), right = item->mapToScene({to, 0}).x();
    // In a window 1280 wide, an item whose right edge is at 1240 in Arabic gives 40, the same as
    // one whose left edge is at 40 in English.
    return rightToLeft ? item->window()->width() - right : left;
}

// In scene coordinates, so that a row and the container around it can be compared directly.
double centreX(QQuickItem* item) {
    return item->mapToScene({item->width() / 2, 0}).x();
}

} // namespace

// Start-up's first route, the playlists screen and the account menu, on the whole program.
class TestAccountScreens : public QObject {
    Q_OBJECT

    // One of the account screens shown on the whole program, with a current account whose
    // subscription fills every statistic tile.
    std::unique_ptr<ScreenHarness> _open(const QString& screen, QSize size, const QString& language,
                                         const QString& appearance = "light") {
        // Held by pointer so that the running program can be handed to the caller. Every wait
        // below that runs out returns null instead of failing the test, so the caller has to check
        // the result.
        auto h = std::make_unique<ScreenHarness>();
        // Three days ahead, in seconds since the epoch. Without an end date there is no
        // "statDaysLeft" tile, which the wait at the end of this method and the layout items both
        // need.
        const QString soon = QString::number(QDateTime::currentSecsSinceEpoch() + 3 * 86400);
        h->server.addAccount("carol.subscriber", "pw",
                             QJsonObject{{"status", "Active"},
                                         {"exp_date", soon},
                                         {"max_connections", "2"},
                                         {"active_cons", "1"},
                                         {"is_trial", "1"}});
        h->seed({h->account("c1", "carol.subscriber", "pw"), h->account("b1", "bob", "hunter2")},
                "c1");
        h->view.resize(size);
        h->start(false, language);
        // Set before the window is shown, so the screens come up in this appearance from the
        // start.
        h->startup->settings()->setAppearance(appearance);
        if (!h->showApp())
            return nullptr;
        // Home has to be in place before anything is pushed over it or its menu is opened.
        if (!QTest::qWaitFor([&] { return h->topName() == "startScreen"; }))
            return nullptr;
        QQuickItem* navigator = h->item("navigator");
        if (screen == "menu") {
            // Home takes the focus by itself when it is ready. Moving it to the account button
            // earlier could have it taken back, and Return would then go to the wrong item.
            if (!QTest::qWaitFor([&] { return h->focusName() == "cardLive"; }))
                return nullptr;
            h->item("accountButton")->forceActiveFocus();
            h->key(Qt::Key_Return);
            QQuickItem* button = h->item("accountButton");
            // A missing button or a property that holds no object leaves popup null, which ends in
            // the null return below. Waiting for "opened" keeps a caller from measuring a menu
            // that is still on its way.
            QObject* popup = button ? qvariant_cast<QObject*>(button->property("menu")) : nullptr;
            if (!popup || !QTest::qWaitFor([&] { return popup->property("opened").toBool(); }))
                return nullptr;
        } else {
            h->push(screen);
            // Screens are pushed by type name but carry an object name with a small first letter,
            // "AccountScreen" against "accountScreen", hence the comparison without case. The
            // navigator must be idle too, or positions would be measured in the middle of a
            // transition.
            if (!QTest::qWaitFor([&] {
                    return !navigator->property("busy").toBool() && h->top() &&
                           h->top()->objectName().compare(screen, Qt::CaseInsensitive) == 0;
                }))
                return nullptr;
            // The account screen's figures arrive from the server.
            if (screen == "AccountScreen" &&
                !QTest::qWaitFor([&] { return h->item("statDaysLeft") != nullptr; }))
                return nullptr;
        }
        return h;
    }

private slots:
    // Three stored states, each in a block of its own so that one program is gone before the next
    // starts.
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
            // The playlists screen is the bottom of the stack here. With a rejected current
            // account it lies over home instead, and the depth is 2.
            QCOMPARE(h.depth(), 1);
        }
        {
            ScreenHarness h; // a working current account: home stays
            h.seed({h.account("a1")}, "a1");
            h.start(false);
            QVERIFY(h.showApp());
            // At start the top of the stack is named "startScreen" and home is an item inside it.
            // After a switch of account home is itself the top, and topName() gives "homeScreen".
            QTRY_COMPARE(h.topName(), QString("startScreen"));
            QVERIFY(h.item("homeScreen"));
            QTRY_VERIFY(h.server.count("") >= 1); // the one check
            // Nothing can be awaited to prove that no screen is pushed. The check has reached the
            // server by now, so a short fixed wait gives a wrong push time to show itself.
            QTest::qWait(200);
            QCOMPARE(h.topName(), QString("startScreen"));
            QCOMPARE(h.depth(), 1);
        }
    }

    void aRejectedCurrentAccountPushesThePlaylistsScreen() {
        ScreenHarness h;
        // The server knows alice by another password, so the check at start is refused.
        h.seed({h.account("a1", "alice", "changed")}, "a1");
        h.start(false);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.topName(), QString("playlistsScreen"));
        QCOMPARE(h.depth(), 2); // home stays below
    }

    // A keyring that does not answer at start is said on the playlists screen, which comes up
    // over home with the focus on "Retry"; once the keyring answers, Retry brings the password
    // in and the notice goes.
    void anUnreadableKeyringIsSaidWithARetry_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("notice");
        QTest::newRow("en") << "en"
                            << "Passwords could not be read from the keyring";
        QTest::newRow("ar") << "ar"
                            << QString::fromUtf8("تعذّرت قراءة كلمات المرور من سلسلة المفاتيح");
    }
    void anUnreadableKeyringIsSaidWithARetry() {
        QFETCH(QString, language);
        QFETCH(QString, notice);
        ScreenHarness h;
        {
            // Written and closed before the program starts, through the same service and file. The
            // account is seeded with an empty password, so the "secret" found at the end can only
            // have come from here.
            CredentialStore keyring(h.credentialService, h.dir.filePath("credentials.json"));
            const QFuture<CredentialResult> written = keyring.write("a1", "secret");
            // result() blocks until the job is done, so it is read only after wait() has let the
            // event loop finish it.
            QVERIFY(ScreenHarness::wait(written));
            QVERIFY(written.result().ok());
        }
        h.seed({h.account("a1", "alice", "")}, "a1"); // the password only in the keyring
        // With no time at all a keyring job counts as unanswered. It has to be set before start(),
        // since the passwords are already marked unread when start() returns.
        h.credentialJobLimit = std::chrono::milliseconds(0);
        h.start(false, language);
        QVERIFY(h.state()->session()->passwordsUnread());
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.topName(), QString("playlistsScreen"));
        QCOMPARE(h.depth(), 2);
        QCOMPARE(h.text("keyringText"), notice);
        QTRY_COMPARE(h.focusName(), QString("keyringRetry"));

        // Changed on the store the running program uses, so that the read started by Retry has
        // time to finish.
        h.startup->credentials()->setJobLimit(std::chrono::seconds(10));
        h.key(Qt::Key_Return);
        QTRY_VERIFY(!h.item("keyringNotice"));
        QVERIFY(!h.state()->session()->passwordsUnread());
        QCOMPARE(h.state()->session()->current()->password(), QString("secret"));
        // The focused button disappears with the notice, so the focus must move on to a row, or
        // the arrows would have nowhere to start from.
        QTRY_COMPARE(h.focusName(), QString("playlist0"));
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
        // The switch replaces the whole stack, the old home and the playlists screen over it, so
        // Back cannot lead to screens of the former account.
        QCOMPARE(h.depth(), 1);
        QCOMPARE(h.state()->session()->currentId(), QString("a2"));
        QTRY_COMPARE(h.focusName(), QString("cardLive"));
    }

    void deletingTheLastAccountLeadsToTheFirstRunLogin() {
        ScreenHarness h;
        // No current id is given, so the program opens on the playlists screen and no deletion
        // here removes a current account.
        h.seed({h.account("a1"), h.account("a2", "bob", "hunter2")});
        h.start(false);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.topName(), QString("playlistsScreen"));
        QVERIFY(h.item("playlist1"));

        // None is current: deleting one of two leaves the other to pick on this screen.
        QMetaObject::invokeMethod(h.item("playlist0Delete"), "activate");
        QTRY_COMPARE(h.state()->session()->accountCount(), 1);
        QTRY_VERIFY(!h.item("playlist1"));
        // Time for a wrong change of screen to happen before the check that none did.
        QTest::qWait(100);
        QCOMPARE(h.topName(), QString("playlistsScreen"));
        QCOMPARE(h.state()->session()->accounts().first().id(), QString("a2"));

        // Rows are named by position, not by account: a2 was "playlist1" and is "playlist0" now,
        // so the same name deletes the other account.
        QMetaObject::invokeMethod(h.item("playlist0Delete"), "activate");
        QTRY_COMPARE(h.topName(), QString("loginScreen"));
        QCOMPARE(h.depth(), 1);
        // The same state as on a start with nothing stored, not the login form opened to add a
        // further account.
        QCOMPARE(h.top()->property("adding").toBool(), false);
        QCOMPARE(h.state()->session()->accountCount(), 0);
    }

    // Unlike a deletion with no current account, this one must choose a successor: a2 becomes
    // current, moves up to row 0 and is marked there, and the screen stays.
    void deletingTheCurrentOfTwoMarksTheOther() {
        ScreenHarness h;
        h.seed({h.account("a1"), h.account("a2", "bob", "hunter2")}, "a1");
        h.start(false);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.topName(), QString("startScreen"));
        h.push("PlaylistsScreen");
        QTRY_COMPARE(h.focusName(), QString("playlist0"));
        h.key(Qt::Key_Right); // to the edit button of the focused row, then to delete
        QCOMPARE(h.focusName(), QString("playlist0Edit"));
        h.key(Qt::Key_Right);
        QCOMPARE(h.focusName(), QString("playlist0Delete"));
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.state()->session()->currentId(), QString("a2"));
        QTRY_VERIFY(h.item("playlist0")->property("selected").toBool());
        QCOMPARE(h.topName(), QString("playlistsScreen"));
    }

    // A playlist is edited in place from the playlists screen: it keeps its id, its place, its
    // favourites and positions; an empty password keeps the stored one; a new password goes to
    // the keyring, never to the settings file; details the server refuses change nothing.
    void aPlaylistIsEditedInPlace_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password"); // typed; empty keeps the stored one
        QTest::addColumn<QString>("error");    // shown; empty when saved
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("renamed, password kept") << "en"
                                                << "alice"
                                                << ""
                                                << "" << false;
        // The only row in Arabic and with the mouse. Its new details are those of a2, so the two
        // playlists end up with the same user and must still remain two.
        QTest::newRow("another user and password") << "ar"
                                                   << "bob"
                                                   << "hunter2"
                                                   << "" << true;
        QTest::newRow("refused by the server") << "en"
                                               << "alice"
                                               << "nope"
                                               << "Wrong username or password" << false;
    }
    void aPlaylistIsEditedInPlace() {
        QFETCH(QString, language);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, error);
        QFETCH(bool, byMouse);
        ScreenHarness h;
        h.seed({h.account("a1"), h.account("a2", "bob", "hunter2")}, "a1");
        h.start(false, language);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.topName(), QString("startScreen"));
        // The same pointer is asked again after the save, so the test also relies on the session
        // keeping this library object through an edit.
        PersonalLibrary* library = h.state()->session()->library();
        VodStream heat;
        // This id links the saved data to the checks at the end: the favourite is asked for as
        // "movie" and "7", the position as "movie:7".
        heat.id = "7";
        heat.name = "Heat";
        library->toggleFavorite(SavedItem::movie(heat));
        library->saveProgress("movie:7", 60'000, 600'000);
        // Keeping the old client alive makes the later comparison sound: a new client cannot be
        // given the address of one that still exists.
        const auto oldClient = h.state()->session()->api();
        h.push("PlaylistsScreen");
        QTRY_COMPARE(h.focusName(), QString("playlist0"));
        if (byMouse) {
            // A click goes to a place in the window, and the row may still be moving while the
            // transition runs.
            QTRY_VERIFY(!h.item("navigator")->property("busy").toBool());
            h.click(h.item("playlist0Edit"));
        } else {
            // The buttons lie toward the end of the row, which is on the left in the mirrored
            // layout.
            h.key(language == "ar" ? Qt::Key_Left : Qt::Key_Right);
            QCOMPARE(h.focusName(), QString("playlist0Edit"));
            h.key(Qt::Key_Return);
        }
        QTRY_COMPARE(h.topName(), QString("editPlaylistScreen"));
        QTRY_COMPARE(h.focusName(), QString("nameField"));
        auto field = [&](const QString& name) { return h.item(name)->property("text").toString(); };
        QCOMPARE(field("nameField"), QString("List a1"));
        QCOMPARE(field("serverField"), h.server.address());
        QCOMPARE(field("usernameField"), QString("alice"));
        QCOMPARE(field("passwordField"), QString()); // never shown

        h.item("nameField")->setProperty("text", "Renamed");
        h.item("usernameField")->setProperty("text", user);
        h.item("passwordField")->setProperty("text", password);
        if (byMouse) {
            QTRY_VERIFY(!h.item("navigator")->property("busy").toBool());
            h.click(h.item("saveButton"));
        } else {
            QMetaObject::invokeMethod(h.item("saveButton"), "activate");
        }

        // Set only once the outcome shows on the screen, so that it is taken from the list as the
        // save left it.
        const Account* edited = nullptr;
        // A refusal leaves the form open with its message, and the name, the password and the
        // client must all be the old ones, although the name was changed in the form as well.
        if (!error.isEmpty()) {
            QTRY_COMPARE(h.text("errorText"), error);
            QCOMPARE(h.topName(), QString("editPlaylistScreen"));
            edited = &h.state()->session()->accounts().first();
            QCOMPARE(edited->name(), QString("List a1"));
            QCOMPARE(edited->password(), QString("secret"));
            QCOMPARE(h.state()->session()->api(), oldClient);
            return;
        }
        QTRY_COMPARE(h.topName(), QString("playlistsScreen"));
        QCOMPARE(h.state()->session()->accountCount(), 2);
        // Looked up by position on purpose: an edit that removed the playlist and added it again
        // at the end would put a2 first.
        edited = &h.state()->session()->accounts().first(); // in its place
        QCOMPARE(edited->id(), QString("a1"));
        QCOMPARE(edited->name(), QString("Renamed"));
        QCOMPARE(edited->username(), user);
        // An empty field expects "secret" to survive, a typed "hunter2" expects "hunter2". The
        // session and the keyring are both held to this value.
        const QString kept = password.isEmpty() ? QString("secret") : password;
        QCOMPARE(edited->password(), kept);
        QCOMPARE(h.state()->session()->currentId(), QString("a1"));
        QVERIFY(h.state()->session()->api() != oldClient); // the screens ask the new details
        QVERIFY(library->isFavorite("movie", "7"));
        QVERIFY(library->progressOf("movie:7"));
        const QFuture<CredentialResult> stored = h.startup->credentials()->read("a1");
        QVERIFY(ScreenHarness::wait(stored));
        QCOMPARE(stored.result().password, kept);
        // Settings may still be waiting to be written, and the file would then show the state
        // before the edit.
        h.startup->preferences()->flush();
        QFile settings(h.dir.filePath("ombrix.ini"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QByteArray written = settings.readAll();
        // Finding the new name proves that the file dates from after the save; without that, the
        // missing password on the next line would prove nothing.
        QVERIFY(written.contains("Renamed"));
        QVERIFY(!written.contains(kept.toUtf8()));
    }

    void theAccountMenuSwitchesAndOpensTheScreens() {
        ScreenHarness h;
        h.seed({h.account("a1"), h.account("a2", "bob", "hunter2")}, "a1");
        h.start(false);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.topName(), QString("startScreen"));
        // Home opens on its live card; the account button ends the header above it.
        QTRY_COMPARE(h.focusName(), QString("cardLive"));
        h.item("accountButton")->forceActiveFocus();

        // Activating the current account only closes the menu.
        h.key(Qt::Key_Return);
        // The menu opens with the focus on the current account's entry, here the first; after the
        // switch to a2 it is "menuAccount1".
        QTRY_COMPARE(h.focusName(), QString("menuAccount0"));
        QCOMPARE(h.text("menuUsername"), QString("alice"));
        h.key(Qt::Key_Return);
        QTRY_VERIFY(!h.anywhere("accountMenu") || !h.anywhere("menuAccount0"));
        QCOMPARE(h.state()->session()->currentId(), QString("a1"));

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
        QCOMPARE(h.state()->session()->currentId(), QString("a2"));

        // Home takes its focus when its transition ends: only then move it (a slow build
        // would otherwise have it taken back from the account button).
        QTRY_VERIFY(!h.item("navigator")->property("busy").toBool());
        QTRY_COMPARE(h.focusName(), QString("cardLive"));
        h.item("accountButton")->forceActiveFocus();
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.focusName(), QString("menuAccount1"));
        // Steps down until the entry is reached, so the number of entries before it does not
        // matter much. The limit ends the loop if it never comes, and the comparison after it then
        // names the item where the focus stopped.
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
        QTRY_COMPARE(h.focusName(), QString("cardLive"));
        h.item("accountButton")->forceActiveFocus();
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.focusName(), QString("menuAccount1"));
        for (int i = 0; i < 6 && h.focusName() != "menuReload"; ++i)
            h.key(Qt::Key_Down);
        QCOMPARE(h.focusName(), QString("menuReload"));
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.text("snackText"), QString("Data refreshed"));
        // The focus returns to the button that opened the menu, so the arrows go on from there.
        QTRY_COMPARE(h.focusName(), QString("accountButton"));
    }

    void theAccountScreenShowsTheSubscription() {
        ScreenHarness h;
        // A null end date with the status "Expired" keeps two things apart: the status is shown as
        // sent, while the missing date reads "Unlimited" and leaves out the tile for the days
        // left.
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
        // The tiles use the same names for their inner texts, so "value" is searched for inside
        // the one tile and not in the whole window.
        QCOMPARE(h.item("statMaxConnections")->findChild<QObject*>("value")->property("text"),
                 QVariant("2"));
        QCOMPARE(h.item("statExpires")->findChild<QObject*>("value")->property("text"),
                 QVariant("Unlimited"));
        QVERIFY(!h.item("statDaysLeft"));
        QVERIFY(h.text("deviceLine").startsWith("MAC: "));
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.topName(), QString("playlistsScreen"));
    }
    // The same items sit at the same distance from the window's start edge in Arabic as in
    // English, and the statistic rows are centred however they wrap. With OMBRIX_SCREENSHOTS set
    // to a folder, the Arabic screens are also saved there, light and dark.
    void layoutsFollowTheStartEdge_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("items");
        const QStringList playlists{"playlistsTitle", "playlist0", "addPlaylist"};
        const QStringList menu{"menuSectionPlaylist", "menuSectionAccount", "menuUsername",
                               "menuAccount0", "menuReload"};
        // A path with a slash names an item and then a child inside it: "statDaysLeft/value" is
        // the "value" text of the "statDaysLeft" tile.
        const QStringList account{"accountUsername",          "statusPill",
                                  "statMaxConnections",       "statMaxConnections/label",
                                  "statMaxConnections/value", "statDaysLeft/value"};
        for (const QSize size : {QSize(1280, 760), QSize(960, 560)}) {
            // The width makes the row names differ between the two sizes, "playlists@1280" and
            // "playlists@960".
            const QByteArray at = "@" + QByteArray::number(size.width());
            QTest::newRow("playlists" + at) << "PlaylistsScreen" << size << playlists;
            QTest::newRow("account menu" + at) << "menu" << size << menu;
            QTest::newRow("account screen" + at) << "AccountScreen" << size << account;
        }
    }

    void layoutsFollowTheStartEdge() {
        QFETCH(QString, screen);
        QFETCH(QSize, size);
        QFETCH(QStringList, items);

        auto measure = [&](const QString& language) {
            QMap<QString, double> offsets;
            // The program closes when measure returns, so the English and the Arabic one do not
            // run side by side. If it could not be opened the map stays empty, and the check for
            // each path below fails.
            auto h = _open(screen, size, language);
            if (!h)
                return offsets;
            for (const QString& path : items) {
                const QStringList parts = path.split('/');
                QQuickItem* item = h->anywhere(parts.first());
                if (item && parts.size() > 1)
                    item = item->findChild<QQuickItem*>(parts.last());
                if (item)
                    offsets.insert(path, startOffset(item, language == "ar"));
            }
            // Every row of statistic tiles is centred under the page's column.
            if (QQuickItem* stats = h->anywhere("stats")) {
                for (QQuickItem* row : stats->childItems()) {
                    // Hidden and empty rows have no centre worth comparing. Of the others the
                    // largest distance is kept: rows that are 0.5 and 3 off give 3.
                    if (row->isVisible() && row->width() > 0)
                        offsets.insert("row off centre", qMax(offsets.value("row off centre"),
                                                              qAbs(centreX(row) - centreX(stats))));
                }
            }
            return offsets;
        };
        const QMap<QString, double> english = measure("en"), arabic = measure("ar");
        for (const QString& path : items) {
            // Checked first because a missing key reads as 0: an item found in neither language
            // would otherwise pass as perfectly aligned.
            QVERIFY2(english.contains(path) && arabic.contains(path), qPrintable(path));
            // The tolerance allows for rounding: 40 against 41.2 passes, 40 against 42 does not.
            QVERIFY2(qAbs(english[path] - arabic[path]) <= 1.5,
                     qPrintable(QString("%1: %2 from the start in English, %3 in Arabic")
                                    .arg(path)
                                    .arg(english[path])
                                    .arg(arabic[path])));
        }
        // Screens without statistic tiles have no such entry, read 0 here and pass.
        QVERIFY2(arabic.value("row off centre") <= 1 && english.value("row off centre") <= 1,
                 "a row of statistic tiles is not centred");

        const QString shots = qEnvironmentVariable("OMBRIX_SCREENSHOTS");
        if (shots.isEmpty())
            return;
        QDir().mkpath(shots);
        for (const QString appearance : {"light", "dark"}) {
            // Opened again for each picture, since the measuring runs are already closed and used
            // the light appearance only.
            auto h = _open(screen, size, "ar", appearance);
            QVERIFY(h);
            // The account menu at the smaller size in dark becomes "menu-ar-dark-960x560.png".
            const QString file = QString("%1/%2-ar-%3-%4x%5.png")
                                     .arg(shots, screen.toLower(), appearance)
                                     .arg(size.width())
                                     .arg(size.height());
            QVERIFY(h->view.grabWindow().save(file));
        }
    }

    // After a removal the focus stays in the list: on the row that took the removed one's
    // place, or on the one before when the last row went, and arrows go on from there.
    void theFocusStaysInTheListAfterADeletion() {
        ScreenHarness h;
        h.seed({h.account("a1"), h.account("a2", "bob", "hunter2"), h.account("a3")}, "a1");
        h.start(false);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.topName(), QString("startScreen"));
        h.push("PlaylistsScreen");
        QTRY_COMPARE(h.focusName(), QString("playlist0"));

        h.key(Qt::Key_Down);
        h.key(Qt::Key_Right);
        QCOMPARE(h.focusName(), QString("playlist1Edit"));
        h.key(Qt::Key_Right);
        QCOMPARE(h.focusName(), QString("playlist1Delete"));
        h.key(Qt::Key_Return); // removes a2: a3 takes its place
        // The row that gets the focus has the same name before and after, so the count is awaited
        // first and the id below shows that the row now stands for a3.
        QTRY_COMPARE(h.state()->session()->accountCount(), 2);
        QTRY_COMPARE(h.focusName(), QString("playlist1"));
        QCOMPARE(h.state()->session()->accounts().at(1).id(), QString("a3"));

        // The focus came back to the row itself and not to its delete button, so two steps are
        // needed again.
        h.key(Qt::Key_Right);
        h.key(Qt::Key_Right);
        QCOMPARE(h.focusName(), QString("playlist1Delete"));
        h.key(Qt::Key_Return); // removes the last row: the one before takes the focus
        QTRY_COMPARE(h.state()->session()->accountCount(), 1);
        QTRY_COMPARE(h.focusName(), QString("playlist0"));
        // The neighbours must be up to date as well: with one row left, Down leaves the list for
        // the add button and Up returns to that row.
        h.key(Qt::Key_Down);
        QCOMPARE(h.focusName(), QString("addPlaylist"));
        h.key(Qt::Key_Up);
        QCOMPARE(h.focusName(), QString("playlist0"));
    }
};

// Creates the application object the windows need and runs the private slots as tests, once per
// row where a slot of the same name ending in _data exists. _open is no slot and is not run by
// itself. The include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestAccountScreens)
#include "tst_account_screens.moc"
