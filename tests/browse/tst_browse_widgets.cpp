/*
 * Tests the browsing widgets from two sides: C++ objects called directly, and QML scenes loaded as
 * text and driven by keys and clicks. The helpers up front supply a synthetic poster model,
 * category items and two shared scenes; the tests then act on named items and compare visibility,
 * focus, properties and logged requests. In the scenes, a widget only asks for a change through a
 * signal, and the scene's handler logs it or alters the list. Focus, scrolling and item creation
 * may settle after an event loop turn, so the tests poll for these with QTRY macros and compare at
 * once where the result must be immediate.
 */
#include "controllers/browse/category_list_model.h"
#include "support/quick_scene.h"
#include "ui/browse.h"

#include <QAbstractItemModelTester>
#include <QAbstractListModel>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// The role set of the catalogue models the poster grid reads, over n made-up movies.
class PosterModel : public QAbstractListModel {
public:
    // The rows are computed on demand from their number, so 20 000 posters cost no more memory
    // than seven.
    explicit PosterModel(int rows) : _rows(rows) {}
    // Another list: another category, or the same in another order.
    void replace(int rows, const QString& prefix) {
        // Count and prefix change together between the two reset calls, so a view never reads the
        // new titles against the old count. The reset tells views to drop what they know of every
        // row, even where the count stays the same.
        beginResetModel();
        _rows = rows;
        _prefix = prefix;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat list has to report no children under a valid index; the model tester attached in
        // the key test checks such rules.
        return parent.isValid() ? 0 : _rows;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        switch (role) {
        case Qt::UserRole:
            return QString::number(index.row());
        case Qt::UserRole + 1:
            // Row 3 reads "Movie 3" until replace() changes the prefix. The tests use the prefix
            // to tell whether a poster shows the new list. The second arg() fills the lowest
            // marker left, so a prefix must not contain one such as %1.
            return QStringLiteral("%1 %2").arg(_prefix).arg(index.row());
        case Qt::UserRole + 2:
            return QString(); // no picture, no request
        case Qt::UserRole + 3:
            // Rows 0, 3, 6 and so on have no rating at all, the others their last digit: row 4
            // gives 4, row 10 gives 0. Missing, zero and ordinary ratings thus all occur in one
            // list.
            return index.row() % 3 == 0 ? QVariant() : QVariant(index.row() % 10);
        case Qt::UserRole + 4:
            // Even rows have no progress and odd rows are half done, so neighbouring posters
            // differ in whether the role has a value.
            return index.row() % 2 == 0 ? QVariant() : QVariant(0.5);
        default:
            return {};
        }
    }
    QHash<int, QByteArray> roleNames() const override {
        // QML delegates bind to these names, so they have to match the properties the grid's
        // posters expect; a changed name would leave that property without data.
        return {{Qt::UserRole, "itemId"},
                {Qt::UserRole + 1, "title"},
                {Qt::UserRole + 2, "image"},
                {Qt::UserRole + 3, "rating"},
                {Qt::UserRole + 4, "progress"}};
    }

private:
    int _rows;
    QString _prefix = QStringLiteral("Movie");
};

// The names of the posters shown (visible, if perhaps scrolled out) under an item.
QStringList shownPosters(QQuickItem* from) {
    QStringList names;
    // isVisible() on a Qt Quick item already takes its parents into account, so everything below a
    // hidden item is hidden too and the walk can stop here.
    if (!from->isVisible())
        return names;
    if (from->objectName().startsWith("poster_"))
        names << from->objectName();
    for (QQuickItem* child : from->childItems())
        names << shownPosters(child);
    // Child order follows creation and reuse, not the row, so the names are sorted to make the
    // result comparable. The sort is by text: "poster_10" comes before "poster_2", which matters
    // once a list has more than ten posters.
    names.sort();
    return names;
}

// Builds a fixed entry such as "all" or "fav". It differs from what real() builds only in having
// an icon; without a count argument the count stays unset, which is not the same as zero.
CategoryItem pseudo(const QString& id, std::optional<int> count = {}) {
    return {.id = id, .label = id, .icon = QStringLiteral("apps"), .count = count};
}
// Builds an ordinary category, one the user may reorder. The icon is left empty.
CategoryItem real(const QString& id, std::optional<int> count = {}) {
    return {.id = id, .label = id, .icon = {}, .count = count};
}

// Gives the row order as plain ids, so that a whole order can be compared in one step.
QStringList ids(const CategoryListModel& model) {
    QStringList out;
    for (const CategoryItem& item : model.items())
        out << item.id;
    return out;
}

// A category column on a model the scene owns. A move request moves the row in the scene's
// list and feeds the whole list back, as the screens do after storing the new order.
const QByteArray kCategories = R"(
import QtQuick
import Ombrix
Item {
    id: scene
    property alias list: list
    property alias categories: categories
    property var rows: [
        { id: "all", label: "All", icon: "apps", count: 12 },
        { id: "fav", label: "Favorites", icon: "favorite", count: 2 },
        { id: "c1", label: "News", count: 5 },
        { id: "c2", label: "أخبار", count: 4 },
        { id: "c3", label: "Sport", count: 3 }
    ]
    property var moves: []
    property int resets: 0
    property var picked: []
    LayoutMirroring.enabled: Tr.lang === "ar"
    LayoutMirroring.childrenInherit: true
    CategoryListModel { id: categories }
    Component.onCompleted: categories.setItemsFromVariant(rows)
    RemoteKeys {
        anchors.fill: parent
        focus: true
        CategoryList {
            id: list
            objectName: "list"
            x: 20; y: 20; width: 320; height: 500
            model: categories
            selectedId: "c1"
            onSelected: id => scene.picked.push(id)
            onResetRequested: scene.resets++
            onMoveRequested: (id, delta) => {
                scene.moves.push(id + ":" + delta);
                const r = scene.rows.slice();
                const i = r.findIndex(row => row.id === id);
                const moved = r.splice(i, 1)[0];
                r.splice(i + delta, 0, moved);
                scene.rows = r;
                categories.setItemsFromVariant(r);
            }
        }
    }
}
)";

// A 20 000-poster grid between two tiles, under a header tile.
const QByteArray kGrid = R"(
import QtQuick
import Ombrix
RemoteKeys {
    id: scene
    property alias grid: grid
    property var posters: null
    property string place: ""
    property int activatedRow: -1
    focus: true
    LayoutMirroring.enabled: Tr.lang === "ar"
    LayoutMirroring.childrenInherit: true
    FocusTile {
        id: header; objectName: "header"
        x: 400; y: 4; width: 200; height: 40; action: () => {}
    }
    FocusTile {
        id: startSide; objectName: "startSide"
        anchors.left: parent.left; y: 300; width: 60; height: 60; action: () => {}
    }
    FocusTile {
        id: endSide; objectName: "endSide"
        anchors.right: parent.right; y: 300; width: 60; height: 60; action: () => {}
    }
    PosterGrid {
        id: grid
        objectName: "grid"
        anchors.left: startSide.right; anchors.right: endSide.left
        anchors.leftMargin: 10; anchors.rightMargin: 10
        y: 60; height: 620
        model: scene.posters
        place: scene.place
        onActivated: row => scene.activatedRow = row
    }
}
)";

} // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data only fills the table
// for the test of the same name, which then runs once per row. The class has no fields: each test
// builds the model or scene it needs, so none relies on another having run first.
class TestBrowseWidgets : public QObject {
    Q_OBJECT

private slots:
    void isPhone_data() {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<bool>("phone");
        // These rows pin the limit: 599 on the shorter side is a phone, 600 is not. The landscape
        // row shows that the shorter side counts, whichever it is, since its width of 1000 alone
        // would say otherwise.
        QTest::newRow("599 x 1000") << 599.0 << 1000.0 << true;
        QTest::newRow("600 x 1000") << 600.0 << 1000.0 << false;
        QTest::newRow("1000 x 599 (landscape)") << 1000.0 << 599.0 << true;
        QTest::newRow("desktop window") << 1280.0 << 760.0 << false;
        // Zero is below 600 too, so a bare less-than test would call a window without a size a
        // phone. The expected false keeps the phone layout from being chosen before the size is
        // known.
        QTest::newRow("no size yet") << 0.0 << 0.0 << false;
        // NaN is what an undefined QML value becomes when passed as a real number. Comparisons
        // with it are false, so the result depends on how the test is written: "not at least 600"
        // would wrongly hold.
        QTest::newRow("undefined") << qreal(std::nan("")) << qreal(std::nan("")) << false;
    }

    void isPhone() {
        QFETCH(qreal, width);
        QFETCH(qreal, height);
        QFETCH(bool, phone);
        QCOMPARE(Browse::isPhone(width, height), phone);
    }

    // Goes through the QML engine, which has to convert undefined for the C++ parameters. The
    // second property, with ordinary numbers, proves that the call works at all and that false is
    // not just a failed binding.
    void isPhoneFromQmlWithUndefinedSize() {
        QuickScene s;
        QVERIFY(s.load(R"(
import QtQuick
import Ombrix
Item { property bool phone: Browse.isPhone(undefined, undefined)
       property bool small: Browse.isPhone(599, 1000) }
)"));
        QCOMPARE(s.root()->property("phone").toBool(), false);
        QCOMPARE(s.root()->property("small").toBool(), true);
    }

    void directionOf_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("direction");
        const int ltr = Qt::LeftToRight;
        const int rtl = Qt::RightToLeft;
        // Western digits, spaces and dashes have no say; the first character that does is Arabic,
        // so the text runs right to left although it starts with "2024".
        QTest::newRow("Western digits, space, dash, Arabic") << u"2024 - أفلام"_qs << rtl;
        // An Arabic-Indic digit does decide, unlike a Western one, and wins over the Latin word
        // after it.
        QTest::newRow("starts with an Arabic-Indic digit") << u"٣ Movies"_qs << rtl;
        // The first deciding letter counts, not the majority: two Latin capitals outweigh the two
        // Arabic words that follow.
        QTest::newRow("Latin capitals, then Arabic") << u"HD قنوات رياضية"_qs << ltr;
        // With nothing in the text to decide, the answer is left to right; the empty string below
        // gets the same.
        QTest::newRow("Western digits only") << u"1234"_qs << ltr;
        QTest::newRow("empty") << QString() << ltr;
        QTest::newRow("Hebrew") << u"חדשות"_qs << rtl;
        // U+1D400 (bold A) is one code point outside both ranges, not two skipped halves.
        QTest::newRow("surrogate pair skipped, then Arabic") << u"\U0001D400 أخبار"_qs << rtl;
        // The emoji is also stored as two UTF-16 halves. Neither may decide, so the Latin word
        // does.
        QTest::newRow("emoji, then Latin") << u"\U0001F3AC Cinema"_qs << ltr;
        // A high surrogate without its low half is malformed text. The scan has to get past it and
        // still find the Arabic letters.
        QTest::newRow("lone high surrogate, then Arabic")
            << QString(QChar(0xD83C)) + u"عربي"_qs << rtl;
        QTest::newRow("Cyrillic only") << u"Новости"_qs << ltr;
    }

    void directionOf() {
        QFETCH(QString, text);
        QFETCH(int, direction);
        QCOMPARE(Browse::directionOf(text), direction);
    }

    // The value is a counter and not a flag, so entering the tab a second time is still a change
    // and still emits the signal: two calls give the value 2 and two signals.
    void liveTabEnteredOnlyGrows() {
        Browse browse;
        QSignalSpy changed(&browse, &Browse::liveTabEnteredChanged);
        QCOMPARE(browse.liveTabEntered(), 0);
        browse.enterLiveTab();
        browse.enterLiveTab();
        QCOMPARE(browse.liveTabEntered(), 2);
        QCOMPARE(changed.count(), 2);
    }

    void categoryRolesFollowPositionAndEditing() {
        CategoryListModel model;
        // Attached before the first setItems(), the tester watches every signal and index from
        // then on. In QtTest mode a broken model rule is reported as a failure of this test.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Rows 0 and 1 are fixed, rows 2 and 3 movable. "fav" has no count on purpose, for the
        // checks of a missing one.
        model.setItems({pseudo("all", 9), pseudo("fav"), real("1", 4), real("2", 5)});
        // Reads through the model on every call, so the same lambda shows the values before and
        // after a switch of the editing mode.
        auto at = [&](int row, int role) { return model.data(model.index(row), role); };
        using R = CategoryListModel::Roles;

        // The first real row cannot go above the pseudo rows; the last cannot go down.
        QCOMPARE(at(0, R::MovableRole).toBool(), false);
        QCOMPARE(at(2, R::CanMoveUpRole).toBool(), false);
        QCOMPARE(at(2, R::CanMoveDownRole).toBool(), true);
        QCOMPARE(at(3, R::CanMoveUpRole).toBool(), true);
        QCOMPARE(at(3, R::CanMoveDownRole).toBool(), false);
        // A missing count reads as -1, which keeps it apart from a category that really holds 0
        // entries; the next check then says not to show it.
        QCOMPARE(at(1, R::CountRole).toInt(), -1);
        QCOMPARE(at(1, R::CountShownRole).toBool(), false);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setEditing(true);
        // One signal has to cover the whole switch. The spy is created after setItems(), so
        // nothing from filling the model is counted.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(at(0, R::CountShownRole).toBool(), true);  // pseudo keeps its count
        QCOMPARE(at(2, R::CountShownRole).toBool(), false); // real hides it
        model.setEditing(false);
        QCOMPARE(at(2, R::CountShownRole).toBool(), true);
    }

    // Row 2 is both the first movable row and the last row of the list, so the limits from above
    // and below apply to it at once.
    void onlyRealCategoryAtTheEndHasNoArrow() {
        CategoryListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setItems({pseudo("all"), pseudo("fav"), real("only")});
        const QModelIndex only = model.index(2);
        QCOMPARE(model.data(only, CategoryListModel::CanMoveUpRole).toBool(), false);
        QCOMPARE(model.data(only, CategoryListModel::CanMoveDownRole).toBool(), false);
    }

    // Each row gives the list that follows all, a, b, c, d, and which signals the change may
    // cause. A reset makes a view start afresh, so a single moved row should be reported as a
    // move, which lets the view keep its items.
    void newListsMoveUpdateOrReset_data() {
        QTest::addColumn<QStringList>("next");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("resets");
        QTest::newRow("one row down") << QStringList{"all", "b", "a", "c", "d"} << 1 << 0;
        // Row 4 goes to row 1 and a, b, c each slip down by one. That is still a single move,
        // although four rows change their number.
        QTest::newRow("one row up over three") << QStringList{"all", "d", "a", "b", "c"} << 1 << 0;
        // The order is the same but the count of "all" is new, so the data has to be updated
        // without a move or a reset.
        QTest::newRow("same order") << QStringList{"all", "a", "b", "c", "d"} << 0 << 0;
        // Swapping a with b and c with d cannot be done by taking out one row and putting it back
        // elsewhere, so a reset is expected.
        QTest::newRow("two swaps") << QStringList{"all", "b", "a", "d", "c"} << 0 << 1;
        // The length matches, but x is not in the old list. Comparing lengths alone would not tell
        // this from a move.
        QTest::newRow("one replaced") << QStringList{"all", "a", "x", "c", "d"} << 0 << 1;
        QTest::newRow("one fewer") << QStringList{"all", "a", "b", "c"} << 0 << 1;
    }

    void newListsMoveUpdateOrReset() {
        QFETCH(QStringList, next);
        QFETCH(int, moves);
        QFETCH(int, resets);
        CategoryListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setItems({pseudo("all"), real("a"), real("b"), real("c"), real("d")});
        // The spies start after the first setItems(), so only signals caused by the second list
        // are counted.
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QList<CategoryItem> items;
        // In every case "all" goes from no count to 3. The check of its CountRole below therefore
        // shows that new data arrives with a move as well as with a reset.
        for (const QString& id : next)
            items << (id == "all" ? pseudo(id, 3) : real(id));
        model.setItems(items);
        QCOMPARE(moved.count(), moves);
        QCOMPARE(reset.count(), resets);
        QCOMPARE(ids(model), next);
        QCOMPARE(model.data(model.index(0), CategoryListModel::CountRole).toInt(), 3);
        // Starts at 1 to skip the fixed row. The arrows depend on the position, so after a move
        // they must be right for all rows: with five rows, row 1 cannot go up and row 4 cannot go
        // down.
        for (int row = 1; row < model.rowCount(); ++row) {
            QCOMPARE(model.data(model.index(row), CategoryListModel::CanMoveUpRole).toBool(),
                     row > 1);
            QCOMPARE(model.data(model.index(row), CategoryListModel::CanMoveDownRole).toBool(),
                     row < model.rowCount() - 1);
        }
    }

    // Covers the loose values QML can hand over: a number as id, and missing keys. indexOf() gives
    // -1 for an id that is not in the list.
    void itemsFromQmlValues() {
        CategoryListModel model;
        model.setItemsFromVariant({QVariantMap{{"id", 7}, {"label", "Seven"}, {"count", 3}},
                                   QVariantMap{{"id", "fav"}, {"icon", "favorite"}},
                                   QVariantMap{{"label", ""}, {"count", "n/a"}}});
        QCOMPARE(model.indexOf("7"), 0); // a numeric id is the same as its text
        QCOMPARE(model.indexOf("fav"), 1);
        QCOMPARE(model.indexOf("missing"), -1);
        QCOMPARE(model.items()[0].count, std::optional<int>(3));
        QCOMPARE(model.items()[1].count, std::nullopt);
        QCOMPARE(model.items()[2].count, std::nullopt); // not a number: no count
    }

    void categoryListEditMode() {
        QuickScene s;
        QVERIFY(s.load(kCategories));
        auto* model = s.root()->property("categories").value<CategoryListModel*>();
        // The model belongs to the scene. The tester is declared after the scene and is therefore
        // destroyed first, while the model still exists.
        QAbstractItemModelTester tester(model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // An item that does not exist counts as not shown, so the negative checks hold whether the
        // list hides an arrow or never creates it.
        auto shown = [&](const QString& name) {
            QQuickItem* item = s.item(name);
            return item && item->isVisible();
        };
        // Each row has its own item named "count", so the search has to start in the row of that
        // category. The row must exist, since the result is used without a null check.
        auto countShown = [&](const QString& id) {
            return QuickScene::find(s.item("category_" + id), "count")->isVisible();
        };
        QVERIFY(!shown("moveUp_c1"));
        QVERIFY(countShown("c1"));
        QVERIFY(!shown("resetOrder"));

        s.click(s.item("editToggle"));
        QCOMPARE(s.item("list")->property("editing").toBool(), true);
        QCOMPARE(model->editing(), true);
        QVERIFY(!shown("resetOrder")); // no custom order to drop
        QVERIFY(!shown("moveUp_all"));
        // c1 is the first movable row and c3 the last. Both keep their useless arrow on screen,
        // but inert, as the next four checks show.
        QVERIFY(shown("moveUp_c1") && shown("moveDown_c3"));
        QCOMPARE(s.item("moveUp_c1")->property("inert").toBool(), true);
        QCOMPARE(s.item("moveDown_c1")->property("inert").toBool(), false);
        QCOMPARE(s.item("moveUp_c3")->property("inert").toBool(), false);
        QCOMPARE(s.item("moveDown_c3")->property("inert").toBool(), true);
        QVERIFY(countShown("all") && countShown("fav"));
        QVERIFY(!countShown("c1") && !countShown("c2"));

        // Plays the part of a screen that has a custom order stored; the list does not work this
        // out by itself from the moves.
        s.item("list")->setProperty("resetAvailable", true);
        QVERIFY(shown("resetOrder"));
        QTRY_VERIFY(s.item("resetOrder")->x() > 0); // placed beside the toggle at the next frame
        s.click(s.item("resetOrder"));
        QCOMPARE(s.root()->property("resets").toInt(), 1);

        // Moving a row keeps the focus on the arrow that moved it, on the moved row.
        s.item("moveDown_c1")->forceActiveFocus();
        s.key(Qt::Key_Return);
        // The list only asks, with id and step. The scene's handler takes c1 out of index 2 and
        // puts it back at 3, giving all, fav, c2, c1, c3, and hands that list to the model.
        QCOMPARE(s.root()->property("moves").toStringList(), QStringList{"c1:1"});
        QCOMPARE(model->indexOf("c1"), 3);
        QCOMPARE(s.focusName(), QString("moveDown_c1"));
        s.key(Qt::Key_Return); // now last: the arrow goes inert and hands the focus on
        QCOMPARE(model->indexOf("c1"), 4);
        QCOMPARE(s.focusName(), QString("moveUp_c1"));

        // Leaving the edit mode hides the reset button although resetAvailable is still true: it
        // needs both.
        s.click(s.item("editToggle"));
        QVERIFY(!shown("moveUp_c1"));
        QVERIFY(!shown("resetOrder"));
        QVERIFY(countShown("c1"));
    }

    void categoryListKeysAndRefocus_data() {
        QTest::addColumn<QString>("language");
        // The scene is mirrored for Arabic. Up and down must work the same in both, so both
        // languages share one set of expectations.
        QTest::newRow("English") << "en";
        QTest::newRow("Arabic") << "ar";
    }

    void categoryListKeysAndRefocus() {
        QFETCH(QString, language);
        QuickScene s(language);
        QVERIFY(s.load(kCategories));
        QQuickItem* list = s.item("list");
        // A change of this number asks the list to put the focus on its selected category. The
        // value itself carries no meaning here, but it has to differ from the last one, hence 1
        // now and 2 later.
        list->setProperty("refocus", 1);
        QTRY_COMPARE(s.focusName(), QString("category_c1"));
        s.key(Qt::Key_Down);
        QCOMPARE(s.focusName(), QString("category_c2"));
        s.key(Qt::Key_Return);
        // Return only reports the choice. The scene logs it and leaves selectedId at "c1", which
        // is why the second refocus below lands on c1 again and not on c2.
        QCOMPARE(s.root()->property("picked").toStringList(), QStringList{"c2"});
        for (int i = 0; i < 3; ++i)
            s.key(Qt::Key_Up);
        // From c2 in row 3, three steps up pass c1 and fav and end on all in row 0.
        QCOMPARE(s.focusName(), QString("category_all"));
        s.key(Qt::Key_Up); // past the first row: on to the buttons above
        QCOMPARE(s.focusName(), QString("editToggle"));
        list->setProperty("refocus", 2);
        QTRY_COMPARE(s.focusName(), QString("category_c1"));
    }

    // Takes one pane through loading, error, empty and loaded in turn. Each step clears the
    // property of the state before it, so the states are tested one at a time.
    void asyncViewStates() {
        QuickScene s;
        QVERIFY(s.load(R"(
import QtQuick
import Ombrix
RemoteKeys {
    property alias pane: pane
    property int retries: 0
    focus: true
    AsyncView {
        id: pane
        objectName: "pane"
        anchors.fill: parent
        focus: true
        loading: true
        content: Text { objectName: "loaded"; text: "content" }
        onRetry: parent.retries++
    }
}
)"));
        QQuickItem* pane = s.item("pane");
        auto shown = [&](const QString& name) {
            QQuickItem* item = s.item(name);
            return item && item->isVisible();
        };
        QVERIFY(shown("asyncSpinner"));
        QVERIFY(!shown("loaded"));

        pane->setProperty("loading", false);
        // A known key is turned into a readable text; the message further down that is no key has
        // to come through as it is.
        pane->setProperty("error", "invalidLogin");
        QVERIFY(!shown("asyncSpinner"));
        QCOMPARE(s.item("asyncMessage")->property("text").toString(),
                 QString("Wrong username or password"));
        QVERIFY(shown("retryButton"));
        // The button is tried with the remote's key and then with a click. Each must report
        // exactly one retry, so the counter goes to 1 and then 2.
        s.item("retryButton")->forceActiveFocus();
        s.key(Qt::Key_Return);
        QCOMPARE(s.root()->property("retries").toInt(), 1);
        s.click(s.item("retryButton"));
        QCOMPARE(s.root()->property("retries").toInt(), 2);

        pane->setProperty("error", "HTTP 502 from upstream"); // not a key: shown unchanged
        QCOMPARE(s.item("asyncMessage")->property("text").toString(),
                 QString("HTTP 502 from upstream"));

        pane->setProperty("error", "");
        pane->setProperty("empty", true);
        QVERIFY(shown("asyncEmpty"));
        QCOMPARE(s.item("asyncEmpty")->property("text").toString(), QString("Nothing here"));
        QVERIFY(!shown("retryButton"));

        pane->setProperty("empty", false);
        QVERIFY(shown("loaded"));
        QVERIFY(!shown("asyncEmpty"));
    }

    // Covers the kinds of value a catalogue can supply. The badge needs a number above zero, so 0,
    // a missing value, undefined and the text "8" show none, while progress is shown from 0
    // upwards.
    void posterCardBadgeAndProgress() {
        QuickScene s;
        QVERIFY(s.load(R"(
import QtQuick
import Ombrix
Row {
    spacing: 10
    PosterCard { objectName: "zero"; width: 120; height: 220; title: "A"; rating: 0 }
    PosterCard { objectName: "missing"; width: 120; height: 220; title: "B" }
    PosterCard { objectName: "undef"; width: 120; height: 220; title: "C"; rating: undefined; progress: undefined }
    PosterCard { objectName: "rated"; width: 120; height: 220; title: "D"; rating: 7.25; progress: 0 }
    PosterCard { objectName: "text"; width: 120; height: 220; title: "E"; rating: "8"; progress: 0.4 }
}
)"));
        auto part = [&](const QString& card, const QString& name) {
            return QuickScene::find(s.item(card), name);
        };
        for (const char* card : {"zero", "missing", "undef", "text"})
            QVERIFY2(!part(card, "ratingBadge")->isVisible(), card);
        QVERIFY(part("rated", "ratingBadge")->isVisible());
        // 7.25 lies exactly between 7.2 and 7.3, so this pins both the single decimal and the
        // rounding up.
        QCOMPARE(part("rated", "ratingText")->property("text").toString(), QString("7.3"));

        QVERIFY(part("rated", "progressBar")->isVisible()); // 0 still shows the empty bar
        QCOMPARE(part("rated", "progressFill")->width(), 0.0);
        QVERIFY(part("text", "progressBar")->isVisible());
        QVERIFY(!part("missing", "progressBar")->isVisible());
        QVERIFY(!part("undef", "progressBar")->isVisible());
    }

    void sortButtonShowsAndStoresTheMode() {
        QuickScene s;
        // Stored before the scene is loaded, so the button meets the unknown mode when it is
        // created.
        s.settings()->setSort("movie", "xyz");
        QVERIFY(s.load(R"(
import QtQuick
import Ombrix
RemoteKeys {
    property int changes: 0
    focus: true
    SortButton { x: 20; y: 20; section: "movie"; onChanged: parent.changes++ }
}
)"));
        QQuickItem* button = s.item("sortButton");
        // An unknown mode has no translation, so its key is shown in place of a label.
        QCOMPARE(s.item("sortLabel")->property("text").toString(), QString("sort_xyz"));

        s.click(button);
        QTRY_COMPARE(s.focusName(), QString("sort_server")); // unknown mode: the first entry
        s.key(Qt::Key_Down); // after the click, the first key only shows where the focus is
        s.key(Qt::Key_Down);
        s.key(Qt::Key_Down);
        // Of the three presses the first only reveals the focus, so the other two move it two
        // entries down from sort_server.
        QCOMPARE(s.focusName(), QString("sort_az"));
        s.key(Qt::Key_Return);
        // Choosing an entry has to store the mode, report one change, update the label and give
        // the focus back to the button, or a remote would be left without a place to go on from.
        QCOMPARE(s.settings()->sortOf("movie"), QString("az"));
        QCOMPARE(s.root()->property("changes").toInt(), 1);
        QCOMPARE(s.item("sortLabel")->property("text").toString(), QString("Name A-Z"));
        QTRY_COMPARE(s.focusName(), QString("sortButton"));
    }

    void netImagePlaceholder() {
        QuickScene s;
        QVERIFY(s.load(R"(
import QtQuick
import Ombrix
Row {
    NetImage { objectName: "empty"; width: 100; height: 150; url: "" }
    NetImage { objectName: "broken"; width: 100; height: 150 }
    NetImage { objectName: "local"; width: 100; height: 150 }
    NetImage { objectName: "resource"; width: 100; height: 150 }
}
)"));
        // Set here: moc reads two slashes inside a raw string as a comment.
        s.item("broken")->setProperty("url", QStringLiteral("http://127.0.0.1:1/poster.jpg"));
        // Both addresses name things the application could open itself, a local file and a
        // resource. A server's list must not be able to make it read them, so the picture's source
        // is expected to stay empty.
        s.item("local")->setProperty("url", QStringLiteral("file:///dev/zero"));
        s.item("resource")->setProperty("url", QStringLiteral("qrc:/qt/qml/Ombrix/x.png"));
        QQuickItem* empty = s.item("empty");
        QVERIFY(QuickScene::find(empty, "placeholder")->isVisible());
        QCOMPARE(QuickScene::find(empty, "picture")->property("source").toUrl(), QUrl());
        // Server addresses that are no web address are never loaded.
        for (const char* name : {"local", "resource"}) {
            QCOMPARE(QuickScene::find(s.item(name), "picture")->property("source").toUrl(), QUrl());
            QVERIFY(QuickScene::find(s.item(name), "placeholder")->isVisible());
        }
        // This address has an allowed scheme, so it does reach the picture. It points at a port of
        // this same machine where no server is expected, so the fetch should end in an error
        // without needing a network.
        QQuickItem* broken = QuickScene::find(s.item("broken"), "picture");
        QTRY_COMPARE(broken->property("status").toInt(), 3); // Image.Error
        QVERIFY(QuickScene::find(s.item("broken"), "placeholder")->isVisible());
        // The requested decoding height follows the item's height, so a large poster does not take
        // up memory at its full size.
        QCOMPARE(broken->property("sourceSize").toSize().height(), 150);
    }

    // A delayed picture is fetched only once its address has stayed; a new address starts over.
    void netImageDelayedFetch() {
        QuickScene s;
        QVERIFY(s.load(R"(
import QtQuick
import Ombrix
NetImage { width: 100; height: 150; loadDelay: 40 }
)"));
        s.root()->setProperty("url", QStringLiteral("http://127.0.0.1:1/a.jpg"));
        QQuickItem* picture = s.item("picture");
        // Checked at once, with no event loop turn since the address was set, so the 40 ms delay
        // cannot have run out yet.
        QCOMPARE(picture->property("source").toUrl(), QUrl());
        // QTRY_COMPARE runs the event loop while it waits, which lets the timer fire. The address
        // is compared, not the picture, so it does not matter that nothing can be loaded.
        QTRY_COMPARE(picture->property("source").toUrl(), QUrl("http://127.0.0.1:1/a.jpg"));
        s.root()->setProperty("url", "http://127.0.0.1:1/b.jpg");
        QCOMPARE(picture->property("source").toUrl(), QUrl()); // never the old picture
        QTRY_COMPARE(picture->property("source").toUrl(), QUrl("http://127.0.0.1:1/b.jpg"));
    }

    void posterGridKeys_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Arabic") << "ar";
    }

    void posterGridKeys() {
        QFETCH(QString, language);
        const bool rtl = language == "ar";
        // The keys are physical and the layout is mirrored: towards the first column is left in
        // English and right in Arabic. The rest of the test uses these two names and so holds for
        // both languages.
        const Qt::Key towardStart = rtl ? Qt::Key_Right : Qt::Key_Left;
        const Qt::Key towardEnd = rtl ? Qt::Key_Left : Qt::Key_Right;
        QuickScene s(language);
        // At a width of 1000 the side tiles of 60 and the margins of 10 leave the grid 860. The
        // row arithmetic below relies on five columns at that width.
        s.view().resize(1000, 700);
        PosterModel posters(20000);
        QAbstractItemModelTester tester(&posters,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(s.load(kGrid));
        s.root()->setProperty("posters", QVariant::fromValue<QObject*>(&posters));
        QQuickItem* grid = s.item("grid");
        // The posters are created some time after the model is set, so the test waits for the
        // first before it uses any.
        QTRY_VERIFY(s.item("poster_0"));
        s.item("poster_0")->forceActiveFocus();
        const qreal cellHeight = grid->property("cellHeight").toReal();
        QVERIFY(cellHeight > 0);
        // The first poster on the start side: the right in Arabic.
        QCOMPARE(s.item("poster_1")->mapToScene({}).x() < s.item("poster_0")->mapToScene({}).x(),
                 rtl);

        // From the last fully visible row, down reaches the next row and the view follows.
        const int lastVisibleRow = int(grid->height() / cellHeight) - 1;
        for (int row = 0; row < lastVisibleRow; ++row)
            s.key(Qt::Key_Down);
        QCOMPARE(s.focusName(), QString("poster_%1").arg(5 * lastVisibleRow));
        // As long as the target row is wholly visible, the view must not scroll.
        QCOMPARE(grid->property("contentY").toReal(), 0.0);
        s.key(Qt::Key_Down);
        const int next = 5 * (lastVisibleRow + 1);
        QCOMPARE(s.focusName(), QString("poster_%1").arg(next));
        // Focus and current index have to move together, since the grid uses the index to find the
        // poster that gets the focus.
        QCOMPARE(grid->property("currentIndex").toInt(), next);
        QTRY_VERIFY(grid->property("contentY").toReal() > 0);
        // The view follows the current poster (animated) until it is wholly shown.
        auto inView = [&] {
            QQuickItem* current = s.view().activeFocusItem();
            const QRectF r = current->mapRectToItem(grid, QRectF(QPointF(), current->size()));
            return r.top() >= -1 && r.bottom() <= grid->height() + 1;
        };
        QTRY_VERIFY(inView());

        // Sideways inside a row, as the viewer sees it.
        s.key(towardEnd);
        QCOMPARE(s.focusName(), QString("poster_%1").arg(next + 1));
        s.key(towardStart);
        QCOMPARE(s.focusName(), QString("poster_%1").arg(next));

        // Far down the list, then back to the top row and out of the grid at its edges.
        for (int i = 0; i < 40; ++i)
            s.key(Qt::Key_Down);
        // 40 presses of five posters each are 200. The presses come faster than the view can
        // scroll, so none may be lost while posters are still being created.
        QCOMPARE(grid->property("currentIndex").toInt(), next + 200);
        // Sets the index first and then focuses the grid, which passes the focus on to the current
        // poster. That poster may not exist yet after a long jump, hence the wait.
        grid->setProperty("currentIndex", 0);
        grid->forceActiveFocus();
        QTRY_COMPARE(s.focusName(), QString("poster_0"));
        QTRY_VERIFY(inView());
        s.key(towardStart); // first column: on to what lies beside the grid
        QCOMPARE(s.focusName(), QString("startSide"));

        // Index 4 is the last of the five posters in the top row, so the next step towards the end
        // leaves the grid.
        grid->setProperty("currentIndex", 4);
        grid->forceActiveFocus();
        QTRY_COMPARE(s.focusName(), QString("poster_4"));
        s.key(towardEnd); // last column
        QCOMPARE(s.focusName(), QString("endSide"));

        // Index 2 is the middle column, which lies under the header tile at x 400 to 600 of 1000.
        // Waiting for the view to settle matters, because the tile above is reached from where the
        // poster is on screen.
        grid->setProperty("currentIndex", 2);
        grid->forceActiveFocus();
        QTRY_COMPARE(s.focusName(), QString("poster_2"));
        QTRY_VERIFY(inView());
        s.key(Qt::Key_Up); // top row: into the header
        QCOMPARE(s.focusName(), QString("header"));

        // Jumps to the very last of 20 000 rows; the row number reported on Return has to be the
        // model's, not that of a reused item.
        grid->setProperty("currentIndex", 19999);
        grid->forceActiveFocus();
        QTRY_COMPARE(s.focusName(), QString("poster_19999"));
        s.key(Qt::Key_Return);
        QCOMPARE(s.root()->property("activatedRow").toInt(), 19999);
    }

    // Seven posters make a full row, 0 to 4, and a short one with 5 and 6. Straight down from 3
    // would be 8, which does not exist, so the focus goes to the last poster instead of staying or
    // leaving the grid.
    void posterGridDownReachesAShortLastRow() {
        QuickScene s;
        PosterModel posters(7);
        QVERIFY(s.load(kGrid));
        s.root()->setProperty("posters", QVariant::fromValue<QObject*>(&posters));
        QTRY_VERIFY(s.item("poster_3"));
        s.item("poster_3")->forceActiveFocus();
        s.key(Qt::Key_Down);
        QCOMPARE(s.focusName(), QString("poster_6"));
    }

    // Another list in the model (a category, a sort mode) shows in the posters already made,
    // from the top, with the first poster current; the cells past a shorter list are hidden.
    void posterGridShowsAnotherListInItsPosters() {
        QuickScene s;
        PosterModel posters(40);
        QVERIFY(s.load(kGrid));
        s.root()->setProperty("posters", QVariant::fromValue<QObject*>(&posters));
        QQuickItem* grid = s.item("grid");
        QTRY_VERIFY(s.item("poster_0"));
        // Kept to compare the items themselves later: the same pointers after the switch mean the
        // posters were reused and not built anew.
        QQuickItem* first = s.item("poster_0");
        QQuickItem* sixth = s.item("poster_5");
        // The wheel scrolls it; the remote's keys move the current poster.
        const QPointF centre = grid->mapToScene(QPointF(grid->width() / 2, grid->height() / 2));
        // An angle of -240 is two notches of 120 towards the user, which scrolls down. The pixel
        // delta is left empty, as with an ordinary mouse wheel.
        QWheelEvent wheel(centre, s.view().mapToGlobal(centre), QPoint(), QPoint(0, -240),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(&s.view(), &wheel);
        QTRY_VERIFY(grid->property("contentY").toReal() > 0);
        grid->setProperty("currentIndex", 12);
        grid->forceActiveFocus();
        QTRY_COMPARE(s.focusName(), QString("poster_12"));

        // The current index is 12 and the new list ends at 6, so keeping the index would point
        // past the end. The index is checked without waiting: it has to be right as soon as the
        // reset returns.
        posters.replace(7, "Other");
        QCOMPARE(grid->property("currentIndex").toInt(), 0);
        QTRY_COMPARE(s.focusName(), QString("poster_0"));
        QCOMPARE(grid->property("contentY").toReal(), 0.0);
        // Compares the pointer before the next line reads through it. Had the grid replaced its
        // posters, the test would end here and not touch a deleted item.
        QCOMPARE(s.item("poster_0"), first);
        QCOMPARE(first->property("title").toString(), QString("Other 0"));
        QCOMPARE(s.item("poster_5"), sixth);
        QVERIFY(!s.item("poster_7")); // past the end: no poster, visible or not
        QCOMPARE(shownPosters(grid), (QStringList{"poster_0", "poster_1", "poster_2", "poster_3",
                                                  "poster_4", "poster_5", "poster_6"}));
        // A step down from 0 gives 5 and so shows that the keys use the new list and its five
        // columns.
        s.key(Qt::Key_Down);
        QCOMPARE(s.focusName(), QString("poster_5"));
    }

    // Each named list keeps its scroll position and current poster while others are shown;
    // the same list in another order, and a place whose poster is past its new end, start at
    // the top.
    void posterGridKeepsEachPlace() {
        QuickScene s;
        PosterModel posters(200);
        QVERIFY(s.load(kGrid));
        // The place is named before the model arrives, so the position reached in this list is
        // kept under "a".
        s.root()->setProperty("place", "a");
        s.root()->setProperty("posters", QVariant::fromValue<QObject*>(&posters));
        QQuickItem* grid = s.item("grid");
        QTRY_VERIFY(s.item("poster_0"));
        grid->setProperty("currentIndex", 123);
        grid->forceActiveFocus();
        QTRY_COMPARE(s.focusName(), QString("poster_123"));
        QTRY_VERIFY(grid->property("contentY").toReal() > 0);
        // Remembered so that the return to "a" can be checked against the exact scroll position
        // and not just the poster.
        const qreal aY = grid->property("contentY").toReal();

        // The place changes before the list does. At the reset the grid then knows which list is
        // coming, and can store the old position and look up the new one.
        auto show = [&](const char* place, int rows, const char* prefix) {
            s.root()->setProperty("place", place);
            posters.replace(rows, prefix);
        };
        show("b", 30, "B");
        QCOMPARE(grid->property("currentIndex").toInt(), 0);
        QCOMPARE(grid->property("contentY").toReal(), 0.0);
        QTRY_COMPARE(s.focusName(), QString("poster_0"));
        // Moves on in "b" as well, so that both places have a position of their own to come back
        // to: 123 in "a" and 5 in "b".
        s.key(Qt::Key_Down);
        QCOMPARE(s.focusName(), QString("poster_5"));

        show("a", 200, "A");
        // Checked without waiting, so the old position has to be there at once and not be reached
        // by scrolling from the top.
        QCOMPARE(grid->property("currentIndex").toInt(), 123);
        QCOMPARE(grid->property("contentY").toReal(), aY);
        QTRY_COMPARE(s.focusName(), QString("poster_123"));
        // The prefix was "Movie" when poster 123 was first shown, so "A 123" proves that the place
        // was restored on the new data.
        QCOMPARE(s.item("poster_123")->property("title").toString(), QString("A 123"));
        show("b", 30, "B");
        QTRY_COMPARE(s.focusName(), QString("poster_5"));

        QCoreApplication::processEvents(); // the switch is over
        posters.replace(30, "B sorted");   // no other place: a new order from the top
        QTRY_COMPARE(s.focusName(), QString("poster_0"));
        // The place "a" remembers poster 123, but the list now ends at 99, so the remembered
        // position is dropped and the grid starts at the top.
        show("a", 100, "A");
        QCOMPARE(grid->property("currentIndex").toInt(), 0);
        QCOMPARE(grid->property("contentY").toReal(), 0.0);
    }

    // No backdrop is given and the plot and one fact are empty, so the test covers both missing
    // and empty values.
    void detailLayoutOmitsWhatIsEmpty() {
        QuickScene s;
        QVERIFY(s.load(R"(
import QtQuick
import Ombrix
DetailLayout {
    title: "Film"
    chips: ["2024", "1h 40m"]
    facts: ({ genre: "Drama", director: "", cast: "A, B" })
    plot: ""
}
)"));
        QVERIFY(!s.item("backdrop")->isVisible());
        QVERIFY(!s.item("plot")->isVisible());
        QQuickItem* genre = s.item("fact_genre");
        // The key "genre" becomes a label in front of the value; the item's name is built from the
        // key and so stays the same in any language.
        QCOMPARE(genre->property("text").toString(), QString("Genre: Drama"));
        QVERIFY(!s.item("fact_director")->isVisible());
        // The empty fact takes no line: the next one follows the first directly.
        QQuickItem* cast = s.item("fact_cast");
        // The only gap allowed is the spacing of 4. Had the hidden director kept its line or a
        // spacing of its own, the cast would sit lower.
        QCOMPARE(cast->y(), genre->y() + genre->height() + 4);
    }

    void browseLayoutHeader_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("hint");
        QTest::newRow("movie") << "movie"
                               << "Movies"
                               << "Search movies";
        QTest::newRow("series") << "series"
                                << "Series"
                                << "Search series";
        QTest::newRow("live") << "live"
                              << "Live"
                              << "Search channels";
        // A kind that is not known falls back to the texts of the live section, so the header is
        // never blank.
        QTest::newRow("unknown kind") << "radio"
                                      << "Live"
                                      << "Search channels";
    }

    void browseLayoutHeader() {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, hint);
        QuickScene s;
        QVERIFY(s.load(R"(
import QtQuick
import Ombrix
RemoteKeys {
    property alias layout: layout
    property var searches: []
    focus: true
    BrowseLayout {
        id: layout
        anchors.fill: parent
        categoryPane: Rectangle { objectName: "categories"; color: "red" }
        itemPane: Rectangle { objectName: "items"; color: "blue" }
        onSearchChanged: text => parent.searches.push(text)
    }
}
)"));
        auto* layout = s.root()->property("layout").value<QQuickItem*>();
        // Set after loading, so title and hint have to follow a change of kind and not just its
        // first value.
        layout->setProperty("kind", kind);
        QCOMPARE(s.item("sectionTitle")->property("text").toString(), title);
        QQuickItem* field = s.item("searchField");
        QCOMPARE(field->property("hint").toString(), hint);
        // The two panes are handed in as components. The check on ancestors shows that each was
        // created in its own place and the two were not swapped.
        QVERIFY(s.item("categoryCard")->isAncestorOf(s.item("categories")));
        QVERIFY(s.item("itemPane")->isAncestorOf(s.item("items")));

        // The search field is a wrapper, and the typing goes to the item named "input" inside it.
        QuickScene::find(field, "input")->forceActiveFocus();
        s.type("ab");
        // Every keystroke reports the whole text so far, not just the new letter: "a", then "ab".
        QCOMPARE(s.root()->property("searches").toStringList(), (QStringList{"a", "ab"}));
    }
};

// Supplies main() and runs the slots of the class. The moc output is included below because a
// class with Q_OBJECT that lives in a .cpp file needs its generated code compiled along with it;
// without that the program would not link.
QTEST_MAIN(TestBrowseWidgets)
#include "tst_browse_widgets.moc"
