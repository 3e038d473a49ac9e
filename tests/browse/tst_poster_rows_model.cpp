/*
 * Checks a model that folds a flat list into rows of cells, by changing a small source list and
 * reading what the rows model makes of it. Titles is that source and sends the usual reset,
 * insert, remove and change signals of a Qt model. Changes writes down the signals the rows model
 * sends in answer, and row() reads the cells back as titles. In the tests that use it, the
 * recorder is attached after the first fill, so its log holds just the steps that follow.
 */
#include "controllers/browse/poster_rows_model.h"

#include <QAbstractItemModelTester>
#include <QAbstractListModel>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Titles with a rating each and a role the rows do not carry.
class Titles : public QAbstractListModel {
public:
    enum { TitleRole = Qt::UserRole + 1, RatingRole, FavoriteRole };

    void replace(const QStringList& titles) {
        beginResetModel();
        _titles = titles;
        endResetModel();
    }
    void insert(int at, const QString& title) {
        beginInsertRows({}, at, at);
        _titles.insert(at, title);
        endInsertRows();
    }
    void remove(int at) {
        beginRemoveRows({}, at, at);
        _titles.removeAt(at);
        endRemoveRows();
    }
    // The title is written whatever the roles say; they only decide what the signal announces. An
    // empty list means all roles in Qt, so a caller can pass {} for an unspecified change.
    void rename(int at, const QString& title, QList<int> roles = {TitleRole}) {
        _titles[at] = title;
        emit dataChanged(index(at), index(at), roles);
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(_titles.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == TitleRole)
            return _titles.at(index.row());
        // Odd rows are rated with their own number and even rows have no rating: item 0 gives an
        // invalid value, item 1 gives 1. That puts both cases among the first two items.
        if (role == RatingRole)
            return index.row() % 2 ? QVariant(index.row()) : QVariant();
        return {};
    }
    QHash<int, QByteArray> roleNames() const override {
        return {{TitleRole, "title"}, {RatingRole, "rating"}, {FavoriteRole, "favorite"}};
    }

private:
    QStringList _titles;
};

QStringList numbered(int n, const QString& prefix = QStringLiteral("t")) {
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << prefix + QString::number(i);
    return out;
}

// The titles of a row's cells.
QStringList row(const PosterRowsModel& rows, int r) {
    // A row that does not exist has an invalid index, whose data turns into an empty list, so the
    // result is empty. A cell without a title shows up as an empty string, not as a missing entry.
    QStringList out;
    for (const QVariant& cell : rows.index(r).data(PosterRowsModel::CellsRole).toList())
        out << cell.toMap().value("title").toString();
    return out;
}

// Every signal of the rows model, in order, as "insert 2-3", "remove 1-1", "change 0-4",
// "reset", "replaced".
class Changes : public QObject {
public:
    // The connections are direct, since all objects live in one thread, so the log keeps the exact
    // order in which the signals were sent. With this object as context they end when it is
    // destroyed.
    explicit Changes(PosterRowsModel& rows) {
        connect(&rows, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int a, int b) {
                    seen << QString("insert %1-%2").arg(a).arg(b);
                });
        connect(&rows, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int a, int b) {
                    seen << QString("remove %1-%2").arg(a).arg(b);
                });
        connect(&rows, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& a, const QModelIndex& b) {
                    seen << QString("change %1-%2").arg(a.row()).arg(b.row());
                });
        connect(&rows, &QAbstractItemModel::modelReset, this, [this] { seen << "reset"; });
        connect(&rows, &PosterRowsModel::replaced, this, [this] { seen << "replaced"; });
    }
    // Hands out the log and empties it, so each check sees only the signals since the one before.
    QStringList take() { return std::exchange(seen, {}); }
    QStringList seen;
};

} // namespace

class TestPosterRowsModel : public QObject {
    Q_OBJECT

private slots:
    void rowsOfTheItems_data() {
        // The number of rows is items divided by columns, rounded up: 12 items in 5 columns give 3
        // rows, the last with t10 and t11. A column count of 0 is taken as 1, which avoids
        // dividing by nothing.
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("lastRow");
        QTest::newRow("none") << 0 << 5 << 0 << QStringList();
        QTest::newRow("one short row") << 3 << 5 << 1 << numbered(3);
        QTest::newRow("one whole row") << 5 << 5 << 1 << numbered(5);
        QTest::newRow("a short last row") << 12 << 5 << 3 << QStringList{"t10", "t11"};
        QTest::newRow("one column") << 3 << 1 << 3 << QStringList{"t2"};
        QTest::newRow("no columns is one") << 2 << 0 << 2 << QStringList{"t1"};
    }

    void rowsOfTheItems() {
        QFETCH(int, items);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QStringList, lastRow);
        Titles titles;
        titles.replace(numbered(items));
        PosterRowsModel model;
        // The tester follows the model's signals and checks that indexes, counts and parents agree
        // at each step; a breach fails the running test. It is declared after the model and so is
        // destroyed before it.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setColumns(columns);
        model.setCellRoles({"title", "rating", "absent"});
        model.setSource(&titles);
        QCOMPARE(model.rowCount(), rows);
        QCOMPARE(model.count(), items);
        if (rows > 0)
            QCOMPARE(row(model, rows - 1), lastRow);
        QVERIFY(!model.index(rows).data(PosterRowsModel::CellsRole).isValid());
        // Only the carried roles the source has, with what they hold (no rating: undefined).
        if (items > 1) {
            const QVariantList first = model.index(0).data(PosterRowsModel::CellsRole).toList();
            QCOMPARE(first.at(0).toMap().keys(), (QStringList{"rating", "title"}));
            QVERIFY(!first.at(0).toMap().value("rating").isValid());
            // The second item is the second cell of row 0, unless there is a single column: then
            // it is the only cell of row 1.
            const QVariantMap second =
                columns > 1
                    ? first.at(1).toMap()
                    : model.index(1).data(PosterRowsModel::CellsRole).toList().at(0).toMap();
            QCOMPARE(second.value("rating"), QVariant(1));
        }
    }

    // Another list in the source (a category, a sort mode) changes the rows the view shows and
    // adds or takes rows at the end: the view never sees a reset.
    void aResetOfTheItemsChangesRowsInPlace() {
        Titles titles;
        titles.replace(numbered(12));
        PosterRowsModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setCellRoles({"title"});
        model.setSource(&titles);
        Changes changes(model);
        QSignalSpy counted(&model, &PosterRowsModel::countChanged);

        // Twelve items fill three rows of five and 23 need five. Rows 3 and 4 are inserted first,
        // then the three old rows are announced as changed, and "replaced" comes last, when the
        // rows are complete.
        titles.replace(numbered(23, "b"));
        QCOMPARE(changes.take(), (QStringList{"insert 3-4", "change 0-2", "replaced"}));
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(row(model, 2), (QStringList{"b10", "b11", "b12", "b13", "b14"}));
        QCOMPARE(row(model, 4), (QStringList{"b20", "b21", "b22"}));

        titles.replace(numbered(4, "c"));
        QCOMPARE(changes.take(), (QStringList{"remove 1-4", "change 0-0", "replaced"}));
        QCOMPARE(row(model, 0), numbered(4, "c"));

        titles.replace(numbered(2, "d")); // as many rows: only changed
        QCOMPARE(changes.take(), (QStringList{"change 0-0", "replaced"}));
        // With no items left there is no row to change, so the removal is followed by "replaced"
        // alone.
        titles.replace({});
        QCOMPARE(changes.take(), (QStringList{"remove 0-0", "replaced"}));
        // The item count went 12, 23, 4, 2, 0: four changes, although the step from 4 to 2 left
        // the number of rows alone.
        QCOMPARE(counted.count(), 4);
        QCOMPARE(model.count(), 0);
    }

    // Items added or taken shift every later item: the rows from theirs on change.
    void insertedAndRemovedItemsShiftTheLaterRows() {
        Titles titles;
        titles.replace(numbered(10));
        PosterRowsModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setCellRoles({"title"});
        model.setSource(&titles);
        Changes changes(model);

        // Item 7 lies in row 1 (7 / 5), so row 0 stays quiet. The eleventh item needs a third row,
        // and t9 is pushed into it.
        titles.insert(7, "new");
        QCOMPARE(changes.take(), (QStringList{"insert 2-2", "change 1-1"}));
        QCOMPARE(row(model, 1), (QStringList{"t5", "t6", "new", "t7", "t8"}));
        QCOMPARE(row(model, 2), QStringList{"t9"});

        // Taking item 0 moves all the others, so both remaining rows change; ten items fit in two
        // rows and the third goes.
        titles.remove(0);
        QCOMPARE(changes.take(), (QStringList{"remove 2-2", "change 0-1"}));
        QCOMPARE(row(model, 1), (QStringList{"t6", "new", "t7", "t8", "t9"}));
    }

    // A change of an item's carried role reaches its row; one of a role the cells do not
    // carry (the hearts of the whole list, say) reaches none.
    void changedItemsReachTheirRowOnly() {
        Titles titles;
        titles.replace(numbered(12));
        PosterRowsModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setCellRoles({"title", "rating"});
        model.setSource(&titles);
        Changes changes(model);

        // Item 11 is in row 11 / 5 = 2, and item 6 below is in row 1.
        titles.rename(11, "last");
        QCOMPARE(changes.take(), QStringList{"change 2-2"});
        QCOMPARE(row(model, 2), (QStringList{"t10", "last"}));
        titles.rename(6, "any", {}); // every role
        QCOMPARE(changes.take(), QStringList{"change 1-1"});
        titles.rename(0, "t0", {Titles::FavoriteRole});
        QCOMPARE(changes.take(), QStringList());
    }

    void aSourceGoneLeavesNoRows() {
        auto titles = std::make_unique<Titles>();
        titles->replace(numbered(7));
        PosterRowsModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSource(titles.get());
        QCOMPARE(model.rowCount(), 2);
        // The source is destroyed while the model still refers to it. The model has to drop its
        // rows and its pointer without being told by a call to setSource().
        titles.reset();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.source(), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestPosterRowsModel)
#include "tst_poster_rows_model.moc"
