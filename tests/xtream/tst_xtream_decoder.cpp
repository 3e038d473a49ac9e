/*
 * Checks that XtreamDecoder turns response bodies into the same records as the plain route through
 * QJsonDocument and the records' own fromJson, and pins the results for malformed or oddly typed
 * input to values written out by hand. Bodies are literals or come from CatalogueGenerator, and
 * several tests read a list both split and whole, since the two must agree. One distinction runs
 * through the tests: text that is not JSON gives a result that tests false, while valid JSON of
 * another shape gives an empty list or a default record. The tests share only constants, so each
 * can run alone.
 */
#include "fakes/catalogue_generator.h"
#include "services/xtream/xtream_decoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <limits>

namespace {

// The reference route: QJsonDocument and the records' own readers.
template <typename T> QList<T> viaQJson(const QByteArray& body) {
    // A body that QJsonDocument cannot parse ends here as an empty list, not as an error, so
    // agreement with this route means something only where the decoder itself reported success.
    QList<T> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(body).array())
        if (v.isObject())
            out.append(T::fromJson(v.toObject()));
    return out;
}

// Elements whose values come in every shape servers send.
const QByteArray kOdd = R"([
  {"stream_id": 1, "name": "Plain", "stream_icon": "http:\/\/i\/a.png", "category_id": "4",
   "rating": "7.5", "container_extension": "mkv", "added": "1700000000", "num": "3",
   "series_id": 9, "cover": null, "plot": "p", "last_modified": 1690000000,
   "category_name": "Films"},
  {"stream_id": "2", "name": "Caf\u00e9 \ud83c\udfac \u0022quoted\u0022", "stream_icon": null,
   "category_id": 4, "rating": 6, "container_extension": "", "added": 1.5e9, "num": 2.0,
   "series_id": "x", "rating_5based": 3.5, "category_name": null},
  {"stream_id": true, "name": ["a", 1], "stream_icon": {"u": "v"}, "category_id": null,
   "rating": "", "container_extension": null, "added": "soon", "num": "  12 ",
   "last_modified": "-5", "category_name": 12.25},
  {"stream_id": 9223372036854775807, "name": -0.5, "rating": "N/A", "added": 1e30,
   "num": 18446744073709551615, "rating": null},
  {"name": "tab\there \\ back\/slash", "stream_icon": "\u00e9t\u00E9"},
  {},
  "skip me", 42, null, [1, 2]
])";

// Lists read in two halves a piece (one element) at a time whatever their size, and in one go.
constexpr qsizetype kAlwaysSplit = 0;
constexpr qsizetype kNeverSplit = std::numeric_limits<qsizetype>::max();

// A raw NUL inside a text, followed by an escaped quote: the scan must not run past the text.
const char kRawNul[] = "[{\"name\": \"a\0\\\"b\"}, {\"name\": \"c\"}]";

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data fills the table for
// the slot of the same name without it. Renaming one of a pair without the other leaves QFETCH
// without its column.
class TestXtreamDecoder : public QObject {
    Q_OBJECT
private slots:
    // Each body is later read as all four record types, not just the one it was made for, so
    // fields that are missing or belong to another type are compared too.
    void listsAgreeWithTheRecordReaders_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("odd values") << kOdd;
        QTest::newRow("generated movies") << CatalogueGenerator::vodStreams(300);
        QTest::newRow("generated channels") << CatalogueGenerator::liveStreams(300);
        QTest::newRow("generated series") << CatalogueGenerator::series(100);
        QTest::newRow("generated categories") << CatalogueGenerator::categories(50, "VOD");
    }
    void listsAgreeWithTheRecordReaders() {
        QFETCH(QByteArray, body);
        for (const qsizetype split : {kNeverSplit, kAlwaysSplit}) {
            QCOMPARE(XtreamDecoder::vodStreams(body, split).value(), viaQJson<VodStream>(body));
            QCOMPARE(XtreamDecoder::liveStreams(body, split).value(), viaQJson<LiveStream>(body));
            QCOMPARE(XtreamDecoder::series(body, split).value(), viaQJson<Series>(body));
            QCOMPARE(XtreamDecoder::categories(body, split).value(), viaQJson<Category>(body));
        }
    }

    // Where a comma between pieces is no separator of two elements, the pieces cannot be
    // read apart, and the list still comes out whole and the same; white space around one that
    // is does not hide it.
    void splitAtACommaThatIsNoSeparator_data() {
        QTest::addColumn<QByteArray>("body");
        // Each of the 20 spaces becomes the three bytes },{ so the name holds 60 bytes that look
        // like element boundaries, and a cut at any of those commas falls inside the text.
        QTest::newRow("inside a text") << "[{\"name\": \"a\"}, {\"name\": \"" +
                                              QByteArray(20, ' ').replace(" ", "},{") +
                                              "\"}, {\"name\": \"b\"}]";
        // The loop writes 40 empty objects joined by 39 commas, all within the first element's
        // extra list. Each comma stands between a closing and an opening brace, yet none separates
        // two elements of the outer list.
        QByteArray nested = "[{\"name\": \"a\", \"extra\": [";
        for (int i = 0; i < 40; ++i)
            nested += i ? ",{}" : "{}";
        QTest::newRow("between two objects inside an element") << nested + "]}, {\"name\": \"b\"}]";
        // The single outer element is itself a list, so the expected result is an empty list that
        // still counts as a success.
        QTest::newRow("in a list that is not one of objects")
            << QByteArray(R"([[{}, {}, {}, {}]])");
        QTest::newRow("pretty-printed, where it is one")
            << QByteArray("[\n  {\"name\": \"a\"} ,\n  {\"name\": \"b\"}\t,\r\n"
                          "  {\"name\": \"c\"} ,  {\"name\": \"d\"}\n]\n");
    }
    void splitAtACommaThatIsNoSeparator() {
        QFETCH(QByteArray, body);
        const auto whole = XtreamDecoder::vodStreams(body, kNeverSplit);
        // Checked first because two failed reads could compare equal below, and value() needs a
        // result to return.
        QVERIFY(whole);
        QCOMPARE(XtreamDecoder::vodStreams(body, kAlwaysSplit), whole);
        QCOMPARE(whole.value(), viaQJson<VodStream>(body));
    }

    // Texts are scanned sixteen bytes at a time: a quote, an escape or a NUL in any place of a
    // block, and a text that ends just before the next one, read as a plain reader reads them.
    void textsReadWhereverTheirEscapesFall() {
        // Lengths 0 to 34 cover every remainder modulo 16 at least twice, so each escape meets
        // every place in a block wherever the blocks start. Counted from the body's start, the
        // name begins at offset 11, so a lead of 5 puts the escape at offset 16, the first byte of
        // a block.
        for (int before = 0; before <= 34; ++before) {
            const QByteArray lead(before, 'x');
            // The lead is repeated after the escape, so the closing quote moves as well. The
            // surrogate pair takes twelve bytes and can straddle two blocks; the last entry is raw
            // UTF-8, not an escape.
            for (const QByteArray escape :
                 {"\\\"", "\\\\", "\\u00e9", "\\ud83c\\udfac", "\\/", "\\n", "\xc3\xa9"}) {
                const QByteArray body = "[{\"name\": \"" + lead + escape + lead +
                                        "\", \"stream_icon\": \"" + lead + "\"}]";
                const QList<VodStream> movies = XtreamDecoder::vodStreams(body).value();
                QCOMPARE(movies, viaQJson<VodStream>(body));
            }
            // The NUL is appended as a char because a "\0" literal would count as an empty string
            // and add nothing. On failure the printed run of x shows by its length where the NUL
            // stood.
            const QByteArray nul = "[{\"name\": \"" + lead + '\0' + "\"}]";
            QVERIFY2(!XtreamDecoder::vodStreams(nul), lead.constData());
        }
    }

    void oddValuesReadTolerantly() {
        const QList<VodStream> movies = XtreamDecoder::vodStreams(kOdd).value();
        // Six objects count, the empty one included; the text, the number, the null and the nested
        // list at the end of kOdd are skipped.
        QCOMPARE(movies.size(), 6);
        // The expected record is filled by position, so it depends on the order of VodStream's
        // fields. The outer parentheses keep the macro from splitting its arguments at the commas
        // within the braces.
        QCOMPARE(movies[0],
                 (VodStream{"1", "Plain", "http://i/a.png", "4", 7.5, "mkv", 1700000000}));
        QCOMPARE(movies[1].name, QString::fromUtf8("Café 🎬 \"quoted\""));
        // An empty container_extension falls back to mp4, just as the text "7.5" above became a
        // number: values are converted, not refused.
        QCOMPARE(movies[1].ext, "mp4");
        QCOMPARE(movies[1].added, 1500000000);
        QCOMPARE(movies[2].id, "true");
        QCOMPARE(movies[2].name, "[\"a\",1]");
        QVERIFY(!movies[2].rating);
        // The largest signed 64-bit integer must keep every digit; passing through a double would
        // round it to 9223372036854775808.
        QCOMPARE(movies[3].id, "9223372036854775807");
        QVERIFY(!movies[3].rating);
        // 1e30 is far outside the 64-bit range and reads as 0 instead of being clamped to the
        // largest value. The num of 18446744073709551615 in the same element is treated alike
        // below.
        QCOMPARE(movies[3].added, 0);
        QCOMPARE(movies[4].name, QString::fromUtf8("tab\there \\ back/slash"));
        QCOMPARE(movies[4].icon, QString::fromUtf8("été"));
        // A lone surrogate escape becomes a replacement character.
        QCOMPARE(XtreamDecoder::vodStreams(R"([{"name": "a\ud83cb"}])")->first().name,
                 QString("a") + QChar(QChar::ReplacementCharacter) + "b");
        const QList<LiveStream> channels = XtreamDecoder::liveStreams(kOdd).value();
        QCOMPARE(channels[1].num, 2);
        QCOMPARE(channels[2].num, 12);
        QCOMPARE(channels[3].num, 0);
    }

    void notJson_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html") << QByteArray("<html><body>Hi</body></html>");
        QTest::newRow("truncated list") << CatalogueGenerator::vodStreams(20).chopped(40);
        QTest::newRow("something after the list") << QByteArray("[{\"stream_id\": 1}] x");
        QTest::newRow("two lists") << QByteArray("[] []");
        QTest::newRow("bad literal in a field that is read") << QByteArray("[{\"name\": nul}]");
        QTest::newRow("truncated object") << QByteArray("{\"user_info\": {");
        // The length is passed because the array holds a NUL, at which a plain conversion from a C
        // string would stop; one is taken off for the literal's own terminator.
        QTest::newRow("raw NUL in a text that is read") << QByteArray(kRawNul, sizeof(kRawNul) - 1);
        QTest::newRow("unknown escape in a field that is read")
            << QByteArray("[{\"name\": \"a\\qb\"}]");
        // Nesting is bounded whatever reads the value (the list route only skips the others).
        const QByteArray deep = QByteArray(5000, '[') + QByteArray(5000, ']');
        // The 5000 opening and 5000 closing brackets balance, so depth is the only reason to
        // refuse this body.
        QTest::newRow("nested past the limit, in a field that is read")
            << "[{\"name\": " + deep + "}]";
    }
    void notJson() {
        QFETCH(QByteArray, body);
        QVERIFY(!XtreamDecoder::vodStreams(body));
        QVERIFY(!XtreamDecoder::vodStreams(body, kAlwaysSplit));
        QVERIFY(!XtreamDecoder::json(body));
        QVERIFY(!XtreamDecoder::seriesInfo(body));
        // The job must pass the failure on instead of handing over an empty catalogue.
        QVERIFY(!(XtreamDecodeJob{body, XtreamParser::LiveStreams}.run()));
    }

    void jsonThatIsNotAListGivesAnEmptyList() {
        // These are complete JSON documents, so the result holds a list, and a caller can tell
        // "nothing there" from "could not be read".
        for (const QByteArray body : {"null", "{\"a\": [1]}", "\"text\"", "12", " [ ] "}) {
            const auto list = XtreamDecoder::vodStreams(body);
            QVERIFY2(list, body.constData());
            QVERIFY(list->isEmpty());
        }
    }

    void malformedUtf8IsReplaced() {
        const QByteArray body = "[{\"stream_id\": 1, \"name\": \"ok\xff\xfe!\"}]";
        const auto movies = XtreamDecoder::vodStreams(body);
        QVERIFY(movies);
        // Each bad byte gets its own replacement character, so the two bytes between "ok" and "!"
        // give a name of five characters.
        QCOMPARE(movies->first().name, QString("ok") + QChar(QChar::ReplacementCharacter) +
                                           QChar(QChar::ReplacementCharacter) + "!");
        // In either half of a split list, and a lone surrogate escape in the other.
        const QByteArray good = "{\"name\": \"plain\"}";
        for (const QByteArray& list :
             {"[" + good + ",{\"name\": \"a\xff\"}," + good + "," + good + "]",
              "[" + good + "," + good + ",{\"name\": \"a\\ud800\"}," + good + "]"}) {
            const auto split = XtreamDecoder::vodStreams(list, kAlwaysSplit);
            QVERIFY(split);
            QCOMPARE(split, XtreamDecoder::vodStreams(list, kNeverSplit));
            QCOMPARE(split->size(), 4);
        }
        // The byte 0xC3 announces a second byte, but the closing quote follows. Taking that quote
        // as part of the character would run past the end of the text.
        const auto value = XtreamDecoder::json("{\"t\": \"\xc3\"}");
        QVERIFY(value);
        QCOMPARE(value->toObject().value("t").toString(), QString(QChar::ReplacementCharacter));
    }

    void readsInPlaceOrCopies() {
        const QByteArray tight = CatalogueGenerator::liveStreams(50);
        QByteArray roomy = tight;
        // The reserve gives this copy its own buffer with at least padding() spare bytes after the
        // same content, so the result must not depend on the spare room.
        roomy.reserve(tight.size() + XtreamDecoder::padding());
        QCOMPARE(XtreamDecoder::liveStreams(roomy).value(),
                 XtreamDecoder::liveStreams(tight).value());
        // A view on bytes owned elsewhere has no spare capacity.
        const QByteArray raw = QByteArray::fromRawData(tight.constData(), tight.size());
        QCOMPARE(XtreamDecoder::liveStreams(raw)->size(), 50);
    }

    void genericJsonKeepsNumbersAndScalars() {
        const auto value =
            XtreamDecoder::json(R"({"a": 12, "b": 7.5, "c": [true, null], "d": "x"})");
        QVERIFY(value);
        const QJsonObject o = value->toObject();
        // A whole number must stay an integer; stored as a double, its variant type would be
        // Double.
        QCOMPARE(o.value("a").toVariant().userType(), QMetaType::LongLong);
        QCOMPARE(o.value("b").toDouble(), 7.5);
        QCOMPARE(o.value("c").toArray(), (QJsonArray{true, QJsonValue()}));
        // A top-level null is a successful read that holds a Null value, distinct from a failed
        // read.
        QCOMPARE(XtreamDecoder::json("null").value(), QJsonValue(QJsonValue::Null));
        QCOMPARE(XtreamDecoder::json(" \"t\" ").value(), QJsonValue("t"));
    }

    void seriesInfoKeepsTheServersSeasonOrder() {
        // Keys that are not numbers are numbered in the order the server wrote them.
        const auto info = XtreamDecoder::seriesInfo(R"({"info": {"plot": "P"}, "episodes": {
            "Specials": [{"id": "s", "episode_num": 1}],
            "Extras": [{"id": "e", "episode_num": 1}]}})");
        QVERIFY(info);
        QCOMPARE(info->plot, "P");
        // Specials comes first in the body and so becomes season 1. QJsonObject keeps its keys
        // sorted, so numbering from one would put Extras first.
        QCOMPARE(info->seasons.value(1).first().id, "s");
        QCOMPARE(info->seasons.value(2).first().id, "e");
        const auto lists =
            XtreamDecoder::seriesInfo(R"({"episodes": [[{"id": "a"}], [{"id": "b"}]]})");
        // When episodes is a list of lists, seasons are numbered by position, starting from 1.
        QCOMPARE(lists->seasons.keys(), (QList<qint64>{1, 2}));
        QCOMPARE(XtreamDecoder::seriesInfo("[1, 2]").value(), SeriesInfo());
        QCOMPARE(XtreamDecoder::vodInfo("\"x\"").value(), VodInfo());
    }

    void jobRunsTheNamedParser() {
        const QByteArray body = CatalogueGenerator::vodStreams(3);
        const auto decoded = XtreamDecodeJob{body, XtreamParser::VodStreams}.run();
        QVERIFY(decoded);
        // std::get throws if the variant holds another alternative, so this also checks that the
        // parser named in the job decided the result's type.
        QCOMPARE(std::get<VodCatalogue>(*decoded).items.size(), 3);
        const auto json = XtreamDecodeJob{body, XtreamParser::Json}.run();
        QCOMPARE(std::get<QJsonValue>(*json).toArray().size(), 3);
    }
};

// Runs the tests without a GUI application. The .moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestXtreamDecoder)
#include "tst_xtream_decoder.moc"
