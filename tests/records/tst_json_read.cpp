/*
 * Pins down the low-level readers that turn loosely typed JSON values into texts, integers, reals,
 * objects and lists. They report an unreadable value through an empty optional or an empty
 * container instead of an error. Tables cover the single-value readers, and plain slots cover
 * containers, booleans and the fallback between two keys. The later slots test a step that runs
 * before parsing: withReadableNumbers quotes numbers the parser cannot hold, and documentOf yields
 * a document in which those values are texts. The last slot checks the exception type that carries
 * an error code.
 */
#include "models/json_read.h"
#include "services/xtream/xtream_exception.h"

#include <QJsonDocument>
#include <QtTest>

using namespace JsonRead;

namespace {

// The value under "v" of a JSON text, so that numbers keep the type the parser gives them.
QJsonValue v(const char* json) {
    // A QJsonDocument holds an object or a list at its top level, so a single value has to be
    // wrapped in an object first.
    const QByteArray doc = QByteArray("{\"v\":") + json + "}";
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(doc, &error).object();
    Q_ASSERT(error.error == QJsonParseError::NoError);
    return o.value("v");
}

// Looking up an absent key gives an undefined value, which is a different type from null. The
// tables test both.
const QJsonValue missing = QJsonObject().value("v");

} // namespace

class TestJsonRead : public QObject {
    Q_OBJECT
private slots:
    void textOf_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << missing << "";
        QTest::newRow("null") << v("null") << "";
        QTest::newRow("text") << v("\"abc\"") << "abc";
        QTest::newRow("empty text") << v("\"\"") << "";
        QTest::newRow("whole number") << v("12") << "12";
        QTest::newRow("negative") << v("-3") << "-3";
        QTest::newRow("real") << v("7.5") << "7.5";
        // A real with no fraction is printed without a decimal point, so an id sent as 7.0 equals
        // one sent as 7.
        QTest::newRow("real written whole") << v("7.0") << "7";
        // This value is whole but far beyond 64 bits, so it is printed in exponent form and not as
        // an integer.
        QTest::newRow("large real") << v("1e30") << "1e+30";
        QTest::newRow("true") << v("true") << "true";
        QTest::newRow("false") << v("false") << "false";
        // Lists and objects come out as compact JSON, so the blank after the comma is gone.
        QTest::newRow("list") << v("[1, \"a\"]") << "[1,\"a\"]";
        QTest::newRow("object") << v("{\"a\": 1}") << "{\"a\":1}";
    }
    void textOf() {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        QCOMPARE(JsonRead::textOf(value), text);
    }

    void intOf_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("present");
        QTest::addColumn<qint64>("number");
        QTest::newRow("missing") << missing << false << 0ll;
        QTest::newRow("null") << v("null") << false << 0ll;
        QTest::newRow("number") << v("42") << true << 42ll;
        QTest::newRow("text") << v("\"42\"") << true << 42ll;
        QTest::newRow("blanks around") << v("\"  17 \"") << true << 17ll;
        QTest::newRow("plus sign") << v("\"+5\"") << true << 5ll;
        QTest::newRow("minus sign") << v("\"-5\"") << true << -5ll;
        // A fraction gives no value, while 7.0 in the next row is accepted because nothing is
        // lost.
        QTest::newRow("real") << v("7.5") << false << 0ll;
        QTest::newRow("real written whole") << v("7.0") << true << 7ll;
        QTest::newRow("real in text") << v("\"7.5\"") << false << 0ll;
        // Only decimal digits with an optional sign are read; there is no detection of other
        // bases.
        QTest::newRow("hex") << v("\"0x1F\"") << false << 0ll;
        QTest::newRow("letters") << v("\"abc\"") << false << 0ll;
        // The whole text must be a number. A readable start such as 12 is not enough.
        QTest::newRow("digits then letters") << v("\"12a\"") << false << 0ll;
        QTest::newRow("empty") << v("\"\"") << false << 0ll;
        QTest::newRow("sign only") << v("\"-\"") << false << 0ll;
        QTest::newRow("inner blank") << v("\"1 2\"") << false << 0ll;
        QTest::newRow("true") << v("true") << false << 0ll;
        // The limits have to be read digit by digit. A double cannot tell this value from the one
        // above it, so going through a real would lose the difference.
        QTest::newRow("largest") << v("\"9223372036854775807\"") << true
                                 << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest") << v("\"-9223372036854775808\"") << true
                                  << std::numeric_limits<qint64>::min();
        // One more than the largest value gives no number; it is neither clamped nor wrapped to a
        // negative one.
        QTest::newRow("too large") << v("\"9223372036854775808\"") << false << 0ll;
        // These are digits in Unicode, but only the ASCII digits 0 to 9 are accepted.
        QTest::newRow("arabic digits") << v("\"\u0661\u0662\"") << false << 0ll;
    }
    void intOf() {
        QFETCH(QJsonValue, value);
        QFETCH(bool, present);
        QFETCH(qint64, number);
        const auto n = JsonRead::intOf(value);
        QCOMPARE(n.has_value(), present);
        if (present)
            QCOMPARE(*n, number);
        QCOMPARE(intOr(value), present ? number : 0);
        // The fallback of -1 shows that an unreadable value takes the caller's default, which the
        // plain call above cannot tell apart from a fixed 0.
        QCOMPARE(intOr(value, -1), present ? number : -1);
    }

    void realOf_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("present");
        QTest::addColumn<double>("number");
        QTest::newRow("missing") << missing << false << 0.0;
        QTest::newRow("null") << v("null") << false << 0.0;
        QTest::newRow("empty text") << v("\"\"") << false << 0.0;
        QTest::newRow("text") << v("\"7.5\"") << true << 7.5;
        QTest::newRow("number") << v("7.5") << true << 7.5;
        QTest::newRow("whole number") << v("8") << true << 8.0;
        QTest::newRow("blanks") << v("\" 6.25 \"") << true << 6.25;
        QTest::newRow("exponent") << v("\"1e2\"") << true << 100.0;
        QTest::newRow("leading point") << v("\".5\"") << true << 0.5;
        QTest::newRow("signs") << v("\"+2.5\"") << true << 2.5;
        QTest::newRow("negative") << v("\"-2.5\"") << true << -2.5;
        // The decimal sign is a point whatever the locale, so "7,5" is refused instead of being
        // read as 7.
        QTest::newRow("comma") << v("\"7,5\"") << false << 0.0;
        QTest::newRow("letters") << v("\"N/A\"") << false << 0.0;
        // Common conversions such as strtod accept "inf" and "nan". Here both are refused, so they
        // cannot slip into later comparisons, where nan is unequal even to itself.
        QTest::newRow("infinity") << v("\"inf\"") << false << 0.0;
        QTest::newRow("not a number") << v("\"nan\"") << false << 0.0;
        QTest::newRow("true") << v("true") << false << 0.0;
        QTest::newRow("list") << v("[1]") << false << 0.0;
    }
    void realOf() {
        QFETCH(QJsonValue, value);
        QFETCH(bool, present);
        QFETCH(double, number);
        const auto r = JsonRead::realOf(value);
        QCOMPARE(r.has_value(), present);
        if (present)
            QCOMPARE(*r, number);
    }

    void containersOfOtherTypesAreEmpty() {
        QVERIFY(objectOf(v("[1]")).isEmpty());
        QVERIFY(objectOf(missing).isEmpty());
        QCOMPARE(objectOf(v("{\"a\":1}")).size(), 1);
        QVERIFY(listOf(v("{\"a\":1}")).isEmpty());
        // A text that looks like a list stays a text; it is not parsed a second time.
        QVERIFY(listOf(v("\"[1]\"")).isEmpty());
        QCOMPARE(listOf(v("[1,2]")).size(), 2);
    }

    void isTrueOnlyForTheBoolean() {
        QVERIFY(isTrue(v("true")));
        QVERIFY(!isTrue(v("\"true\"")));
        QVERIFY(!isTrue(v("1")));
        QVERIFY(!isTrue(missing));
    }

    // The second key is used when the first is missing or null. An empty text counts as present,
    // so key c wins over b and gives "".
    void eitherFallsBackOnMissingOrNull() {
        const QJsonObject o{{"a", QJsonValue::Null}, {"b", "second"}, {"c", ""}};
        QCOMPARE(either(o, QLatin1String("a"), QLatin1String("b")).toString(), "second");
        QCOMPARE(either(o, QLatin1String("x"), QLatin1String("b")).toString(), "second");
        QCOMPARE(either(o, QLatin1String("c"), QLatin1String("b")).toString(), "");
    }

    // Both readers exist for raw bytes and for QString. Comparing the optionals also makes sure
    // that they refuse the same texts, such as 1.5 as a whole number or a value one past the
    // 64-bit limit.
    void byteRoutesAgreeWithTextRoutes() {
        for (const char* text : {"12", " -7 ", "+3", "1.5", "x", "", "9223372036854775808"}) {
            QCOMPARE(wholeNumber(std::string_view(text)), wholeNumber(QString::fromUtf8(text)));
            QCOMPARE(decimalNumber(std::string_view(text)), decimalNumber(QString::fromUtf8(text)));
        }
    }

    // Numbers no parser holds become texts; everything else, strings included, stays as sent.
    void readableNumbers_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("readable");
        // Twenty nines exceed 2^64-1. Quoting the number keeps all its digits, which a conversion
        // to a real would round away.
        QTest::newRow("beyond 64 bits") << QByteArray(R"({"num":99999999999999999999,"b":1})")
                                        << QByteArray(R"({"num":"99999999999999999999","b":1})");
        QTest::newRow("below -2^63")
            << QByteArray("[-9223372036854775809]") << QByteArray(R"(["-9223372036854775809"])");
        // The upper limit is that of an unsigned 64-bit number, 18446744073709551615, while the
        // lower one is -2^63. A number on the limit is left unquoted.
        QTest::newRow("2^64-1 fits")
            << QByteArray("[18446744073709551615]") << QByteArray("[18446744073709551615]");
        // Overflow and underflow are both quoted: 1e400 is too large for a double and 1e-400 too
        // close to zero. 1.5e3 fits and keeps its spelling.
        QTest::newRow("reals out of range") << QByteArray("[1e400,-1e400,1e-400,1.5e3]")
                                            << QByteArray(R"(["1e400","-1e400","1e-400",1.5e3])");
        // Only NaN, Infinity and -Infinity are quoted. An unknown word such as Nope stays, so that
        // the parser still reports it.
        QTest::newRow("words") << QByteArray("[NaN, Infinity,-Infinity,true,null,Nope]")
                               << QByteArray(R"(["NaN", "Infinity","-Infinity",true,null,Nope])");
        // The scan has to follow escapes. The escaped quote does not end the first string, and the
        // escaped backslash does not hide the end of the second, so only the last number lies
        // outside a string.
        QTest::newRow("inside strings") << QByteArray("[\"1e400 \\\" NaN\", \"\\\\\", 1e999]")
                                        << QByteArray("[\"1e400 \\\" NaN\", \"\\\\\", \"1e999\"]");
        // 01, 1.e and a lone minus are not JSON numbers and are left for the parser to reject. The
        // last number is quoted although the text ends right after it.
        QTest::newRow("not a number stays")
            << QByteArray("[01, 1.e, -, 1e400") << QByteArray(R"([01, 1.e, -, "1e400")");
    }
    void readableNumbers() {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, readable);
        QCOMPARE(withReadableNumbers(json), readable);
    }

    void documentOfReadsTheRest() {
        QJsonParseError error;
        const QJsonDocument doc =
            documentOf(R"({"a": 1e400, "b": "x", "c": 99999999999999999999, "d": NaN})", &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonObject o = doc.object();
        QCOMPARE(o.value("b").toString(), "x");
        // The value is now the text "1e400", which is too large for a real, so it reads as absent.
        // The integer under c and the NaN under d end the same way.
        QVERIFY(!JsonRead::realOf(o.value("a")));
        QVERIFY(!JsonRead::intOf(o.value("c")));
        QVERIFY(!JsonRead::realOf(o.value("d")));
        // The digits as sent can still be had as text.
        QCOMPARE(JsonRead::textOf(o.value("a")), "1e400");
        // Quoting numbers does not repair the structure: the list that is never closed is still
        // reported as an error.
        documentOf("[1e400", &error);
        QVERIFY(error.error != QJsonParseError::NoError);
        // Nesting deeper than the parser allows is refused, not a crash.
        documentOf(QByteArray(100000, '[') + QByteArray(100000, ']'), &error);
        QCOMPARE(error.error, QJsonParseError::DeepNesting);
    }

    void exceptionCarriesItsCode() {
        try {
            XtreamException(XtreamException::invalidLogin).raise();
            // Reached only if raise() returns without throwing.
            QFAIL("not thrown");
        } catch (const XtreamException& e) {
            // The handler names the concrete type, so raise() must throw that type itself. An
            // object of a base class would not be caught here.
            QCOMPARE(e.code(), QString("invalidLogin"));
            QCOMPARE(QByteArray(e.what()), QByteArray("invalidLogin"));
        }
    }
};

// The readers need no graphical application, so a core one is started.
QTEST_GUILESS_MAIN(TestJsonRead)
#include "tst_json_read.moc"
