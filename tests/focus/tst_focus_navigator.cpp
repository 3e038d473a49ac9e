/*
 * Checks where a direction key moves the focus, first on bare rectangles through
 * FocusNavigator::pick, then in real QML scenes. The scene tests load one of the QML strings
 * through QuickScene, send keys and compare the focused item's name; the two table-driven ones
 * share walk, which reads its row from the matching _data slot. The expected names follow from the
 * sizes and spacings written in the scenes, so a changed height or gap can change the right
 * answer.
 */
#include "support/quick_scene.h"
#include "ui/focus_navigator.h"

#include <QtTest>

namespace {

// A 3 × 3 grid of tiles t0…t8, laid out right to left when the language is Arabic.
const QByteArray kGrid = R"(
import QtQuick
import Ombrix
Item {
    LayoutMirroring.enabled: Tr.lang === "ar"
    LayoutMirroring.childrenInherit: true
    RemoteKeys {
        anchors.fill: parent
        focus: true
        Grid {
            x: 40; y: 40; columns: 3; spacing: 20
            Repeater {
                model: 9
                FocusTile { objectName: "t" + index; width: 120; height: 80; action: () => {} }
            }
        }
    }
}
)";

// A list of six rows (row0…row5) beside a 3 × 2 grid of tall tiles (g0…g5).
const QByteArray kListAndGrid = R"(
import QtQuick
import Ombrix
Item {
    LayoutMirroring.enabled: Tr.lang === "ar"
    LayoutMirroring.childrenInherit: true
    RemoteKeys {
        anchors.fill: parent
        focus: true
        Row {
            x: 40; y: 40; spacing: 40
            Column {
                spacing: 8
                Repeater {
                    model: 6
                    FocusTile { objectName: "row" + index; width: 200; height: 50; action: () => {} }
                }
            }
            Grid {
                columns: 3; spacing: 20
                Repeater {
                    model: 6
                    FocusTile { objectName: "g" + index; width: 120; height: 120; action: () => {} }
                }
            }
        }
    }
}
)";

// A text field with a tile under it.
const QByteArray kField = R"(
import QtQuick
import Ombrix
Item {
    RemoteKeys {
        anchors.fill: parent
        focus: true
        Column {
            x: 40; y: 40; spacing: 20
            FocusTile { objectName: "above"; width: 200; height: 50; action: () => {} }
            TvTextField { objectName: "field"; width: 300; label: "Name"; text: "abc" }
            FocusTile { objectName: "below"; width: 200; height: 50; action: () => {} }
        }
    }
}
)";

using Keys = QList<Qt::Key>;

} // namespace

class TestFocusNavigator : public QObject {
    Q_OBJECT

    void walk(const QByteArray& scene) {
        QFETCH(QString, language);
        QFETCH(QString, start);
        QFETCH(Keys, keys);
        QFETCH(QString, expected);

        QuickScene s(language);
        QVERIFY(s.load(scene));
        QQuickItem* first = s.item(start);
        QVERIFY(first);
        first->forceActiveFocus();
        // Confirms the starting point, so that a focus that never arrived is not taken for a wrong
        // move. A failed check returns from walk alone, so its callers should do nothing after it.
        QCOMPARE(s.focusName(), start);
        for (Qt::Key key : keys)
            s.key(key);
        QCOMPARE(s.focusName(), expected);
    }

private slots:
    void pickPrefersTheBeam() {
        const QRectF from(100, 100, 50, 50);
        // Right: a near tile slightly below the beam loses to a farther one in the beam.
        const QList<QRectF> right{QRectF(170, 160, 50, 50), QRectF(260, 110, 50, 50)};
        // The beam is the strip from y 100 to 150, carried on to the right. The first tile starts
        // at y 160, outside it, with a gap of 20; the second covers y 110 to 160 and wins despite
        // a gap of 110. The result is an index into the list.
        QCOMPARE(FocusNavigator::pick(from, right, FocusNavigator::Right), 1);
        // Nothing lies to the left.
        QCOMPARE(FocusNavigator::pick(from, right, FocusNavigator::Left), -1);
        // Down: the nearer of two tiles below.
        const QList<QRectF> down{QRectF(100, 300, 50, 50), QRectF(110, 170, 50, 50)};
        // Both tiles overlap x 100 to 150, so distance decides: the gaps are 150 and 20.
        QCOMPARE(FocusNavigator::pick(from, down, FocusNavigator::Down), 1);
        // An overlapping container is not "to the right".
        QCOMPARE(FocusNavigator::pick(from, {QRectF(0, 0, 400, 400)}, FocusNavigator::Right), -1);
    }

    void gridOfTiles_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("start");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("expected");

        QTest::newRow("ltr right") << "en"
                                   << "t0" << Keys{Qt::Key_Right} << "t1";
        // The path is t1, t4, t3, t0.
        QTest::newRow("ltr down, left, up")
            << "en"
            << "t1" << Keys{Qt::Key_Down, Qt::Key_Left, Qt::Key_Up} << "t0";
        // Nothing lies to the right of t2, so this step follows the reading order instead of the
        // geometry.
        QTest::newRow("ltr right at row end continues on the next row")
            << "en"
            << "t2" << Keys{Qt::Key_Right} << "t3";
        QTest::newRow("ltr left at row start goes back a row")
            << "en"
            << "t3" << Keys{Qt::Key_Left} << "t2";
        QTest::newRow("ltr no wrap at the first tile") << "en"
                                                       << "t0" << Keys{Qt::Key_Left} << "t0";
        QTest::newRow("ltr no wrap at the last tile") << "en"
                                                      << "t8" << Keys{Qt::Key_Right} << "t8";
        // t6 is already in the bottom row. Unlike the sideways keys, down does not carry on to the
        // next tile in order.
        QTest::newRow("ltr edges stay") << "en"
                                        << "t6" << Keys{Qt::Key_Down, Qt::Key_Down} << "t6";
        // Mirroring puts t0 at the top right with t1 to its left, so left means forward and right
        // means back.
        QTest::newRow("rtl left is the next tile seen") << "ar"
                                                        << "t0" << Keys{Qt::Key_Left} << "t1";
        QTest::newRow("rtl right from the first stays") << "ar"
                                                        << "t0" << Keys{Qt::Key_Right} << "t0";
        QTest::newRow("rtl left at row end continues on the next row")
            << "ar"
            << "t2" << Keys{Qt::Key_Left} << "t3";
        QTest::newRow("rtl right at row start goes back a row")
            << "ar"
            << "t3" << Keys{Qt::Key_Right} << "t2";
        // Down leads to t4 and right then steps back to t3; unmirrored, the same keys would end on
        // t5.
        QTest::newRow("rtl down then right") << "ar"
                                             << "t1" << Keys{Qt::Key_Down, Qt::Key_Right} << "t3";
    }

    void gridOfTiles() { walk(kGrid); }

    // Rows are 50 high and 8 apart, grid tiles 120 high and 20 apart, from the same top. Measured
    // from there, row3 covers 174 to 224 and g3 140 to 260, while row5 starts at 290, below the
    // whole grid.
    void listBesideGrid_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("start");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("expected");

        QTest::newRow("down the list") << "en"
                                       << "row0" << Keys{Qt::Key_Down, Qt::Key_Down} << "row2";
        QTest::newRow("list to grid in the same band") << "en"
                                                       << "row3" << Keys{Qt::Key_Right} << "g3";
        QTest::newRow("grid back to the nearest row") << "en"
                                                      << "g3" << Keys{Qt::Key_Left} << "row3";
        // The centre of g0 is at 60, row0's at 25 and row1's at 83. Row1 is 23 away and row0 35,
        // so row1 wins although row0 shares g0's top edge.
        QTest::newRow("top of grid to the row nearest its centre")
            << "en"
            << "g0" << Keys{Qt::Key_Left} << "row1";
        // No grid tile shares row5's band, yet the key must still move the focus and not be
        // refused.
        QTest::newRow("below the grid's rows: nearest tile")
            << "en"
            << "row5" << Keys{Qt::Key_Right} << "g3";
        QTest::newRow("end of the list stays") << "en"
                                               << "row5" << Keys{Qt::Key_Down} << "row5";
        QTest::newRow("across the grid") << "en"
                                         << "g0" << Keys{Qt::Key_Right, Qt::Key_Down} << "g4";
        QTest::newRow("rtl: the grid is on the left") << "ar"
                                                      << "row3" << Keys{Qt::Key_Left} << "g3";
        QTest::newRow("rtl: back to the list on the right")
            << "ar"
            << "g0" << Keys{Qt::Key_Right} << "row1";
    }

    void listBesideGrid() { walk(kListAndGrid); }

    // Sideways keys belong to the text cursor while the field has the focus; up and down still
    // move the focus. The scene itself names only the outer item, "field", so "input" has to come
    // from inside TvTextField.
    void textFieldKeepsSidewaysKeys() {
        QuickScene s;
        QVERIFY(s.load(kField));
        auto* input = s.item("input");
        QVERIFY(input);
        input->forceActiveFocus();
        input->setProperty("cursorPosition", 0);
        s.key(Qt::Key_Left); // at the start: still the field's, not the focus's
        QCOMPARE(s.focusName(), QString("input"));
        s.key(Qt::Key_Right);
        QCOMPARE(s.focusName(), QString("input"));
        // The cursor going from 0 to 1 shows that the key reached the field and was not just
        // swallowed.
        QCOMPARE(input->property("cursorPosition").toInt(), 1);
        s.key(Qt::Key_Down);
        QCOMPARE(s.focusName(), QString("below"));
        s.key(Qt::Key_Up);
        QCOMPARE(s.focusName(), QString("input"));
        s.key(Qt::Key_Up);
        QCOMPARE(s.focusName(), QString("above"));
    }

    // No tile is focused by hand here. The first press only gives the focus a place, so down ends
    // on t0 and not on t3 below it.
    void nothingFocusedTakesTheFirst() {
        QuickScene s;
        QVERIFY(s.load(kGrid));
        QCOMPARE(s.focusName(), QString());
        s.key(Qt::Key_Down);
        QCOMPARE(s.focusName(), QString("t0"));
    }
};

QTEST_MAIN(TestFocusNavigator)
#include "tst_focus_navigator.moc"
