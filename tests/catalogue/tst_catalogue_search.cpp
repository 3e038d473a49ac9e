/*
 * Runs lists of names through CatalogueIndex and CatalogueSearch and compares the hits with what a
 * reader would expect. The common path is found(): it builds an index with indexOf(), folds the
 * typed text with SearchQuery::of(), gives the needle to CatalogueSearch::find() and turns the
 * returned rows back into names. Qt Test runs a slot that has a _data() partner once for each row
 * of that table. The last slot goes through XtreamDecoder and VodCatalogue instead, with generated
 * streams. The slots share no state.
 */
#include "fakes/catalogue_generator.h"
#include "services/catalogue/catalogue.h"
#include "services/catalogue/catalogue_search.h"
#include "services/xtream/xtream_decoder.h"

#include <QtTest>

// Searching the catalogue index: how names and typed texts fold, which texts are too short,
// how the hits are ranked and limited, and that hidden categories stay out.
class TestCatalogueSearch : public QObject {
    Q_OBJECT

    static std::shared_ptr<const CatalogueIndex> indexOf(const QStringList& names,
                                                         const QStringList& categories = {}) {
        QList<CatalogueIndex::Keys> keys;
        // A name past the end of the categories gets category "1", so a test that does not care
        // about categories can leave them out.
        for (qsizetype i = 0; i < names.size(); ++i)
            keys.append({categories.value(i, "1"), names.at(i), 0, std::nullopt});
        return CatalogueIndex::of(keys);
    }
    // The names found, in ranked order. find() is asked even when the text is too short to be
    // searchable, so a caller for whom that matters checks it first.
    static QStringList found(const QStringList& names, const QString& typed,
                             const QSet<QString>& hidden = {}, const QStringList& categories = {},
                             int limit = CatalogueSearch::kLimit) {
        const auto index = indexOf(names, categories);
        QStringList out;
        // A hit is a row of the index, and the keys were appended in list order, so the row is
        // also the position in names.
        for (int row : CatalogueSearch::find(*index, SearchQuery::of(typed).needle, hidden, limit))
            out << names.at(row);
        return out;
    }

private slots:
    // A text need only be part of the name. Accents are tried on both sides because name and text
    // must fold alike: folding the name alone would pass "accent in name" and fail "accent typed".
    void foldingMatchesAsReadersExpect_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        // Latin case and accents, both ways.
        QTest::newRow("accent in name") << "Amélie"
                                        << "amelie" << true;
        QTest::newRow("accent typed") << "Amelie"
                                      << "AMÉLIE" << true;
        QTest::newRow("several accents") << "Crème Brûlée"
                                         << "creme brulee" << true;
        // One letter becomes two, so the key is longer than the name: six letters against seven.
        QTest::newRow("sharp s") << "Straße"
                                 << "strasse" << true;
        // Lower-casing letter by letter ends the name in σ, while the typed word ends in ς; lower
        // case alone would not match.
        QTest::newRow("Greek final sigma") << "ΟΔΥΣΣΕΥΣ"
                                           << "οδυσσευς" << true;
        // In full lower case İ is an i with a combining dot above, which has to go before the
        // plain i matches.
        QTest::newRow("dotted capital I") << "İstanbul"
                                          << "istanbul" << true;
        QTest::newRow("full-width letters") << "Ｎｅｔｆｌｉｘ"
                                            << "netflix" << true;
        QTest::newRow("ligature") << "ﬁnal cut"
                                  << "final" << true;
        // Arabic: tashkeel either side, the alef and hamza forms, ta marbuta, alef maksura.
        QTest::newRow("tashkeel in name") << "مُسَلْسَلٌ"
                                          << "مسلسل" << true;
        QTest::newRow("tashkeel typed") << "مسلسل"
                                        << "مُسَلْسَل" << true;
        QTest::newRow("alef hamza above") << "أحمد"
                                          << "احمد" << true;
        QTest::newRow("alef hamza below") << "إسلام"
                                          << "اسلام" << true;
        QTest::newRow("alef madda") << "آمال"
                                    << "امال" << true;
        QTest::newRow("alef wasla") << "ٱلرحمن"
                                    << "الرحمن" << true;
        QTest::newRow("bare alef finds hamza typed") << "احمد"
                                                     << "أحمد" << true;
        // The hamza goes and its carrier stays, ؤ as و and ئ as ي. A free-standing ء has no
        // carrier and is kept, see "hamza alone stays".
        QTest::newRow("hamza on waw") << "مؤمن"
                                      << "مومن" << true;
        QTest::newRow("hamza on yeh") << "رئيس"
                                      << "رييس" << true;
        QTest::newRow("ta marbuta as heh") << "قناة الأولى"
                                           << "قناه" << true;
        QTest::newRow("alef maksura as yeh") << "مصطفى"
                                             << "مصطفي" << true;
        // The name has the Arabic ي and ك, the typed word the Persian ی and ک: alike to the eye,
        // but different code points.
        QTest::newRow("Persian yeh and keheh") << "كيف"
                                               << "کیف" << true;
        QTest::newRow("tatweel") << "مـسـلـسـل"
                                 << "مسلسل" << true;
        QTest::newRow("presentation forms") << "ﻣﺴﻠﺴﻞ"
                                            << "مسلسل" << true;
        QTest::newRow("Arabic-Indic digits") << "MBC ٣"
                                             << "mbc 3" << true;
        QTest::newRow("direction marks") << "\u200Fالجزيرة\u200F"
                                         << "الجزيرة" << true;
        // A space, a no-break space and two more spaces count as one.
        QTest::newRow("runs of spaces") << "Breaking \u00A0  Bad"
                                        << "breaking bad" << true;
        QTest::newRow("mixed direction") << "Al Jazeera الجزيرة"
                                         << "jazeera الجز" << true;
        // Foldings that must not go too far.
        QTest::newRow("different letters") << "Heat"
                                           << "hot" << false;
        // The whole text must be inside the name, and the name lacks the last letter. The reverse
        // pair would match.
        QTest::newRow("longer word") << "سلام"
                                     << "سلامة" << false;
        QTest::newRow("seen and sheen") << "سمس"
                                        << "شمس" << false;
        QTest::newRow("hamza alone stays") << "ماء"
                                           << "ماا" << false;
        // Typed texts are plain text, never patterns.
        QTest::newRow("pattern characters literal") << "Cinema .*[( HD"
                                                    << ".*[(" << true;
        QTest::newRow("pattern matches nothing else") << "Cinema HD"
                                                      << ".*" << false;
        QTest::newRow("emoji") << "Kids 📺 TV"
                               << "📺 tv" << true;
    }
    void foldingMatchesAsReadersExpect() {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        // A row that expects no hit would prove nothing if its text were too short to search.
        QVERIFY(SearchQuery::of(typed).searchable());
        QCOMPARE(found({name}, typed), matches ? QStringList{name} : QStringList());
    }

    // The folding is the same whichever way a name reaches it (a whole list, one text), and the
    // name orders keep plain lower-casing.
    void searchKeysAgreeAndLeaveTheOrdersAlone() {
        // A high surrogate without its partner is ill-formed UTF-16 that a QString can still hold.
        // It must pass unchanged while the letters around it fold.
        const QString loneHalf = QString("A") + QChar(0xD800) + QChar('B');
        const QStringList names{"Amélie", "أَحْمَد", "ΣΟΦΙΑ", "\U0001D400BC", loneHalf, ""};
        FoldedNames keys(Folding::Search);
        for (const QString& name : names)
            keys.append(name);
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(keys.at(i).toString(), FoldedNames::searchKey(names.at(i)));
        // The bold capital A takes two UTF-16 units and folds to one "a", so four units become
        // three.
        QCOMPARE(FoldedNames::searchKey(u"\U0001D400BC"), QString("abc"));
        QCOMPARE(FoldedNames::searchKey(loneHalf), QString("a") + QChar(0xD800) + QChar('b'));
        // One name has two keys: foldedName() keeps the é and searchKey() loses it. Ordering by
        // the search key would make names that differ only in accents compare equal.
        const auto index = indexOf({"Amélie"});
        QCOMPARE(index->foldedName(0).toString(), QString("amélie"));
        QCOMPARE(index->searchKey(0).toString(), QString("amelie"));
    }

    // The rows draw the line at two visible characters, counted after trimming and not in UTF-16
    // units: one emoji is two units and still too short.
    void tooShortTexts_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("searchable");
        QTest::newRow("empty") << ""
                               << "" << false;
        QTest::newRow("spaces only") << "     "
                                     << "" << false;
        QTest::newRow("one letter") << "a"
                                    << "a" << false;
        QTest::newRow("two spaces and a letter") << "  a"
                                                 << "a" << false;
        // Two code points, but one character to the reader. The mark stays in text, which is only
        // trimmed and lower-cased.
        QTest::newRow("letter with tashkeel") << "بَ"
                                              << "بَ" << false;
        QTest::newRow("one emoji") << "📺"
                                   << "📺" << false;
        QTest::newRow("two letters") << "ab"
                                     << "ab" << true;
        QTest::newRow("trimmed and lower-cased") << "  HeAt \t"
                                                 << "heat" << true;
        QTest::newRow("two Arabic letters") << "قن"
                                            << "قن" << true;
        QTest::newRow("two emoji") << "📺📺"
                                   << "📺📺" << true;
        QTest::newRow("500 characters") << QString(500, 'x') << QString(500, 'x') << true;
    }
    void tooShortTexts() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(bool, searchable);
        const SearchQuery query = SearchQuery::of(typed);
        QCOMPARE(query.text, text);
        QCOMPARE(query.searchable(), searchable);
    }

    // Whole names first, then names starting with the text, then words, then anywhere; each in
    // server order. Hidden categories are left out; the limit keeps the best.
    void hitsAreRankedLimitedAndHiddenLeftOut() {
        const QStringList names{"Overheated",  "The Heat", "Heatwave", "heat",
                                "Cheat sheet", "HEAT",     "Heat 2",   "Dead Heat"};
        // By row: whole names 3 and 5, beginnings 2 and 6, words 1 and 7, anywhere 0 and 4. "heat"
        // precedes "HEAT" because of its row, not its case.
        QCOMPARE(found(names, "heat"),
                 (QStringList{"heat", "HEAT", "Heatwave", "Heat 2", "The Heat", "Dead Heat",
                              "Overheated", "Cheat sheet"}));
        // The categories belong to the names by position, so hiding "9" and "2" takes out rows 1,
        // 3, 6 and 7.
        const QStringList categories{"1", "2", "1", "9", "1", "1", "9", "2"};
        QCOMPARE(found(names, "heat", {"9", "2"}, categories),
                 (QStringList{"HEAT", "Heatwave", "Overheated", "Cheat sheet"}));
        // The cut comes after the ranking; the first three hits in server order would be rows 0, 1
        // and 2.
        QCOMPARE(found(names, "heat", {}, {}, 3), (QStringList{"heat", "HEAT", "Heatwave"}));

        QStringList many;
        // The hundred names rank alike, so server order decides. The last hit expected below,
        // "Movie 039", ties the test to a limit of 40.
        for (int i = 0; i < 100; ++i)
            many << QString("Movie %1").arg(i, 3, 10, QChar('0'));
        const QStringList first40 = found(many, "movie");
        QCOMPARE(first40.size(), CatalogueSearch::kLimit);
        QCOMPARE(first40.first(), QString("Movie 000"));
        QCOMPARE(first40.last(), QString("Movie 039"));
    }

    // Texts no viewer means to find anything with never break a search over a real-looking list.
    void oddTextsOverAGeneratedCatalogue() {
        const auto movies = XtreamDecoder::vodStreams(CatalogueGenerator::vodStreams(3000));
        QVERIFY(movies);
        const auto catalogue = VodCatalogue::of(*movies);
        const QStringList typed{QString(500, QChar(u'ب')),  "📺📺",   ".*[(", "\\", "Al الجزيرة",
                                QString("\u202Eabc\u202C"), "%s%n", "\0\0"};
        for (const QString& text : typed) {
            const SearchQuery query = SearchQuery::of(text);
            if (!query.searchable())
                continue;
            // No hits are fine, but a row that is returned must hold the needle in its search key.
            for (int row : CatalogueSearch::find(*catalogue.index, query.needle, {}))
                QVERIFY(catalogue.index->searchKey(row).contains(query.needle));
        }
        // And a real part of a generated name is found.
        const QString part = movies->at(1234).name.mid(1, 4);
        // The part skips the first character, so the match lies inside the name. Only some hit is
        // asked for, since other names may share these characters and fill the limit.
        const SearchQuery query = SearchQuery::of(part);
        QVERIFY(query.searchable());
        QVERIFY(!CatalogueSearch::find(*catalogue.index, query.needle, {}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCatalogueSearch)
#include "tst_catalogue_search.moc"
