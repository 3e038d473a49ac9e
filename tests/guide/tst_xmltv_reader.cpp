/*
 * Feeds XMLTV bytes to an XmltvReader and checks both what its two callbacks received and the
 * outcome that finish() gives. readIn() is the route most tests share: it slices the input, feeds
 * it until a feed is refused, then closes the reader and returns everything collected. The sample
 * guide in kGuide serves as plain bytes, as gzip and as raw material for the cut and damaged
 * inputs, so the expected counts and texts depend on its content. Timestamps are tested apart from
 * the reader, through XmltvTime::parse().
 */
#include "guide_fixtures.h"
#include "services/guide/xmltv_limits.h"
#include "services/guide/xmltv_reader.h"
#include "services/guide/xmltv_time.h"

#include <QtTest>

// Test tables hold their cells as QVariant, so the outcome has to be a known meta type before it
// can be a column.
Q_DECLARE_METATYPE(XmltvOutcome)

namespace {

struct Read {
    XmltvResult result;
    QList<GuideChannel> channels;
    QList<GuideProgramme> programmes;
};

// A chunk of zero or less means the whole input in one feed. Empty input never enters the loop, so
// the reader goes straight to finish() without a single feed.
Read readIn(const QByteArray& bytes, qsizetype chunk = 0) {
    Read out;
    XmltvReader reader(
        [&](GuideChannel&& c) {
            out.channels.append(std::move(c));
            return true;
        },
        [&](GuideProgramme&& p) {
            out.programmes.append(std::move(p));
            return true;
        });
    if (chunk <= 0)
        chunk = qMax<qsizetype>(1, bytes.size());
    // Twelve bytes with a chunk of 5 go in as 5, 5 and 2. The qMin matters for that last piece,
    // because sliced() must not be asked for more than is left.
    for (qsizetype at = 0; at < bytes.size(); at += chunk)
        if (!reader.feed(QByteArrayView(bytes).sliced(at, qMin(chunk, bytes.size() - at))))
            break;
    // Called after a refused feed as well, since feed() only says that reading ended and the
    // reason comes from here.
    out.result = reader.finish();
    return out;
}

// Expected values are built in UTC, so they do not shift with the time zone of the machine running
// the tests.
qint64 utc(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch();
}

const QByteArray kGuide = sampleGuide();

} // namespace

// Reading XMLTV guides: times, what is kept of channels and programmes, what is dropped, how
// each kind of broken input ends, and that plain or gzip bytes cut anywhere read the same.
class TestXmltvReader : public QObject {
    Q_OBJECT
private slots:
    void times_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("seconds"); // -1: not a time
        // The offset is subtracted to reach UTC: 12:00 at +0130 is 10:30. In the next row, 12:00
        // at -0800 becomes 20:00.
        QTest::newRow("offset") << "20270104120000 +0130" << utc(2027, 1, 4, 10, 30);
        QTest::newRow("negative offset") << "20270104120000 -0800" << utc(2027, 1, 4, 20, 0);
        QTest::newRow("no space") << "20270104120000+0000" << utc(2027, 1, 4, 12, 0);
        QTest::newRow("no offset is UTC") << "20270104120005" << utc(2027, 1, 4, 12, 0, 5);
        QTest::newRow("no seconds") << "202701041200 +0100" << utc(2027, 1, 4, 11, 0);
        QTest::newRow("Z") << "20270104120000 Z" << utc(2027, 1, 4, 12, 0);
        QTest::newRow("leap day") << "20280229000000" << utc(2028, 2, 29, 0, 0);
        // 00:30 on 1 January at +0100 is 23:30 the evening before, so applying the offset has to
        // carry through day, month and year.
        QTest::newRow("across the year") << "20270101003000 +0100" << utc(2026, 12, 31, 23, 30);
        // A valid time may be negative, here -14182980, so a result below zero must not be taken
        // as a failure.
        QTest::newRow("before 1970") << "19690720201700" << utc(1969, 7, 20, 20, 17);
        // 2027 is not a leap year, while 2028 in the row above is; the day is checked against the
        // real calendar.
        QTest::newRow("no leap day") << "20270229000000" << qint64(-1);
        QTest::newRow("hour 24") << "20270104240000" << qint64(-1);
        QTest::newRow("too short") << "2027010412" << qint64(-1);
        QTest::newRow("short offset") << "20270104120000 +01" << qint64(-1);
        QTest::newRow("offset too large") << "20270104120000 +1900" << qint64(-1);
        QTest::newRow("junk after") << "20270104120000 +0000 x" << qint64(-1);
        // The fifth character is a capital letter O, not a zero.
        QTest::newRow("letters") << "2027O104120000" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }
    void times() {
        QFETCH(QString, text);
        QFETCH(qint64, seconds);
        // A missing value is folded into -1 for the comparison. That number is also a real second,
        // 23:59:59 on 31 December 1969, so no row may use that moment as a valid time.
        QCOMPARE(XmltvTime::parse(text).value_or(-1), seconds);
    }

    void channelsAndProgrammes() {
        const Read r = readIn(kGuide);
        QCOMPARE(r.result.outcome, XmltvOutcome::Complete);
        QCOMPARE(r.channels.size(), 2); // the one without an id is left out
        QCOMPARE(r.channels[0],
                 (GuideChannel{"bbc1.uk", {"BBC One", "BBC 1 HD"}, "http://i/bbc1.png"}));
        QCOMPARE(r.channels[1].displayNames, QStringList{QString::fromUtf8("إم بي سي")});
        QVERIFY(r.channels[1].icon.isEmpty()); // not a web address
        QCOMPARE(r.programmes.size(), 3);
        QCOMPARE(r.result.programmes, 3);
        QCOMPARE(r.result.dropped, 3);
        // Compares the whole programme at once, so each field must land in its own place. The
        // ampersand and angle brackets are expected as plain characters, with their XML escaping
        // already resolved.
        QCOMPARE(r.programmes[0],
                 (GuideProgramme{"bbc1.uk", utc(2027, 1, 4, 10, 30), utc(2027, 1, 4, 11, 30),
                                 "News & Weather", "Midday", "Headlines <live> and more", "News",
                                 "https://i/news.png", "c-1"}));
        QCOMPARE(r.programmes[1].start, utc(2027, 1, 4, 13, 0));
        QCOMPARE(r.programmes[1].stop, utc(2027, 1, 4, 14, 0));
        // Without a stop: 0, until the next one of the channel.
        QCOMPARE(r.programmes[2].start, utc(2027, 1, 4, 20, 0));
        QCOMPARE(r.programmes[2].stop, 0);
    }

    void chunksCutAnywhereReadTheSame() {
        const Read whole = readIn(kGuide);
        const QByteArray packed = gzipped(kGuide);
        // With a chunk of 1, each tag, each multi-byte character of the Arabic name and the gzip
        // header are split between feeds, so the reader has to carry unfinished pieces over.
        for (const qsizetype chunk : {1, 2, 3, 7, 64, 1000}) {
            const Read plain = readIn(kGuide, chunk);
            QCOMPARE(plain.result.outcome, XmltvOutcome::Complete);
            QCOMPARE(plain.programmes, whole.programmes);
            QCOMPARE(plain.channels, whole.channels);
            const Read inflated = readIn(packed, chunk);
            QCOMPARE(inflated.result.outcome, XmltvOutcome::Complete);
            QCOMPARE(inflated.programmes, whole.programmes);
        }
        // Two gzip members one after the other are one guide.
        const QByteArray half = kGuide.first(kGuide.size() / 2);
        // The split falls at half the byte count, wherever that is in the XML. Each half is
        // compressed on its own, so the parser must continue across the member boundary without
        // starting afresh.
        QCOMPARE(readIn(gzipped(half) + gzipped(kGuide.sliced(half.size()))).programmes,
                 whole.programmes);
    }

    void brokenInputs_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<XmltvOutcome>("outcome");
        // How many programmes must have been delivered before reading ended; -1 leaves the count
        // unchecked.
        QTest::addColumn<int>("programmesSeen");
        // The cut falls inside a programme, just before its title. That unfinished one must not be
        // delivered, which leaves the one counted in the "truncated" row.
        const QByteArray cut = kGuide.first(kGuide.indexOf("<title>No seconds"));
        const QByteArray packed = gzipped(kGuide);
        QByteArray damaged = packed;
        for (qsizetype i = 20; i < 60; ++i)
            damaged[i] = char(damaged[i] ^ 0x5a);
        QTest::newRow("empty file") << QByteArray() << XmltvOutcome::Empty << 0;
        QTest::newRow("gzip of nothing") << gzipped({}) << XmltvOutcome::Empty << 0;
        QTest::newRow("one byte") << QByteArray("<") << XmltvOutcome::Truncated << 0;
        QTest::newRow("truncated") << cut << XmltvOutcome::Truncated << 1;
        // How much can be inflated from two thirds of the stream depends on the compression, so
        // only the outcome is fixed.
        QTest::newRow("truncated gzip") << packed.first(packed.size() * 2 / 3)
                                        << XmltvOutcome::Truncated << -1; // what inflated
        QTest::newRow("gzip header only") << packed.first(10) << XmltvOutcome::Truncated << 0;
        QTest::newRow("damaged gzip") << damaged << XmltvOutcome::Malformed << 0;
        QTest::newRow("unknown encoding")
            << QByteArray("<?xml version=\"1.0\" encoding=\"KOI8-R\"?><tv/>")
            << XmltvOutcome::Unsupported << 0;
        QTest::newRow("UTF-16 declared, bytes of one byte")
            << QByteArray("<?xml version='1.0' encoding='UTF-16'?><tv/>")
            << XmltvOutcome::Unsupported << 0;
        // The byte E9 is an accented e in Latin-1 but is not valid UTF-8 before a "<". The row can
        // only complete if the declared encoding is followed.
        QTest::newRow("Latin-1 declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><tv><programme "
                          "start=\"20270104120000\" stop=\"20270104130000\" channel=\"c\">"
                          "<title>Caf\xE9</title></programme></tv>")
            << XmltvOutcome::Complete << 1;
        QTest::newRow("not XML") << QByteArray("{\"json\": true}") << XmltvOutcome::Malformed << 0;
        // This is well-formed XML, so the root element is what has to give it away as no guide.
        QTest::newRow("HTML") << QByteArray("<html><body>Not found</body></html>")
                              << XmltvOutcome::Malformed << 0;
        // XML predefines only five entities, and nbsp, familiar from HTML, is not among them.
        QTest::newRow("undeclared entity")
            << QByteArray("<tv><channel id=\"a\"><display-name>&nbsp;</display-name></channel>"
                          "</tv>")
            << XmltvOutcome::Malformed << 0;
        QTest::newRow("mismatched tags")
            << QByteArray("<tv><programme></tv>") << XmltvOutcome::Malformed << 0;
        // Together with tv this opens one element more than kMaxDepth. The inner elements are
        // never closed, so the depth limit has to act before the closing tag is met, or the
        // outcome would be Malformed.
        QTest::newRow("nested too deep")
            << "<tv>" + QByteArray("<a>").repeated(XmltvLimits::kMaxDepth) + "</tv>"
            << XmltvOutcome::TooLarge << 0;
        // A guide without entries is still a complete one; Empty is kept for input that has no
        // bytes, before or after inflating.
        QTest::newRow("empty guide") << QByteArray("<tv/>") << XmltvOutcome::Complete << 0;
    }
    void brokenInputs() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, programmesSeen);
        // Each input is read whole and then in pieces of five bytes, and must end the same way
        // both times.
        for (const qsizetype chunk : {qsizetype(0), qsizetype(5)}) {
            const Read r = readIn(bytes, chunk);
            QTEST(r.result.outcome, "outcome");
            if (programmesSeen >= 0)
                QCOMPARE(r.programmes.size(), programmesSeen);
        }
    }

    void textsAreCut() {
        // Three times the limit. Too long a text is shortened and does not count as broken input,
        // so the guide still completes.
        const QByteArray longText(XmltvLimits::kMaxTextChars * 3, 'y');
        const Read r = readIn("<tv><programme start=\"20270104120000\" stop=\"20270104130000\" "
                              "channel=\"c\"><desc>" +
                                  longText + "</desc></programme></tv>",
                              4096);
        QCOMPARE(r.result.outcome, XmltvOutcome::Complete);
        QCOMPARE(r.programmes.value(0).description.size(), XmltvLimits::kMaxTextChars);
    }

    void aReceiverCanStop() {
        int seen = 0;
        // The first call raises seen to 1, and 1 < 1 is false, so the very first programme is
        // refused. A count still at 1 after finish() shows that nothing more was delivered.
        XmltvReader reader([](GuideChannel&&) { return true; },
                           [&](GuideProgramme&&) { return ++seen < 1; });
        QVERIFY(!reader.feed(kGuide));
        QCOMPARE(reader.finish().outcome, XmltvOutcome::Stopped);
        QCOMPARE(seen, 1);
    }
};

QTEST_GUILESS_MAIN(TestXmltvReader)
#include "tst_xmltv_reader.moc"
