/*
 * Tests the way of a catalogue from the server's JSON to the rows on screen. Decoded lists carry
 * an index of ready-made orders, and sortItems() serves as the plain reference these orders are
 * compared with. The counts per category, the list model with its selection, filter and progress,
 * and the client that shares one catalogue among its callers are then tested on top. Small
 * hand-made catalogues cover the edge cases, and generated ones reach the sizes at which sorting
 * takes other routes or uses two threads. Asynchronous results are awaited with finishes(), which
 * keeps the event loop running.
 */
#include "controllers/browse/catalogue_model.h"
#include "fakes/catalogue_generator.h"
#include "fakes/fake_xtream_server.h"
#include "services/accounts/personal_library.h"
#include "services/catalogue/catalogue.h"
#include "services/catalogue/category_counts.h"
#include "services/catalogue/sort_items.h"
#include "services/settings/preferences.h"
#include "services/xtream/xtream_api.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// Holds just the three keys a sort reads. sorted() passes accessors for them, so sortItems() can
// be tested without any catalogue type.
struct Item {
    QString name;
    qint64 added = 0;
    std::optional<double> rating;
};

QList<Item> itemsOf(const QStringList& names, const QList<qint64>& added = {},
                    const QList<std::optional<double>>& ratings = {}) {
    QList<Item> items;
    // value() gives a default past the end of a list, so a caller fills in only the column it
    // sorts by: missing stamps become 0 and missing ratings stay unset.
    for (qsizetype i = 0; i < names.size(); ++i)
        items.append({names.at(i), added.value(i), ratings.value(i)});
    return items;
}

QList<Item> sorted(const QList<Item>& items, const QString& mode) {
    return sortItems(
        items, mode, [](const Item& i) { return i.added; }, [](const Item& i) { return i.name; },
        [](const Item& i) { return i.rating; });
}

template <class T> QStringList namesOf(const QList<T>& items) {
    QStringList names;
    for (const T& item : items)
        names << item.name;
    return names;
}

VodStream movie(const QString& id, const QString& name, const QString& category,
                std::optional<double> rating = {}, qint64 added = 0) {
    return VodStream{id, name, "http://img/" + id, category, rating, "mp4", added};
}

// Four movies in categories 1, 1, 2 and 9.
VodCatalogue fourMovies() {
    // Alien has no rating while Brazil is rated 0.0, so the tests can tell "unrated" from "rated
    // zero". The stamps 300, 100, 200 and 400 give a newest-first order that differs from the
    // server's.
    return VodCatalogue::of({movie("11", "Heat", "1", 7.5, 300), movie("12", "alien", "1", {}, 100),
                             movie("21", "Brazil", "2", 0.0, 200),
                             movie("91", "Zodiac", "9", 9.0, 400)});
}

QStringList column(const QAbstractItemModel& model, int role) {
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.data(model.index(row, 0), role).toString();
    return values;
}

template <class T> QFuture<T> failed() {
    QPromise<T> promise;
    promise.start();
    // The exception must be set before finish(): a finished promise ignores it. The future handed
    // back is already finished, and reading its result throws.
    promise.setException(
        std::make_exception_ptr(XtreamException(XtreamException::connectionError)));
    promise.finish();
    return promise.future();
}

template <class T> bool finishes(const QFuture<T>& future) {
    // Waiting this way processes events, which network replies and continuations bound to an
    // object need in order to run; a blocking wait would hold them up. A failed future counts as
    // finished too, so callers check the outcome themselves.
    return QTest::qWaitFor([&] { return future.isFinished(); }, 10000);
}

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT

private slots:
    // ---- sortItems ------------------------------------------------------------------------

    void sortItemsOrders_data() {
        QTest::addColumn<QList<Item>>("items");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("expected");

        // Compared by lower-cased code units, a (0x61) precedes b (0x62) and z (0x7A), then come ä
        // (0xE4) and the Arabic letters (0x0600 on). Without the folding, capital B (0x42) would
        // stand before small a. No language's collation is applied, or Ä would sit near A.
        const auto mixed = itemsOf({"Bravo", "alpha", "مرحبا", "Zulu", "Ärger"});
        QTest::newRow("az: small a before capital B, Latin before Arabic, code units")
            << mixed << "az" << QStringList{"alpha", "Bravo", "Zulu", "Ärger", "مرحبا"};
        QTest::newRow("za: the reverse")
            << mixed << "za" << QStringList{"مرحبا", "Ärger", "Zulu", "Bravo", "alpha"};
        QTest::newRow("added: newest first") << itemsOf({"old", "new", "mid"}, {1, 3, 2}) << "added"
                                             << QStringList{"new", "mid", "old"};
        QTest::newRow("rating: 0.0 before unrated")
            << itemsOf({"unrated", "zero", "good"}, {}, {std::nullopt, 0.0, 7.5}) << "rating"
            << QStringList{"good", "zero", "unrated"};
        QTest::newRow("rating: NaN counts as unrated")
            << itemsOf({"nan", "low"}, {}, {std::numeric_limits<double>::quiet_NaN(), 0.5})
            << "rating" << QStringList{"low", "nan"};
        // The stamps must be compared, not subtracted: max minus min does not fit in a qint64. The
        // two fives are equal and keep the order they came in.
        QTest::newRow("added: far-apart and negative stamps, ties in server order")
            << itemsOf({"five", "minus", "five again", "max", "min", "zero"},
                       {5, -3, 5, std::numeric_limits<qint64>::max(),
                        std::numeric_limits<qint64>::min(), 0})
            << "added" << QStringList{"max", "five", "five again", "zero", "minus", "min"};
        // Unrated stands between 0.0 and -2.5, which agrees with the -1 used for it in the index
        // test below. The rating 1e-300 is still above zero, which it would not be after rounding
        // to a float.
        QTest::newRow("rating: -0.0 ties with 0.0, negatives below unrated")
            << itemsOf({"minus zero", "zero", "negative", "tiny", "unrated"}, {},
                       {-0.0, 0.0, -2.5, 1e-300, std::nullopt})
            << "rating" << QStringList{"tiny", "minus zero", "zero", "unrated", "negative"};
        for (const char* mode : {"server", "sort_weird", ""})
            QTest::newRow(qPrintable(QStringLiteral("\"%1\" keeps server order").arg(mode)))
                << mixed << mode << namesOf(mixed);
    }

    void sortItemsOrders() {
        QFETCH(QList<Item>, items);
        QFETCH(QString, mode);
        QFETCH(QStringList, expected);
        const QStringList before = namesOf(items);
        QCOMPARE(namesOf(sorted(items, mode)), expected);
        QCOMPARE(namesOf(items), before); // the input is never changed
    }

    // Names are lower-cased as QString does, in full, whichever path they take.
    void foldedNamesAreFullLowerCase() {
        // Folding can change a name's length: İ becomes i followed by a combining dot. \U00010400
        // has a lower-case form but is stored as a surrogate pair, so folding one code unit at a
        // time would miss it. The empty name still has to take up a place, since names are found
        // by row number.
        const QStringList names{"",      "ABC xyz", "مرحبا Ab – ﻻ", "İstanbul",
                                "ΣΟΦΙΑ", "Ärger",   "\U0001D400BC", "\U00010400x"};
        FoldedNames folded;
        for (const QString& name : names)
            folded.append(name);
        QCOMPARE(folded.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(folded.at(i).toString(), names.at(i).toLower());
    }

    // The name order is that of comparing the folded names code unit by code unit, ties in row
    // order, at every length a list takes a different route through the sort (comparisons, a
    // byte at a time, a code unit at a time, on two threads).
    void nameOrderComparesCodeUnits_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("twoThreads");
        QTest::newRow("short list") << 60 << false;
        QTest::newRow("some hundreds") << 700 << false;
        QTest::newRow("tens of thousands") << 30000 << false;
        QTest::newRow("tens of thousands, two threads") << 30000 << true;
    }
    void nameOrderComparesCodeUnits() {
        QFETCH(int, count);
        QFETCH(bool, twoThreads);
        // Names sharing prefixes longer than one sort step, equal names, names that are a
        // prefix of others, embedded U+0000, Arabic, digits, mixed case and pairs beyond the
        // basic plane.
        const QStringList heads{"",
                                "The Last ",
                                "the last of the ",
                                "AR: ",
                                "فيلم ",
                                "مسلسل الحلقة ",
                                "2",
                                "10 ",
                                QString(QChar(0)),
                                "a" + QString(QChar(0)),
                                "\U0001F3AC "};
        const QStringList tails{"",       "a",       "A",          "Zulu",
                                "zulu 2", "zulu 10", "Ärger",      "مرحبا",
                                "ب",      "ﻻ",       "\U0001D400", "x" + QString(QChar(0)) + "y",
                                " "};
        FoldedNames names;
        QStringList folded;
        for (int i = 0; i < count; ++i) {
            // A spread that repeats: equal names at far-apart rows.
            const quint32 k = quint32(i) * 2654435761u;
            // Different bits of k choose the head, the tail and the number. For i = 0 all of them
            // are 0, which gives the name "0". With 11 heads, 13 tails and 50 numbers or none
            // there are at most 11 * 13 * 51 = 7293 names, so a list of 30000 is bound to hold
            // equal ones.
            QString name = heads.at(k % heads.size()) + tails.at((k >> 8) % tails.size());
            if ((k >> 16) % 3 == 0)
                name += QString::number((k >> 20) % 50);
            names.append(name);
            // The reference sorts the text as folded by FoldedNames itself, so a failure here
            // points at the order and not at the folding, which has its own test above.
            folded << names.at(i).toString();
        }
        QList<int> expected(count);
        std::iota(expected.begin(), expected.end(), 0);
        // Starting from 0, 1, 2 and so on, a stable sort leaves equal names in row order. That
        // fixes a single right answer, so the whole lists can be compared.
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            return QStringView(folded.at(a)).compare(QStringView(folded.at(b))) < 0;
        });
        const QList<int> order = SortOrder::byName(names, twoThreads);
        QCOMPARE(order, expected);
        // Descending turns the names around but not the ties: equal names still stand in row
        // order. Simply reading the ascending order backwards would therefore be wrong wherever
        // names repeat.
        QList<int> descending = expected;
        std::stable_sort(descending.begin(), descending.end(), [&](int a, int b) {
            return QStringView(folded.at(a)).compare(QStringView(folded.at(b))) > 0;
        });
        QCOMPARE(SortOrder::byNameDescending(order, names), descending);
    }

    void sortModesInMenuOrder() {
        QCOMPARE(sortModes(), (QStringList{"server", "added", "az", "za", "rating"}));
        // The numeric value of a SortMode is also its place in sortModes(). A mode added to one
        // and not at the same place in the other breaks this.
        for (const QString& mode : sortModes())
            QCOMPARE(sortModes().at(int(sortModeOf(mode))), mode);
        // Mode names are matched by exact case, and what is not recognised means the server's
        // order.
        QCOMPARE(sortModeOf("AZ"), SortMode::Server);
    }

    // ---- the index --------------------------------------------------------------------------

    // The index's orders, whole and per category, are sortItems's on a catalogue as real
    // servers send it; and each is sorted by the Part's comparison on its own. A list this
    // large is indexed on two threads, the names sorted in two parts.
    void indexOrdersAreThoseOfSortItems_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("one thread") << 4000;
        QTest::newRow("two threads") << 12000;
    }
    void indexOrdersAreThoseOfSortItems() {
        QFETCH(int, count);
        const auto movies = XtreamDecoder::vodStreams(CatalogueGenerator::vodStreams(count, 60));
        // The count is checked along with the decoding, since a dropped record would shift the row
        // numbers used below. A failed check leaves the function, so the list is not read when
        // decoding failed.
        QVERIFY(movies && movies->size() == count);
        const auto index = CatalogueIndex::of(*movies);
        auto sortedMovies = [](const QList<VodStream>& list, const QString& mode) {
            return sortItems(
                list, mode, [](const VodStream& m) { return m.added; },
                [](const VodStream& m) { return m.name; },
                [](const VodStream& m) { return m.rating; });
        };
        // Turns row numbers of the index into the records they stand for, in the same order, so
        // they can be compared with sorted lists.
        auto pick = [&](const QList<int>& rows) {
            QList<VodStream> out;
            for (int row : rows)
                out << movies->at(row);
            return out;
        };
        const QStringList ids = index->categoryIds();
        QCOMPARE(ids.size(), 60);
        // The unknown id must add no rows and must not disturb those of the three real categories.
        const QSet<QString> some{ids.at(0), ids.at(7), ids.at(33), "no such id"};
        for (const QString& modeName : sortModes()) {
            const SortMode mode = sortModeOf(modeName);
            const QList<VodStream> whole = pick(index->rows(mode));
            QCOMPARE(whole, sortedMovies(*movies, modeName));
            // Neighbours are compared once more without sortItems(): if it and the index went
            // wrong in the same way, the comparison above would still pass.
            for (qsizetype i = 1; i < whole.size(); ++i) {
                const VodStream &a = whole.at(i - 1), &b = whole.at(i);
                switch (mode) {
                case SortMode::Az:
                    QVERIFY(a.name.toLower() <= b.name.toLower());
                    break;
                case SortMode::Za:
                    QVERIFY(a.name.toLower() >= b.name.toLower());
                    break;
                case SortMode::Added:
                    QVERIFY(a.added >= b.added);
                    break;
                case SortMode::Rating:
                    // With -1 for a missing rating, a title rated 0.0 ranks above an unrated one.
                    QVERIFY(a.rating.value_or(-1) >= b.rating.value_or(-1));
                    break;
                case SortMode::Server:
                    break;
                }
            }
            QList<VodStream> inSome;
            for (const QString& id : ids) {
                QList<VodStream> ofCategory;
                for (const VodStream& m : *movies)
                    if (m.categoryId == id)
                        ofCategory << m;
                // The expected rows are filtered first, in server order, and sorted afterwards.
                // Ties inside a category must therefore follow the server's order as well.
                QCOMPARE(pick(index->rows(id, mode)), sortedMovies(ofCategory, modeName));
            }
            // Here the sorted whole is filtered instead. Several categories give one merged order,
            // not one category after another.
            for (const VodStream& m : whole)
                if (some.contains(m.categoryId))
                    inSome << m;
            QCOMPARE(pick(index->rows(some, mode)), inSome);
        }
        QCOMPARE(index->rows(QSet<QString>(ids.cbegin(), ids.cend()), SortMode::Az),
                 index->rows(SortMode::Az));
        QVERIFY(index->rows("no such id", SortMode::Az).isEmpty());
    }

    void indexTakesOddCategoriesAndNames() {
        // Empty ids and names, a NaN rating, and ids that are numbers in one list and text in
        // another (the records read both as text).
        const auto index = CatalogueIndex::of(
            QList<CatalogueIndex::Keys>{{"", "", 0, std::nullopt},
                                        {"7", "Seven", 5, std::numeric_limits<double>::quiet_NaN()},
                                        {"", "Nameless category", 9, 3.0},
                                        {"7", "", 1, 1.0}});
        QCOMPARE(index->categoryIds(), (QStringList{"", "7"}));
        // The nameless row 0 comes before "Nameless category", as an empty name is less than any
        // other.
        QCOMPARE(index->rows("", SortMode::Az), (QList<int>{0, 2}));
        QCOMPARE(index->rows("7", SortMode::Rating), (QList<int>{3, 1}));
        // Rows 0 and 3 both have an empty name and stay in that order, even though the names
        // descend.
        QCOMPARE(index->rows(SortMode::Za), (QList<int>{1, 2, 0, 3}));
        // Asking for "7" twice counts it once: the total is 2 + 2 = 4, not 6. In the next line an
        // id without items gets no entry of its own, while "all" is there even at 0.
        QCOMPARE(index->counts({"", "7", "7"}), (CategoryCounts{{"", 2}, {"7", 2}, {"all", 4}}));
        QCOMPARE(CatalogueIndex::empty()->counts({"1"}), (CategoryCounts{{"all", 0}}));
        QVERIFY(CatalogueIndex::empty()->rows(SortMode::Added).isEmpty());

        const QByteArray body = R"([{"stream_id":1,"name":"A","category_id":7},
                                    {"stream_id":"2","name":"B","category_id":"7"},
                                    {"stream_id":3,"name":null,"category_id":null},
                                    "not an object"])";
        // The number 7 and the text "7" land in one category, a null category becomes the empty
        // id, and the entry that is not an object is skipped. Three of the four entries remain,
        // and the index has to cover exactly those.
        const auto decoded = XtreamDecodeJob{body, XtreamParser::LiveStreams}.run();
        QVERIFY(decoded);
        const auto& channels = std::get<LiveCatalogue>(*decoded);
        QCOMPARE(channels.items.size(), 3);
        QCOMPARE(channels.index->size(), 3);
        QCOMPARE(channels.index->count("7"), 2);
        QCOMPARE(channels.index->count(""), 1);
    }

    // ---- categoryCounts ---------------------------------------------------------------------

    void categoryCountsOfTheVisibleCategories() {
        QObject context;
        QPromise<VodCatalogue> load;
        QPromise<QStringList> ids;
        load.start();
        ids.start();
        auto counts = categoryCounts(&context, load.future(), ids.future());
        // Both promises are still open here, so the test decides the order of arrival. One answer
        // alone must not finish the counts.
        ids.addResult(QStringList{"1", "2"}); // the ids may come first
        ids.finish();
        QVERIFY(!counts.isFinished());
        load.addResult(fourMovies());
        load.finish();
        QVERIFY(finishes(counts));
        // Category 9 was not among the ids, so its movie is missing from "all" too: 2 + 1 = 3 of
        // the four movies.
        QCOMPARE(counts.result(), (CategoryCounts{{"1", 2}, {"2", 1}, {"all", 3}}));
    }

    void categoryCountsFailures_data() {
        QTest::addColumn<bool>("loadFails");
        QTest::addColumn<bool>("idsFail");
        QTest::newRow("the list fails") << true << false;
        QTest::newRow("the ids fail") << false << true;
        QTest::newRow("both fail") << true << true;
    }

    void categoryCountsFailures() {
        QFETCH(bool, loadFails);
        QFETCH(bool, idsFail);
        QObject context;
        auto counts = categoryCounts(
            &context, loadFails ? failed<VodCatalogue>() : QtFuture::makeReadyFuture(fourMovies()),
            idsFail ? failed<QStringList>() : QtFuture::makeReadyFuture(QStringList{"1"}));
        QVERIFY(finishes(counts));
        // A failure of either input arrives as an empty optional in a normally finished future.
        // Callers can read the result without catching an exception.
        QCOMPARE(counts.result(), std::nullopt);
    }

    // ---- the model --------------------------------------------------------------------------

    void modelSelectsSortsAndFilters() {
        CatalogueModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counted(&model, &CatalogueModel::countChanged);
        QCOMPARE(model.count(), 0);

        model.setCatalogue(fourMovies());
        // Before any selection is made the model shows the whole catalogue in the server's order.
        QCOMPARE(column(model, CatalogueModel::TitleRole),
                 (QStringList{"Heat", "alien", "Brazil", "Zodiac"}));
        model.select("1", "az");
        QCOMPARE(column(model, CatalogueModel::TitleRole), (QStringList{"alien", "Heat"}));
        model.select(QStringList{"1", "2"}, "rating");
        QCOMPARE(column(model, CatalogueModel::TitleRole),
                 (QStringList{"Heat", "Brazil", "alien"}));
        model.select(QStringList{"1", "2", "9"}, "added");
        QCOMPARE(column(model, CatalogueModel::ItemIdRole), (QStringList{"91", "11", "21", "12"}));
        model.select("1", "no such mode");
        QCOMPARE(column(model, CatalogueModel::TitleRole), (QStringList{"Heat", "alien"}));

        model.select(QStringList{"1", "2", "9"}, "az");
        // The filter is trimmed and ignores case, so this looks for "a" anywhere in the title; all
        // four have one, and the selected order stays.
        model.setFilter("  A ");
        QCOMPARE(column(model, CatalogueModel::TitleRole),
                 (QStringList{"alien", "Brazil", "Heat", "Zodiac"}));
        model.setFilter("AL");
        QCOMPARE(column(model, CatalogueModel::TitleRole), (QStringList{"alien"}));
        // Brazil is the only movie of category 2 and does not contain "al", so nothing is left
        // until the filter is cleared.
        model.select("2", "za"); // the filter stays, within the new selection
        QCOMPARE(model.count(), 0);
        model.setFilter({});
        QCOMPARE(column(model, CatalogueModel::TitleRole), (QStringList{"Brazil"}));
        model.select("unknown", "az");
        QCOMPARE(model.count(), 0);

        // One reset for each of the eleven calls above: one setCatalogue(), seven select() and
        // three setFilter(). This holds also for "  A ", which leaves the same rows.
        QCOMPARE(resets.count(), 11);
        QVERIFY(counted.count() >= 8);

        // The rows are now Zodiac, Heat and alien. Item 12 is therefore in row 2, and item 21 is
        // in the catalogue but not in the selection, hence -1.
        model.select(QStringList{"1", "9"}, "za");
        QCOMPARE(model.rowOf("12"), 2);
        QCOMPARE(model.rowOf("21"), -1);
        QCOMPARE(model.entryAt(0).value<VodStream>().name, "Zodiac");
        QVERIFY(!model.entryAt(3).isValid());
        QCOMPARE(model.recordAt<VodStream>(1)->id, "11");
        // Asking for another record type than the catalogue holds gives a null pointer, as does a
        // row out of range.
        QCOMPARE(model.recordAt<Series>(1), nullptr);
        QCOMPARE(model.recordAt<VodStream>(-1), nullptr);
    }

    void modelRoles() {
        CatalogueModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QHash<int, QByteArray> names = model.roleNames();
        for (const char* role :
             {"itemId", "title", "image", "rating", "progress", "categoryId", "added", "number"})
            QVERIFY2(names.values().contains(role), role);

        model.setCatalogue(fourMovies());
        auto at = [&](int row, int role) { return model.data(model.index(row, 0), role); };
        QCOMPARE(at(0, CatalogueModel::ImageRole).toString(), "http://img/11");
        QCOMPARE(at(0, CatalogueModel::RatingRole), QVariant(7.5));
        // An unrated movie gives an invalid value, while the 0.0 of row 2 is a real rating; a view
        // can tell the two apart.
        QVERIFY(!at(1, CatalogueModel::RatingRole).isValid());
        QCOMPARE(at(2, CatalogueModel::RatingRole), QVariant(0.0));
        QCOMPARE(at(0, CatalogueModel::CategoryIdRole).toString(), "1");
        QCOMPARE(at(0, CatalogueModel::AddedRole).toLongLong(), 300);
        QCOMPARE(at(0, CatalogueModel::NumberRole).toLongLong(), 0);

        // The same model takes movies, series or channels, and the roles read the matching field
        // of each: the image is a series' cover or a channel's logo.
        model.setCatalogue(SeriesCatalogue::of(
            {Series{"s1", "Dark", "http://cover", "", "4", std::nullopt, 1700000000}}));
        QCOMPARE(at(0, CatalogueModel::ImageRole).toString(), "http://cover");
        QCOMPARE(at(0, CatalogueModel::AddedRole).toLongLong(), 1700000000);
        QVERIFY(!at(0, CatalogueModel::ProgressRole).isValid());

        model.setCatalogue(LiveCatalogue::of({LiveStream{"c1", "News", "http://logo", "5", 42}}));
        QCOMPARE(model.count(), 1); // the catalogue came in under the same selection
        QCOMPARE(at(0, CatalogueModel::ImageRole).toString(), "http://logo");
        QCOMPARE(at(0, CatalogueModel::NumberRole).toLongLong(), 42);
        QVERIFY(!at(0, CatalogueModel::RatingRole).isValid());
        QCOMPARE(model.entryAt(0).value<LiveStream>().num, 42);
    }

    void progressFollowsTheLibrary() {
        QTemporaryDir dir;
        Preferences prefs(dir.filePath("p.ini"));
        PersonalLibrary library(&prefs);
        library.load("acc");
        library.saveProgress("movie:12", 30'000, 120'000);
        library.saveProgress("episode:11", 1, 2); // another kind's key: not this movie's

        CatalogueModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setCatalogue(fourMovies());
        auto progress = [&](int row) {
            return model.data(model.index(row, 0), CatalogueModel::ProgressRole);
        };
        QVERIFY(!progress(1).isValid()); // no library yet
        model.setLibrary(&library);
        // 30000 of 120000 is 0.25. Row 1 is the movie with id 12, found in the library under the
        // key "movie:12".
        QCOMPARE(progress(1), QVariant(0.25));
        QVERIFY(!progress(0).isValid());

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        library.saveProgress("movie:11", 60'000, 600'000);
        // Saving a position announces one change that names just the progress role, so a view need
        // not read the titles and images again.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(2).value<QList<int>>(),
                 QList<int>{CatalogueModel::ProgressRole});
        QCOMPARE(progress(0), QVariant(0.1));
        library.saveProgress("movie:12", 1'000, 120'000); // the library forgets so early a stop
        QCOMPARE(changed.count(), 2);
        QVERIFY(!progress(1).isValid());

        // The channel has the movie's id, 12, so the two are kept apart by their kind alone.
        model.setCatalogue(LiveCatalogue::of({LiveStream{"12", "News", "", "5", 1}}));
        changed.clear();
        library.saveProgress("movie:12", 60'000, 600'000);
        QCOMPARE(changed.count(), 0); // channels keep no position
        QVERIFY(!progress(0).isValid());
    }

    // ---- the Xtream client --------------------------------------------------------------------

    void clientHandsOneCatalogueToEveryCaller() {
        FakeXtreamServer server;
        server.addAccount("user", "pass");
        server.setReply("get_vod_streams", 200, CatalogueGenerator::vodStreams(3000, 50));
        XtreamApiOptions options;
        options.workerThreshold = 1024; // decoded on the worker
        XtreamApi api(Account({.server = server.address(), .username = "user", .password = "pass"}),
                      options);

        // The second call is made while the first is still under way. Both are served by one
        // request, as the server's count shows.
        auto first = api.vodCatalogue();
        auto list = api.vodStreams();
        QVERIFY(finishes(first) && finishes(list));
        const VodCatalogue catalogue = first.result();
        QCOMPARE(server.count("get_vod_streams"), 1);
        QCOMPARE(catalogue.items.size(), 3000);
        QCOMPARE(catalogue.index->size(), 3000);
        QCOMPARE(catalogue.index->categoryIds().size(), 50);
        // constData() does not detach, so equal pointers prove that both lists share one buffer;
        // data() could make a copy and spoil the check.
        QCOMPARE(list.result().constData(), catalogue.items.constData()); // shared, not copied

        auto again = api.vodCatalogue();
        QVERIFY(finishes(again));
        QCOMPARE(again.result().index.get(), catalogue.index.get()); // built once
        QCOMPARE(again.result().items.constData(), catalogue.items.constData());
        QCOMPARE(server.count("get_vod_streams"), 1);

        // Each kind has its catalogue; a failure is not kept, and the next call asks again.
        server.setReply("get_live_streams", 500, "");
        auto live = api.liveCatalogue();
        QVERIFY(finishes(live));
        // A future that ends with an exception reports itself as cancelled.
        QVERIFY(live.isCanceled());
        // The stored 500 has to go before the sample catalogue can answer the second call.
        server.clearReplies();
        server.setCatalogue(FakeXtreamCatalogue::sample());
        auto liveAgain = api.liveCatalogue();
        auto series = api.seriesCatalogue();
        QVERIFY(finishes(liveAgain) && finishes(series));
        QCOMPARE(liveAgain.result().index->size(), liveAgain.result().items.size());
        QVERIFY(!liveAgain.result().items.isEmpty());
        QCOMPARE(series.result().index->size(), series.result().items.size());
        // Two requests: the one that failed and the one made again after it.
        QCOMPARE(server.count("get_live_streams"), 2);
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
