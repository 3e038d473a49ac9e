/*
 * Runs the login screen in a QML view against a fake server and a fake panel, then checks both
 * what is on show and what the session holds. A test starts the harness, shows either the whole
 * app or the scene built below, waits for the login screen or its first focused field, and then
 * acts through keys, a paste, a click or the controller's properties. The tests that script panel
 * answers pass true to start; the others sign in by server or playlist link alone. Sign-in
 * finishes in the event loop, so results are awaited with QTRY macros before the session is read.
 * Every test builds its own harness, so accounts and request logs do not carry over.
 */
#include "screen_harness.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The login screen on the root navigator as the program has it, with the assignment check
// shortened to a tenth of a second.
QByteArray loginScene(bool adding, const QByteArray& platform = "") {
    // The placeholders are filled in by plain text replacement, which is case-sensitive and
    // changes every match. ADDING therefore becomes true or false both in the if and in the
    // property value, while the lowercase property names adding and platform stay as they are.
    // With true the stack holds home with login on top, depth 2; with false it holds login alone,
    // depth 1.
    return QByteArray(R"(
import QtQuick
import QtQuick.Controls
import Ombrix
Item {
    RemoteKeys {
        anchors.fill: parent
        focus: true
        StackView {
            id: navigator
            objectName: "navigator"
            anchors.fill: parent
            focus: true
            Component.onCompleted: {
                if (ADDING)
                    push(Qt.resolvedUrl("qrc:/Ombrix/screens/home/HomeScreen.qml"));
                push(Qt.resolvedUrl("qrc:/Ombrix/screens/LoginScreen.qml"),
                     { adding: ADDING, checkInterval: 100, platform: "PLATFORM" });
            }
        }
    }
}
)")
        .replace("ADDING", adding ? "true" : "false")
        .replace("PLATFORM", platform);
}

// One entry of the playlists array in the panel's "device" answer. The title becomes the account's
// name once it is signed in, so id "p1" is later expected as "Panel p1".
QJsonObject playlist(const QString& id, const QString& server) {
    return {{"id", id},
            {"title", "Panel " + id},
            {"server", server},
            {"username", "alice"},
            {"password", "secret"},
            {"backups", QJsonArray{}}};
}

} // namespace

class TestLoginScreen : public QObject {
    Q_OBJECT

private slots:
    // Fills the form with keys alone: Down moves to the next field and Return in the last one
    // submits. The address is typed with a trailing slash and the user name with blanks round it,
    // and the stored account must have neither.
    void serverSignInWithKeysReachesHome() {
        ScreenHarness h;
        h.start(false);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.topName(), QString("loginScreen"));
        QVERIFY(!h.item("closeButton")); // first run: nowhere to go back to
        QVERIFY(h.item("versionText"));
        QCOMPARE(h.text("versionText"), QString("v" OMBRIX_VERSION));
        // Typed keys go to whichever item has the focus, so typing before this wait is over could
        // lose the first characters.
        QTRY_COMPARE(h.focusName(), QString("serverField"));

        h.type(h.server.address() + "/");
        h.key(Qt::Key_Down);
        QCOMPARE(h.focusName(), QString("usernameField"));
        h.type(" alice ");
        h.key(Qt::Key_Down);
        QCOMPARE(h.focusName(), QString("passwordField"));
        h.type("secret");
        h.key(Qt::Key_Return);

        QTRY_COMPARE(h.topName(), QString("homeScreen"));
        // A depth of 1 means login did not stay underneath home, so going back cannot return to
        // it.
        QCOMPARE(h.depth(), 1);
        QCOMPARE(h.state()->session()->accountCount(), 1);
        // The count check above has to come first: QCOMPARE leaves the test when it fails, so this
        // line is reached only with an account to dereference.
        const Account signedIn = *h.state()->session()->current();
        QCOMPARE(signedIn.username(), QString("alice"));
        QCOMPARE(signedIn.name(), QString("alice")); // no playlist name: the user name
        QCOMPARE(signedIn.server(), h.server.address());
        QTRY_COMPARE(h.focusName(), QString("cardLive")); // home opens on the live card
    }

    // A refused sign-in must leave the user where they were, with all three values still in the
    // controller, so that only the password needs correcting, and with no account added to the
    // session.
    void wrongPasswordShowsItsMessageAndKeepsTheFields() {
        ScreenHarness h;
        h.start(false);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.focusName(), QString("serverField"));
        h.type(h.server.address());
        h.key(Qt::Key_Down);
        h.type("alice");
        h.key(Qt::Key_Down);
        h.type("wrong");
        h.key(Qt::Key_Return);

        QTRY_COMPARE(h.text("errorText"), QString("Wrong username or password"));
        // The message and the end of the busy state are awaited separately, so the test does not
        // depend on which of them comes first.
        QTRY_VERIFY(!h.top()->property("controller").value<QObject*>()->property("busy").toBool());
        QCOMPARE(h.topName(), QString("loginScreen"));
        QObject* login = h.top()->property("controller").value<QObject*>();
        QCOMPARE(login->property("server").toString(), h.server.address());
        QCOMPARE(login->property("username").toString(), QString("alice"));
        QCOMPARE(login->property("password").toString(), QString("wrong"));
        QCOMPARE(h.state()->session()->accountCount(), 0);
    }

    void blankRequiredFieldsAreMarkedAndNothingIsSent() {
        ScreenHarness h;
        h.start(false);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.focusName(), QString("serverField"));
        // Three blanks must count as an empty field. The password is never visited, so two fields
        // are expected to be marked, while the user name, which has a value, keeps an empty error
        // text.
        h.type("   ");
        h.key(Qt::Key_Down);
        h.type("alice");
        QQuickItem* button = h.item("loginButton");
        QVERIFY(button);
        // activate is called by name through the meta-object because it belongs to the QML button
        // and has no C++ declaration to call here. It also submits without moving the focus
        // through the remaining fields.
        QMetaObject::invokeMethod(button, "activate");
        QTRY_COMPARE(h.item("serverField")->property("errorText").toString(),
                     QString("This field is required"));
        QCOMPARE(h.item("passwordField")->property("errorText").toString(),
                 QString("This field is required"));
        QCOMPARE(h.item("usernameField")->property("errorText").toString(), QString());
        // Zero requests shows that the fields are checked before the server is contacted, not
        // after a failed attempt.
        QCOMPARE(h.server.requests().size(), 0);
    }

    // A whole playlist link pasted into the server field is split into server, user name and
    // password. The query has to be split before it is decoded: password=se%26cret must give
    // "se&cret", whereas decoding first would turn %26 into a separator and cut the password to
    // "se".
    void aPastedPlaylistLinkFillsTheFields() {
        ScreenHarness h;
        h.start(false);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.focusName(), QString("serverField"));
        h.paste(h.server.address() + "/get.php?username=alice&password=se%26cret&type=m3u_plus");
        QObject* login = h.top()->property("controller").value<QObject*>();
        QTRY_COMPARE(login->property("server").toString(), h.server.address());
        QCOMPARE(login->property("username").toString(), QString("alice"));
        QCOMPARE(login->property("password").toString(), QString("se&cret"));
        // The visible fields are compared as well as the controller. The server field received the
        // full link, so it has to be rewritten to show just the address.
        QCOMPARE(h.item("serverField")->property("text").toString(), h.server.address());
        QCOMPARE(h.item("usernameField")->property("text").toString(), QString("alice"));
    }

    // The M3U form: its own fields in place of the server's, a blank link marked, a link that
    // cannot be read told in words, a readable one signing in.
    void thePlaylistFormReadsTheLinkBeforeKeepingIt_data() {
        // Each row runs the whole test again with a new harness. The language is handed to start,
        // so the labels are already translated when the first one is compared.
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void thePlaylistFormReadsTheLinkBeforeKeepingIt() {
        QFETCH(QString, language);
        const bool ar = language == "ar";
        ScreenHarness h;
        h.start(false, language);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.focusName(), QString("serverField"));
        QCOMPARE(h.item("m3uTile")->property("label").toString(),
                 QString(ar ? "رابط M3U" : "M3U link"));
        h.click(h.item("m3uTile"));
        // The fields are swapped in response to the click, so the new one is awaited. Once it is
        // there, the absence of the server form's fields can be checked directly.
        QTRY_VERIFY(h.item("playlistField"));
        QVERIFY(h.item("guideField"));
        QVERIFY(!h.item("serverField")); // only shown items are found
        QVERIFY(!h.item("passwordField"));
        QCOMPARE(h.item("playlistField")->property("label").toString(),
                 QString(ar ? "رابط القائمة" : "Playlist link"));
        QCOMPARE(h.item("guideField")->property("label").toString(),
                 QString(ar ? "رابط الدليل (اختياري)" : "Guide link (optional)"));

        QMetaObject::invokeMethod(h.item("loginButton"), "activate");
        QTRY_COMPARE(h.item("playlistField")->property("errorText").toString(),
                     QString(ar ? "هذا الحقل مطلوب" : "This field is required"));

        QObject* login = h.top()->property("controller").value<QObject*>();
        // Nothing creates this file in the temporary directory, so reading it fails without any
        // network. The link is set on the controller directly, which skips typing a long path.
        login->setProperty("playlistLink", h.dir.filePath("missing.m3u"));
        QMetaObject::invokeMethod(h.item("loginButton"), "activate");
        QTRY_COMPARE(h.text("errorText"),
                     QString(ar ? "تعذر الوصول إلى القائمة. تحقق من الرابط ومن الاتصال."
                                : "Could not reach the playlist. Check the link and your "
                                  "connection."));
        QCOMPARE(h.state()->session()->accountCount(), 0);

        QFile file(h.dir.filePath("list.m3u"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#EXTM3U\n#EXTINF:-1 group-title=\"News\",News One\nhttp://s.example/1.ts\n");
        // The file must be closed before the link is submitted, since buffered text might
        // otherwise not be on disk when the playlist is read.
        file.close();
        login->setProperty("playlistLink", file.fileName());
        QMetaObject::invokeMethod(h.item("loginButton"), "activate");
        QTRY_COMPARE(h.topName(), QString("homeScreen"));
        const Account added = *h.state()->session()->current();
        QVERIFY(added.isPlaylist());
        QCOMPARE(added.playlist(), file.fileName());
        QCOMPARE(added.name(), QString("list.m3u")); // no name given: the file's
    }

    // Unlike the other blank fields, an empty code is not stopped in the form. It is sent to the
    // panel, and the panel's code_required answer is what turns into the message.
    void anEmptyCodeAsksForTheCode() {
        ScreenHarness h;
        h.panel.setAnswer("code", QJsonObject{{"error", "code_required"}});
        h.start(true);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.topName(), QString("loginScreen"));
        // The host-code form: no server field, the user name has the focus.
        QVERIFY(!h.item("serverField"));
        QVERIFY(h.item("codeField"));
        QCOMPARE(h.item("codeField")->property("label").toString(), QString("Code"));
        QTRY_COMPARE(h.focusName(), QString("usernameField"));
        h.type("alice");
        h.key(Qt::Key_Down);
        h.type("secret");
        h.key(Qt::Key_Down);
        QCOMPARE(h.focusName(), QString("codeField"));
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.text("errorText"), QString("Enter the code"));
        // The log also holds requests with other actions, so it is enough that one of them is a
        // "code" request with an empty code.
        bool asked = false;
        for (const auto& request : h.panel.requests())
            asked |= request.field("action") == "code" && request.field("code").isEmpty();
        QVERIFY(asked);
    }

    // No key is pressed here: the sign-in comes from the screen's own repeated check. Three
    // requests are awaited first, one from start-up and at least two from checks that found
    // nothing, which shows that an empty answer does not end the checking.
    void theFirstRunFormSignsInWhenThePanelAssignsAPlaylist() {
        ScreenHarness h;
        h.start(true);
        QVERIFY(h.showScene(loginScene(false)));
        QTRY_COMPARE(h.topName(), QString("loginScreen"));
        QObject* login = h.top()->property("controller").value<QObject*>();
        QVERIFY(login->property("checking").toBool());
        // Start-up's own synchronisation has asked, and a few empty checks go by.
        QTRY_VERIFY(h.panelAsked("device") >= 3);

        // The answer is changed while the checks are running, so the next one, about 100 ms later
        // at most, finds the playlist.
        h.panel.setAnswer(
            "device", QJsonObject{{"playlists", QJsonArray{playlist("p1", h.server.address())}}});
        QTRY_COMPARE(h.topName(), QString("homeScreen"));
        QCOMPARE(h.depth(), 1);
        QCOMPARE(h.state()->session()->current()->name(), QString("Panel p1"));
    }

    void addingNeverChecksAndShowsTheCloseButton() {
        ScreenHarness h;
        h.start(true);
        QVERIFY(h.showScene(loginScene(true)));
        QTRY_COMPARE(h.topName(), QString("loginScreen"));
        QCOMPARE(h.depth(), 2);
        QObject* login = h.top()->property("controller").value<QObject*>();
        QVERIFY(!login->property("checking").toBool());
        // Start-up's own synchronisation asks once; after that nobody does.
        QTRY_VERIFY(h.panelAsked("device") >= 1);
        // Clearing has to wait until start-up's request has been seen, or that request would be
        // counted against the screen. The playlist set next makes a stray check show twice, in the
        // count and as a change of screen.
        h.panel.clearRequests();
        h.panel.setAnswer(
            "device", QJsonObject{{"playlists", QJsonArray{playlist("p1", h.server.address())}}});
        QTest::qWait(400); // four check periods
        QCOMPARE(h.panelAsked("device"), 0);
        QCOMPARE(h.topName(), QString("loginScreen"));

        QQuickItem* close = h.item("closeButton");
        QVERIFY(close);
        // Home is already underneath, as the depth of 2 showed, so closing only has to uncover it.
        QMetaObject::invokeMethod(close, "activate");
        QTRY_COMPARE(h.topName(), QString("homeScreen"));
    }

    void aPhonePairingSignsInThroughTheForm() {
        ScreenHarness h;
        // These answers are set before start because start-up fetches the configuration, and the
        // pairing card depends on its pair value.
        h.panel.setAnswer("config", QJsonObject{{"pair", true}, {"manual_host", false}});
        h.panel.setAnswer(
            "code", QJsonObject{{"rid", 3},
                                {"hosts",
                                 QJsonArray{QJsonObject{{"id", 1}, {"url", h.server.address()}}}}});
        h.start(true);
        QVERIFY(h.showScene(loginScene(false, "androidtv")));
        // The panel's pairing switch arrives with its configuration and shows the card.
        QTRY_VERIFY(h.item("pairCard"));
        QObject* pairing = h.root()->findChild<QObject*>("pairController");
        QVERIFY(pairing);
        // Shortened so that the ready answer set below is picked up within about 50 ms.
        pairing->setProperty("pollInterval", 50);
        QTRY_COMPARE(h.text("pairCode"), QString("482913"));
        QCOMPARE(h.text("pairWait"), QString("Waiting for the phone… expires in 10:00"));

        h.panel.setAnswer("pair_poll", QJsonObject{{"status", "ready"},
                                                   {"username", "alice"},
                                                   {"password", "secret"},
                                                   {"code", "777"}});
        QTRY_COMPARE(h.topName(), QString("homeScreen"));
        QCOMPARE(h.state()->session()->current()->username(), QString("alice"));
        // The code delivered by the phone must travel on to the panel's "code" request, as a typed
        // one would. Reaching home alone would not prove that 777 was sent.
        bool codeSent = false;
        for (const auto& request : h.panel.requests())
            codeSent |= request.field("action") == "code" && request.field("code") == "777";
        QVERIFY(codeSent);
    }

    void theBrandPanelStacksAt700WideAndSitsBesideTheFormAbove() {
        ScreenHarness h;
        h.start(false);
        QVERIFY(h.showApp());
        QTRY_COMPARE(h.topName(), QString("loginScreen"));
        QQuickItem* screen = h.top();
        // Both sides of the limit are tried: 701 is wide and 700 is not. Going to 701 first gives
        // the second wait a real change to observe.
        h.view.resize(701, 760);
        QTRY_VERIFY(screen->property("wide").toBool());
        h.view.resize(700, 760);
        QTRY_VERIFY(!screen->property("wide").toBool());
        // An item's own y is relative to its parent, so both positions are mapped to the scene
        // before they are compared.
        QQuickItem* macBox = h.item("macBox");
        QQuickItem* server = h.item("serverField");
        QVERIFY(macBox && server);
        // Stacked: the MAC is above the form.
        QVERIFY(macBox->mapToScene({0, 0}).y() < server->mapToScene({0, 0}).y());
    }
};

QTEST_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"
