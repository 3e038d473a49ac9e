/*
 * Drives tiles and text fields with keys, clicks and native remote codes, and checks where the
 * focus goes, when it is shown and which actions run. Each scene test loads a short QML text into
 * its own QuickScene, sends input and reads back properties or counts signals. The scene texts are
 * shared but the loaded objects are not, so the counters start at zero every time. A RemoteKeys
 * item surrounds the tiles and fields and emits keyboardRequested, which tells whether a key was
 * used by a tile or asked for the on-screen keyboard. The last test needs no scene and checks the
 * colours of a filled button directly.
 */
#include "support/quick_scene.h"
#include "ui/app_palette.h"
#include "ui/colour_contrast.h"
#include "ui/focus_tile_look.h"
#include "ui/theme_colors.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Two tiles, one above the other, counting their activations; an inert tile; a text field.
const QByteArray kTiles = R"(
import QtQuick
import Ombrix
Item {
    property int upper: 0
    property int lower: 0
    RemoteKeys {
        objectName: "remote"
        anchors.fill: parent
        focus: true
        Column {
            x: 40; y: 40; spacing: 20
            FocusTile { objectName: "a"; width: 200; height: 60; focusScale: 1.1; action: () => upper++ }
            FocusTile { objectName: "b"; width: 200; height: 60; action: () => lower++ }
            FocusTile { objectName: "inert"; width: 200; height: 60 }
            TvTextField { objectName: "field"; width: 300; label: "Name" }
        }
    }
}
)";

// A form: a plain field, a password field that submits, and a way to rebuild the password one.
const QByteArray kForm = R"(
import QtQuick
import Ombrix
Item {
    property int submits: 0
    property alias reopened: loader.active
    RemoteKeys {
        objectName: "remote"
        anchors.fill: parent
        focus: true
        Column {
            x: 40; y: 40; spacing: 20
            TvTextField { objectName: "user"; width: 300; label: "User" }
            Loader {
                id: loader
                sourceComponent: TvTextField {
                    objectName: "pass"; width: 300; label: "Password"; password: true
                    submitAction: () => submits++
                }
            }
        }
    }
}
)";

// Presses and releases a key as the platform delivers it: Qt's key and the native keysym.
void platformKey(QWindow* window, int key, quint32 keysym) {
    // The keysym travels as the event's native virtual key, with scan code and native modifiers
    // left at 0. The event goes to the window, so it takes the normal route to the focused item,
    // and sendEvent returns only after delivery, which lets callers check the result at once.
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, 0, keysym, 0);
        QCoreApplication::sendEvent(window, &event);
    }
}

// The ways a remote's OK/select key arrives: as Qt's Select, or as a keysym Qt left at key 0.
void addSelectRows() {
    // The first row can be recognised only by Qt's key, the others only by their keysym because
    // their key is 0. The text field test below repeats these values in its own table, so a new
    // code belongs in both.
    QTest::newRow("Select") << int(Qt::Key_Select) << 0u;
    QTest::newRow("X Select keysym") << 0 << 0xff60u;
    QTest::newRow("XF86 Select keysym") << 0 << 0x1008ffa0u;
    QTest::newRow("KEY_OK keysym") << 0 << 0x10081160u;
}

} // namespace

class TestFocusControls : public QObject {
    Q_OBJECT

private slots:
    void pointerFocusShowsNoRingUntilAKey() {
        QuickScene s;
        QVERIFY(s.load(kTiles));
        QQuickItem* a = s.item("a");
        // The click runs the action and takes the active focus, yet "focused" stays false. That
        // property tells whether the focus is shown, not whether the tile has it.
        s.click(a);
        QVERIFY(a->hasActiveFocus());
        QCOMPARE(s.root()->property("upper").toInt(), 1);
        QCOMPARE(a->property("focused").toBool(), false);
        // The scale may take time to change, so this check and those like it are repeated until
        // they match or time out.
        QTRY_COMPARE(a->scale(), 1.0);

        s.key(Qt::Key_Down); // shows where the focus is, does not move it
        QCOMPARE(s.focusName(), QString("a"));
        QCOMPARE(a->property("focused").toBool(), true);
        // 1.1 is the focusScale given to this tile in the scene.
        QTRY_COMPARE(a->scale(), 1.1);

        // The focus is now visible, so the same key moves it this time, and the tile left behind
        // must shrink back.
        s.key(Qt::Key_Down);
        QCOMPARE(s.focusName(), QString("b"));
        QTRY_COMPARE(a->scale(), 1.0);
    }

    void autofocusOnceOnScreen() {
        QuickScene s;
        // The wanted tile comes second, so focus that simply fell to the first tile would not
        // pass. The StackView is there because its page has to be on screen before a child can
        // take the focus.
        QVERIFY(s.load(R"(
import QtQuick
import QtQuick.Controls
import Ombrix
RemoteKeys {
    focus: true
    StackView {
        anchors.fill: parent
        focus: true
        initialItem: Column {
            FocusTile { objectName: "first"; width: 100; height: 40; action: () => {} }
            FocusTile { objectName: "wanted"; width: 100; height: 40; autofocus: true; action: () => {} }
        }
    }
}
)"));
        // Loading may finish before the focus is handed over, hence the wait.
        QTRY_COMPARE(s.focusName(), QString("wanted"));
    }

    void activationKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("runs");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        // The keypad key arrives with a modifier set, which must not stop it from activating the
        // tile.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
        QTest::newRow("Select") << int(Qt::Key_Select) << int(Qt::NoModifier) << 1;
        // Keys that do not activate must leave the counter at 0, and they must not ask for the
        // keyboard either.
        QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << 0;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << 0;
    }

    void activationKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, runs);
        QuickScene s;
        QVERIFY(s.load(kTiles));
        // The signal is named as text because the item is known here only as a QQuickItem, which
        // does not declare it. The spy has to exist before the key is sent.
        QSignalSpy keyboard(s.item("remote"), SIGNAL(keyboardRequested()));
        // The second tile is used so that an action run on the wrong tile shows up in "upper".
        s.item("b")->forceActiveFocus();
        s.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(s.root()->property("lower").toInt(), runs);
        QCOMPARE(s.root()->property("upper").toInt(), 0);
        QCOMPARE(keyboard.count(), 0); // the tile handled it
    }

    void remoteSelectActivatesATile_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<uint>("keysym");
        addSelectRows();
    }

    void remoteSelectActivatesATile() {
        QFETCH(int, key);
        QFETCH(uint, keysym);
        QuickScene s;
        QVERIFY(s.load(kTiles));
        QSignalSpy keyboard(s.item("remote"), SIGNAL(keyboardRequested()));
        s.item("b")->forceActiveFocus();
        platformKey(&s.view(), key, keysym);
        // Exactly 1, although both a press and a release were sent: the action must not run on
        // each.
        QCOMPARE(s.root()->property("lower").toInt(), 1);
        QCOMPARE(keyboard.count(), 0);
    }

    // A tile is inert when it has no action. It stays out of the Tab chain, ignores clicks as far
    // as focus goes, and is skipped by the arrow keys.
    void inertTileTakesNoFocus() {
        QuickScene s;
        QVERIFY(s.load(kTiles));
        QQuickItem* inert = s.item("inert");
        QVERIFY(!inert->activeFocusOnTab());
        s.item("b")->forceActiveFocus();
        // Besides leaving the focus on "b", the click switches to pointer use and hides the focus
        // again. That is why the next Down only shows it and a second one is needed to move.
        s.click(inert);
        QCOMPARE(s.focusName(), QString("b"));
        s.key(Qt::Key_Down); // back to keys: shows the focus where it is
        QCOMPARE(s.focusName(), QString("b"));
        s.key(Qt::Key_Down); // passes over the inert tile to the field
        // "input" is the item inside the text field that takes the focus, not the field's own
        // name.
        QCOMPARE(s.focusName(), QString("input"));
    }

    // Select in a text field only asks for the on-screen keyboard: it neither moves on to the
    // next field nor submits. Enter is the keyboard's action key and does both as it should.
    void selectInATextFieldOnlyAsksForTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<uint>("keysym");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<int>("submits");
        // Each way of sending Select is combined with both fields, which gives eight rows. The two
        // Enter rows follow separately because they expect different results.
        const struct {
            const char* name;
            int key;
            uint keysym;
        } selects[] = {{"Select", Qt::Key_Select, 0},
                       {"X Select keysym", 0, 0xff60},
                       {"XF86 Select keysym", 0, 0x1008ffa0},
                       {"KEY_OK keysym", 0, 0x10081160}};
        for (const auto& select : selects) {
            QTest::addRow("%s, next field", select.name) << select.key << select.keysym << "user"
                                                         << "user" << 0;
            QTest::addRow("%s, submitting field", select.name)
                << select.key << select.keysym << "pass"
                << "pass" << 0;
        }
        // Enter moves from "user" to "pass" without submitting. On "pass" it submits once and the
        // focus stays there.
        QTest::newRow("Enter, next field") << int(Qt::Key_Return) << 0u << "user"
                                           << "pass" << 0;
        QTest::newRow("Enter, submitting field") << int(Qt::Key_Return) << 0u << "pass"
                                                 << "pass" << 1;
    }

    void selectInATextFieldOnlyAsksForTheKeyboard() {
        QFETCH(int, key);
        QFETCH(uint, keysym);
        QFETCH(QString, field);
        QFETCH(QString, focusAfter);
        QFETCH(int, submits);
        QuickScene s;
        QVERIFY(s.load(kForm));
        QSignalSpy keyboard(s.item("remote"), SIGNAL(keyboardRequested()));
        // Both fields contain an item named "input", so the search has to start from the field and
        // not from the whole scene.
        QuickScene::find(s.item(field), "input")->forceActiveFocus();
        platformKey(&s.view(), key, keysym);
        // Holds for the Enter rows as well: each key asks for the keyboard exactly once, and the
        // release must not ask again.
        QCOMPARE(keyboard.count(), 1);
        QVERIFY(QuickScene::find(s.item(focusAfter), "input")->hasActiveFocus());
        QCOMPARE(s.root()->property("submits").toInt(), submits);
    }

    void passwordShowsAndHides() {
        QuickScene s;
        QVERIFY(s.load(kForm));
        // Looked up anew on every call, because the field is destroyed and rebuilt further down
        // and a kept pointer would then be left dangling.
        auto passInput = [&] { return QuickScene::find(s.item("pass"), "input"); };
        QCOMPARE(passInput()->property("echoMode").toInt(), 2); // TextInput.Password
        s.click(QuickScene::find(s.item("pass"), "revealButton"));
        QCOMPARE(passInput()->property("echoMode").toInt(), 0); // TextInput.Normal
        // The button must work from the keyboard as well. The password is showing at this point,
        // so Return has to hide it.
        QuickScene::find(s.item("pass"), "revealButton")->forceActiveFocus();
        s.key(Qt::Key_Return);
        QCOMPARE(passInput()->property("echoMode").toInt(), 2);
        // Shown once more on purpose, so that a hidden password after the rebuild proves a fresh
        // start and not a leftover state.
        s.click(QuickScene::find(s.item("pass"), "revealButton"));
        QCOMPARE(passInput()->property("echoMode").toInt(), 0);

        // Opening the form again hides the password again.
        s.root()->setProperty("reopened", false);
        s.root()->setProperty("reopened", true);
        QTRY_VERIFY(s.item("pass"));
        QCOMPARE(s.item("pass")->property("revealed").toBool(), false);
        QCOMPARE(passInput()->property("echoMode").toInt(), 2);
    }

    // In this form the field with a submitAction reports Done and the one without reports Next.
    // The key type and what Enter then does have to agree.
    void nextAndDone() {
        QuickScene s;
        QVERIFY(s.load(kForm));
        QQuickItem* user = s.item("user");
        QCOMPARE(user->property("enterKeyType").toInt(), int(Qt::EnterKeyNext));
        QCOMPARE(s.item("pass")->property("enterKeyType").toInt(), int(Qt::EnterKeyDone));

        QuickScene::find(user, "input")->forceActiveFocus();
        s.type("viewer");
        s.key(Qt::Key_Return); // "next": on to the password
        QCOMPARE(QuickScene::find(s.item("pass"), "input")->hasActiveFocus(), true);
        QCOMPARE(s.root()->property("submits").toInt(), 0);
        s.type("pw");
        s.key(Qt::Key_Return); // "done": runs the form's submit
        QCOMPARE(s.root()->property("submits").toInt(), 1);
        // The second text was typed after the focus had moved, so the user field must still hold
        // only "viewer".
        QCOMPARE(user->property("text").toString(), QString("viewer"));
    }

    void validation() {
        QuickScene s;
        QVERIFY(s.load(R"(
import QtQuick
import Ombrix
TvTextField { objectName: "f"; width: 300; label: "Server"
    validator: text => text === "" ? Tr.tr("required") : "" }
)"));
        QQuickItem* field = s.root();
        // A QML function hands its result to C++ as a QVariant. The return value of invokeMethod
        // only says that the call was made, so the verdict has to be read from here.
        QVariant ok;
        QVERIFY(QMetaObject::invokeMethod(field, "validate", Q_RETURN_ARG(QVariant, ok)));
        QCOMPARE(ok, QVariant(false));
        // The validator returns the error text, and an empty string means valid. An empty field
        // therefore gives the "required" message, while the address set below gives "" and must
        // also clear the old error.
        QCOMPARE(field->property("errorText").toString(), QString("This field is required"));
        field->setProperty("text", "http://a.example:8080");
        QVERIFY(QMetaObject::invokeMethod(field, "validate", Q_RETURN_ARG(QVariant, ok)));
        QCOMPARE(ok, QVariant(true));
        QCOMPARE(field->property("errorText").toString(), QString());
    }

    void textsFollowTheLanguageAtOnce() {
        QuickScene s("ar");
        QVERIFY(s.load(R"(
import QtQuick
import Ombrix
Text { text: Tr.tr("settings") + "|" + Tr.lang }
)"));
        QCOMPARE(s.root()->property("text").toString(), QString("الإعدادات|ar"));
        // The checks after each change do not wait, so the binding has to be evaluated again
        // before setLanguage returns.
        s.settings()->setLanguage("en");
        QCOMPARE(s.root()->property("text").toString(), QString("Settings|en"));
        // A language without texts falls back to Arabic and does not keep the previous English.
        // Tr.lang reports the language actually used, "ar", not the one asked for.
        s.settings()->setLanguage("fr");
        QCOMPARE(s.root()->property("text").toString(), QString("الإعدادات|ar"));
    }
    // A filled button (Log In) is the inverse surface: accentLight with night text in the dark
    // appearance, night with accentLight text in the light one. Its focus ring is the accent and
    // must stand out at 3 : 1 from what lies right under it: the fill, or the page when the ring
    // moves outside the button.
    void filledButtonRingStandsOut_data() {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<bool>("dark");
        // Rows come from the list of palettes, so a palette added there is tested in both
        // appearances without any change here.
        for (const AppPalette& palette : AppPalette::all()) {
            for (const bool dark : {false, true})
                QTest::addRow("%s %s", qPrintable(palette.id), dark ? "dark" : "light")
                    << palette.id << dark;
        }
    }

    void filledButtonRingStandsOut() {
        QFETCH(QString, palette);
        QFETCH(bool, dark);
        const AppPalette& colours = AppPalette::byId(palette);
        const ThemeColors& theme = ThemeColors::of(dark);

        FocusTileLook look;
        look.setProperty("dark", dark);
        look.setProperty("accent", colours.accent);
        look.setProperty("accentLight", colours.accentLight());
        // setProperty returns false when the class declares no such property, so this catches a
        // renamed "filled" that would otherwise leave the button unfilled.
        QVERIFY(look.setProperty("filled", true));
        QCOMPARE(look.background(), dark ? colours.accentLight() : theme.night);
        QCOMPARE(look.foreground(), dark ? theme.night : colours.accentLight());
        QCOMPARE(look.ringGap(), 0.0); // no ring without the focus

        // The colours above were read without focus. The ring and its gap are judged only from
        // here on.
        look.setProperty("focused", true);
        QCOMPARE(look.borderColor(), colours.accent);
        // A gap above 0 puts the ring on the page background; otherwise it lies on the fill.
        // Measuring against the wrong one could pass a ring that cannot be seen.
        const QColor under = look.ringGap() > 0 ? theme.bg : look.background();
        // On failure the message prints the ratio that was measured, and the row name tells the
        // palette and appearance.
        QVERIFY2(ColourContrast::ratio(look.borderColor(), under) >= 3,
                 qPrintable(QString::number(ColourContrast::ratio(look.borderColor(), under))));
        // The fill still tells the button from the page around it.
        QVERIFY(ColourContrast::ratio(look.background(), theme.bg) >= 3);
    }
};

// The scenes need a window, so this test runs with a GUI application and not just a core one.
QTEST_MAIN(TestFocusControls)
#include "tst_focus_controls.moc"
