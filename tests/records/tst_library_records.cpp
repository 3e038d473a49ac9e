/*
 * Checks how guide entries, saved items and playback positions are read from JSON and turned back
 * into it, with no window and no server. Some tests are driven by tables: Qt Test calls the slot
 * ending in "_data" first, then runs its namesake once for each row, which fetches the columns by
 * name. The other slots build a record by hand, convert it and compare the result field by field
 * or as a whole. The class has no members, so the tests pass nothing to one another and may run in
 * whatever order.
 */
#include "models/epg_entry.h"
#include "models/progress.h"
#include "models/saved_item.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// Text that does not parse gives an empty object, not an error, so a typo in a literal shows up as
// missing fields in the test using it.
QJsonObject obj(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// Encodes the UTF-8 bytes with the standard alphabet and with padding; rows needing raw bytes or
// the other alphabet do their own encoding.
QString b64(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// An ISO text without a zone is taken as local time, so expectations built here hold in whatever
// time zone the tests run.
QDateTime local(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

} // namespace

class TestLibraryRecords : public QObject {
    Q_OBJECT
private slots:
    // A title is decoded when its bytes are readable UTF-8 text; otherwise the value itself is
    // expected back, trimmed.
    void epgTitle_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("title");
        // The blanks are inside the encoding, so trimming has to follow decoding.
        QTest::newRow("base64 of utf-8") << QJsonValue(b64(" الأخبار ")) << "الأخبار";
        // These five bytes encode to "77--Pz4=", where the standard alphabet would give
        // "77++Pz4=", so the row fails if "-" is not accepted.
        QTest::newRow("url-safe alphabet")
            << QJsonValue(QString::fromLatin1(
                   QByteArray("\xef\xbf\xbe?>").toBase64(QByteArray::Base64UrlEncoding)))
            << QString::fromUtf8("\xef\xbf\xbe?>");
        QTest::newRow("not base64 keeps the text") << QJsonValue(" News at 9 ") << "News at 9";
        // "ICAg" decodes to three blanks; a title trimmed to nothing is not used and the encoded
        // text stays.
        QTest::newRow("base64 of blanks keeps the text") << QJsonValue(b64("   ")) << b64("   ");
        // Plain words that are also valid Base64: their bytes are not readable text.
        QTest::newRow("News") << QJsonValue("News") << "News";
        // Decodes to the bytes 2E 2B DE: the last one opens a two-byte character that never ends.
        QTest::newRow("Live") << QJsonValue("Live") << "Live";
        // Decodes to 16 29 66, which is valid UTF-8; what rules it out is the control character
        // 0x16, not the encoding.
        QTest::newRow("Film") << QJsonValue("Film") << "Film";
        // Decodes to DB 4D B8, where DB is not followed by a continuation byte.
        QTest::newRow("2024") << QJsonValue("2024") << "2024";
        // The byte FF cannot occur in UTF-8 at all, while in the next row D8 is a proper first
        // byte whose second is cut off; a decoder may report the two differently.
        QTest::newRow("malformed utf-8 keeps the text")
            << QJsonValue(QString::fromLatin1(QByteArray("ok\xff").toBase64()))
            << QString::fromLatin1(QByteArray("ok\xff").toBase64());
        QTest::newRow("cut utf-8 keeps the text")
            << QJsonValue(QString::fromLatin1(QByteArray("ok\xd8").toBase64()))
            << QString::fromLatin1(QByteArray("ok\xd8").toBase64());
        // The literal is split because a hex escape takes every hex digit after it: "\x01b" would
        // be the single character 0x1B.
        QTest::newRow("control character keeps the text") << QJsonValue(b64("a\x01"
                                                                            "b"))
                                                          << b64("a\x01"
                                                                 "b");
        QTest::newRow("line break inside keeps the text")
            << QJsonValue(b64("Late\nShow")) << b64("Late\nShow");
        // The tab and the line end are control characters too, so the search for those must come
        // after trimming.
        QTest::newRow("line break around is trimmed") << QJsonValue(b64("\tMatch\r\n")) << "Match";
        QTest::newRow("null") << QJsonValue() << "";
        QTest::newRow("number") << QJsonValue(12) << "12";
        // With its "=" this would decode to "Match"; seven characters are not a whole number of
        // groups of four, so the text is kept.
        QTest::newRow("missing padding is not base64") << QJsonValue("TWF0Y2g") << "TWF0Y2g";
    }
    void epgTitle() {
        QFETCH(QJsonValue, value);
        QFETCH(QString, title);
        QCOMPARE(EpgEntry::decodeTitle(value), title);
    }

    // An invalid QDateTime in the last column means that no time is expected.
    void epgTimes_data() {
        QTest::addColumn<QJsonValue>("timestamp");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("time");
        QTest::newRow("timestamp number")
            << QJsonValue(1714593600) << "" << QDateTime::fromSecsSinceEpoch(1714593600);
        QTest::newRow("timestamp text beats the text")
            << QJsonValue("1714593600") << "2000-01-01 00:00:00"
            << QDateTime::fromSecsSinceEpoch(1714593600);
        // Zero counts as no timestamp, even when sent as text.
        QTest::newRow("timestamp 0 falls back to the text")
            << QJsonValue("0") << "2024-05-01 20:00:00" << local("2024-05-01T20:00:00");
        QTest::newRow("text with a zone is converted to local time")
            << QJsonValue() << "2024-05-01 20:00:00Z"
            << QDateTime(QDate(2024, 5, 1), QTime(20, 0), Qt::UTC).toLocalTime();
        // 22:00 at two hours ahead of UTC is the same instant as 20:00 UTC.
        QTest::newRow("text with an offset")
            << QJsonValue() << "2024-05-01T22:00:00+02:00"
            << QDateTime(QDate(2024, 5, 1), QTime(20, 0), Qt::UTC).toLocalTime();
        QTest::newRow("unreadable text") << QJsonValue() << "tonight" << QDateTime();
        // A negative timestamp is not used either, and the empty text offers no fallback.
        QTest::newRow("nothing") << QJsonValue("-5") << "" << QDateTime();
    }
    void epgTimes() {
        QFETCH(QJsonValue, timestamp);
        QFETCH(QString, text);
        QFETCH(QDateTime, time);
        const auto t = EpgEntry::decodeTime(timestamp, text);
        QCOMPARE(t.has_value(), time.isValid());
        if (t) {
            QCOMPARE(*t, time);
            // QDateTime compares instants, so a result left in UTC would pass the line above; the
            // time spec needs its own check.
            QCOMPARE(t->timeSpec(), Qt::LocalTime);
        }
    }

    // The start comes from its timestamp and the stop, whose timestamp is 0, from the "end" text.
    void epgEntry() {
        const auto e = EpgEntry::fromJson(QJsonObject{{"title", b64("Match")},
                                                      {"start_timestamp", "1714593600"},
                                                      {"stop_timestamp", 0},
                                                      {"end", "2024-05-01 22:00:00"}});
        QVERIFY(e);
        QCOMPARE(e->title, "Match");
        QCOMPARE(e->start, QDateTime::fromSecsSinceEpoch(1714593600));
        QCOMPARE(e->stop, local("2024-05-01T22:00:00"));
        // Without an "end" the "stop" text is read, and it may leave out the seconds.
        const auto viaStop = EpgEntry::fromJson(
            obj(R"({"title": "x y", "start": "2024-05-01 20:00:00", "stop": "2024-05-01 21:00"})"));
        QVERIFY(viaStop);
        QCOMPARE(viaStop->stop, local("2024-05-01T21:00:00"));

        // Three refusals, each with one thing wrong: no stop, an empty title beside usable times,
        // and a start that cannot be read.
        QVERIFY(!EpgEntry::fromJson(obj(R"({"title": "a b", "start": "2024-05-01 20:00:00"})")));
        QVERIFY(!EpgEntry::fromJson(obj(R"({"title": "", "start_timestamp": 1,
                                            "stop_timestamp": 2})")));
        QVERIFY(!EpgEntry::fromJson(obj(R"({"title": "a b", "start": "x", "stop_timestamp": 2})")));
    }

    void epgProgressAndNow() {
        const QDateTime start = local("2024-05-01T20:00:00");
        // A length of 100 seconds makes the fractions easy to read: 25 seconds in is 0.25, and
        // times outside the programme are held to 0 and 1.
        const EpgEntry e{"t", start, start.addSecs(100)};
        QCOMPARE(e.progress(start.addSecs(-10)), 0.0);
        QCOMPARE(e.progress(start.addSecs(25)), 0.25);
        QCOMPARE(e.progress(start.addSecs(500)), 1.0);
        QVERIFY(!e.isNow(start.addSecs(-1)));
        QVERIFY(e.isNow(start));
        QVERIFY(e.isNow(start.addSecs(99)));
        // The stop is excluded, so of two programmes that touch just one is on at the moment of
        // change.
        QVERIFY(!e.isNow(start.addSecs(100)));
        // A length of zero must not be divided by, and a negative one must not give a fraction;
        // both count as 0.
        const EpgEntry empty{"t", start, start};
        QCOMPARE(empty.progress(start), 0.0);
        const EpgEntry backwards{"t", start, start.addSecs(-60)};
        QCOMPARE(backwards.progress(start), 0.0);
    }

    void savedLiveRoundTrip() {
        const LiveStream ch{"101", "News", "n.png", "5", 7};
        const SavedItem item = SavedItem::live(ch);
        QCOMPARE(item.key(), "live:101");
        QCOMPARE(item.image, "n.png");
        // Compares the whole object, so an additional key in the stored data fails here too.
        QCOMPARE(item.data, (QJsonObject{{"categoryId", "5"}, {"num", 7}}));
        QCOMPARE(item.toLive(), ch);
        QCOMPARE(SavedItem::fromJson(item.toJson()), item);
    }

    void savedMovieRoundTrip() {
        const VodStream m{"12", "Film", "f.jpg", "4", 7.5, "mkv", 1700000000};
        const SavedItem item = SavedItem::movie(m);
        QCOMPARE(item.key(), "movie:12");
        const VodStream back = item.toMovie();
        // The last field is not stored and comes back as 0; the other fields survive.
        QCOMPARE(back, (VodStream{"12", "Film", "f.jpg", "4", 7.5, "mkv", 0}));
        // A missing rating is stored as null and read back as no rating, not as 0; an empty
        // extension comes back as "mp4".
        const SavedItem unrated = SavedItem::movie(VodStream{"1", "", "", "", {}, "", 0});
        QVERIFY(unrated.data.value("rating").isNull());
        QVERIFY(!unrated.toMovie().rating);
        QCOMPARE(unrated.toMovie().ext, "mp4");
        // Through the stored text form.
        const QByteArray text = QJsonDocument(item.toJson()).toJson();
        QCOMPARE(SavedItem::fromJson(QJsonDocument::fromJson(text).object()), item);
    }

    void savedSeriesWithAndWithoutEpisode() {
        const Series s{"9", "Show", "c.jpg", "Plot", "3", 8.0, 1700000000};
        const SavedItem bare = SavedItem::series(s);
        QCOMPARE(bare.key(), "series:9");
        QCOMPARE(bare.image, "c.jpg");
        // A series saved without an episode has no episode keys, whereas one saved with an episode
        // of unknown season has a "season" key holding null. season() is empty for both.
        QVERIFY(!bare.data.contains("episodeId"));
        QVERIFY(!bare.season());
        QCOMPARE(bare.toSeries(), (Series{"9", "Show", "c.jpg", "Plot", "3", 8.0, 0}));

        const Episode ep{"555", "Pilot", 1, "mkv", "", "", ""};
        const SavedItem watched = SavedItem::series(s, ep, 2);
        QCOMPARE(watched.data.value("episodeId"), QJsonValue("555"));
        QCOMPARE(watched.data.value("episodeNum"), QJsonValue(1));
        QCOMPARE(watched.season(), std::optional<qint64>(2));
        const SavedItem noSeason = SavedItem::series(s, ep);
        QVERIFY(noSeason.data.contains("season"));
        QVERIFY(noSeason.data.value("season").isNull());
        QVERIFY(!noSeason.season());
    }

    void savedItemFromOddJson() {
        // A number as id becomes text, a null name becomes empty, and an array in place of the
        // data object counts as no data.
        const SavedItem item =
            SavedItem::fromJson(obj(R"({"kind": "live", "id": 5, "name": null, "data": ["x"]})"));
        QCOMPARE(item.id, "5");
        QCOMPARE(item.name, "");
        QVERIFY(item.data.isEmpty());
        QCOMPARE(item.toLive(), (LiveStream{"5", "", "", "", 0}));
    }

    void progress_data() {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<qint64>("p");
        QTest::addColumn<qint64>("d");
        QTest::addColumn<double>("fraction");
        QTest::newRow("half") << obj(R"({"p": 5000, "d": 10000})") << 5000ll << 10000ll << 0.5;
        QTest::newRow("no duration") << obj(R"({"p": 5000, "d": 0})") << 5000ll << 0ll << 0.0;
        // 12000 of 10000 would be 1.2; the fraction stops at 1 while the position itself is kept
        // as read.
        QTest::newRow("past the end")
            << obj(R"({"p": 12000, "d": 10000})") << 12000ll << 10000ll << 1.0;
        QTest::newRow("texts") << obj(R"({"p": "250", "d": "1000"})") << 250ll << 1000ll << 0.25;
        QTest::newRow("junk") << obj(R"({"p": "x", "d": null})") << 0ll << 0ll << 0.0;
        // The negative position is kept as well; the fraction alone is held at 0.
        QTest::newRow("negative position") << obj(R"({"p": -5, "d": 10})") << -5ll << 10ll << 0.0;
    }
    void progress() {
        QFETCH(QJsonObject, json);
        QFETCH(qint64, p);
        QFETCH(qint64, d);
        QFETCH(double, fraction);
        const Progress pr = Progress::fromJson(json);
        QCOMPARE(pr.p, p);
        QCOMPARE(pr.d, d);
        QCOMPARE(pr.fraction(), fraction);
        QCOMPARE(pr.position(), std::chrono::milliseconds(p));
        QCOMPARE(Progress::fromJson(pr.toJson()), pr);
    }
};

// Needs no GUI application, so it runs without a display. The moc file is included below because
// the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestLibraryRecords)
#include "tst_library_records.moc"
