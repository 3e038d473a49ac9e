/*
 * Checks two separate signs of an adult category: the server's mark and the name. Each mark is
 * spliced as raw JSON into a one-category body that both decoders read, and the two results must
 * be equal as whole objects. The name rule runs on categories given only an id and a name.
 */
#include "models/category.h"
#include "services/parental/adult_category.h"
#include "services/xtream/xtream_decoder.h"

#include <QJsonDocument>
#include <QtTest>

// The server's adult mark read the same way by the plain and the fast decoder, and the adult
// name rule shared with the hidden-categories default.
class TestAdultCategory : public QObject {
    Q_OBJECT

private slots:
    // The values are raw JSON, so quotes make a string. Only true, 1 and their string forms count;
    // 2 and "yes" do not, so this is no general test for a non-zero or non-empty value.
    void adultMark_data() {
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<bool>("adult");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("\"1\"") << QByteArray("\"1\"") << true;
        QTest::newRow("\"true\"") << QByteArray("\"true\"") << true;
        QTest::newRow("1.0") << QByteArray("1.0") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("\"0\"") << QByteArray("\"0\"") << false;
        QTest::newRow("\"\"") << QByteArray("\"\"") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("2") << QByteArray("2") << false;
        QTest::newRow("\"yes\"") << QByteArray("\"yes\"") << false;
        QTest::newRow("object") << QByteArray("{\"a\":1}") << false;
        QTest::newRow("missing") << QByteArray() << false;
    }
    void adultMark() {
        QFETCH(QByteArray, mark);
        QFETCH(bool, adult);
        QByteArray body = R"([{"category_id":"7","category_name":"Films")";
        // Only the default-built array of the "missing" row is null and leaves the key out; the
        // row with two quotes sends an empty string, and "null" sends a JSON null.
        if (!mark.isNull())
            body += R"(,"is_adult":)" + mark;
        body += "}]";

        const Category plain =
            Category::fromJson(QJsonDocument::fromJson(body).array().first().toObject());
        QCOMPARE(plain.adult, adult);
        const auto fast = XtreamDecoder::categories(body);
        QVERIFY(fast.has_value());
        QCOMPARE(fast->size(), 1);
        QCOMPARE(fast->first(), plain);
    }

    void adultName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("adult");
        QTest::newRow("Adult") << "Adult Movies" << true;
        QTest::newRow("XXX lower") << "xxx channels" << true;
        QTest::newRow("+18") << "Films +18" << true;
        QTest::newRow("18+") << "18+ Live" << true;
        QTest::newRow("Arabic") << QStringLiteral("أفلام للكبار") << true;
        QTest::newRow("news") << "News" << false;
        // The digits need a plus sign on either side: 18 by itself does not match.
        QTest::newRow("18 alone") << "Top 18" << false;
        QTest::newRow("empty") << "" << false;
    }
    void adultName() {
        QFETCH(QString, name);
        QFETCH(bool, adult);
        QCOMPARE(AdultCategory::matches(Category{"1", name}), adult);
    }
};

QTEST_GUILESS_MAIN(TestAdultCategory)
#include "tst_adult_category.moc"
