/*
 * Follows Xtream catch-up from the server's data to the address that is played. The first tests
 * read the archive days and the time zone out of JSON, through the ordinary reader and, for
 * channels, the fast decoder as well. The later ones feed a zone name to serverZone() and its
 * result to address() and phpAddress(), which write the programme's start on the server's clock.
 * isPlayable() is checked against a fixed "now".
 */
#include "models/live_stream.h"
#include "models/user_info.h"
#include "services/catchup/xtream_catchup.h"
#include "services/xtream/xtream_decoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

QJsonObject obj(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

QDateTime utc(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

const Account kAccount({.id = "a1", .server = "tv.example:8080", .username = "u", .password = "p"});

} // namespace

class TestXtreamCatchup : public QObject {
    Q_OBJECT
private slots:
    // Each row is a piece of a JSON object that archiveDays() puts into a whole record. QByteArray
    // and the ll suffix give the values the exact types of the columns, which Qt Test requires.
    void archiveDays_data() {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<qint64>("days");
        QTest::newRow("numbers") << QByteArray(R"("tv_archive": 1, "tv_archive_duration": 7)")
                                 << 7ll;
        QTest::newRow("texts") << QByteArray(R"("tv_archive": "1", "tv_archive_duration": " 5 ")")
                               << 5ll;
        // The days count only together with the flag, so neither reader may rely on the flag
        // coming first.
        QTest::newRow("duration first")
            << QByteArray(R"("tv_archive_duration": 3, "tv_archive": 1)") << 3ll;
        QTest::newRow("no archive")
            << QByteArray(R"("tv_archive": 0, "tv_archive_duration": 7)") << 0ll;
        QTest::newRow("archive without days") << QByteArray(R"("tv_archive": 1)") << 0ll;
        QTest::newRow("days without archive") << QByteArray(R"("tv_archive_duration": 7)") << 0ll;
        QTest::newRow("malformed days")
            << QByteArray(R"("tv_archive": 1, "tv_archive_duration": "seven")") << 0ll;
        // Not cut down to 2: a number that is not whole counts as malformed, and malformed means
        // no archive.
        QTest::newRow("fractional days")
            << QByteArray(R"("tv_archive": 1, "tv_archive_duration": 2.5)") << 0ll;
        QTest::newRow("negative days")
            << QByteArray(R"("tv_archive": 1, "tv_archive_duration": -2)") << 0ll;
        QTest::newRow("malformed flag")
            << QByteArray(R"("tv_archive": "yes", "tv_archive_duration": 3)") << 0ll;
        // The flag has to be a one, as number or text; a JSON true does not count.
        QTest::newRow("boolean flag")
            << QByteArray(R"("tv_archive": true, "tv_archive_duration": 3)") << 0ll;
        QTest::newRow("null days")
            << QByteArray(R"("tv_archive": 1, "tv_archive_duration": null)") << 0ll;
    }
    void archiveDays() {
        QFETCH(QByteArray, fields);
        QFETCH(qint64, days);
        // The fixed part ends with a comma, so a row's fields must not be empty, or the JSON would
        // not parse.
        const QByteArray channel =
            R"({"stream_id": 101, "name": "News", "num": 4, )" + fields + "}";
        const LiveStream read = LiveStream::fromJson(QJsonDocument::fromJson(channel).object());
        QCOMPARE(read.archiveDays, days);
        // A bad archive value spoils nothing else of the record.
        QCOMPARE(read.name, "News");
        QCOMPARE(read.num, 4);
        // The fast decoder agrees, also for the channel after it, which has no archive.
        const auto fast = XtreamDecoder::liveStreams("[" + channel + R"(, {"stream_id": 102}])");
        // QVERIFY leaves the function when it fails, so the reads through fast below are not
        // reached without a result.
        QVERIFY(fast);
        QCOMPARE(fast->size(), 2);
        QCOMPARE(fast->at(0), read);
        // A decoder that reuses its working values between records would hand the first channel's
        // days to this one.
        QCOMPARE(fast->at(1).archiveDays, 0);
    }

    void serverTimeZoneIsKept() {
        const QJsonObject user = obj(R"({"status": "Active", "exp_date": null})");
        const UserInfo signedIn =
            UserInfo::fromJson(user, obj(R"({"timezone": "Europe/Istanbul", "port": "80"})"));
        QCOMPARE(signedIn.timeZone, "Europe/Istanbul");
        // As kept between runs and read back.
        const QByteArray stored = QJsonDocument(signedIn.toJson()).toJson();
        // Compares the whole UserInfo, so a field that toJson() left out or wrote in a form
        // fromJson() cannot read would fail here, provided the comparison covers it.
        QCOMPARE(UserInfo::fromJson(QJsonDocument::fromJson(stored).object()), signedIn);
        // Odd values are kept as text; what they name is decided where a zone is needed.
        QCOMPARE(UserInfo::fromJson(user, obj(R"({"timezone": 3})")).timeZone, "3");
        QCOMPARE(UserInfo::fromJson(user, obj(R"({"timezone": null})")).timeZone, "");
        QCOMPARE(UserInfo::fromJson(user, obj(R"({"url": "h"})")).timeZone, "");
        // What was kept before the zone was: no zone.
        QCOMPARE(UserInfo::fromJson(user).timeZone, "");
    }

    // Names come from the server and can be anything. One that is not a known zone gives UTC
    // instead of an invalid QTimeZone, so callers can convert times without checking first.
    void serverZone_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("iana") << "Europe/Istanbul" << QByteArray("Europe/Istanbul");
        QTest::newRow("spaces around") << " Asia/Kolkata " << QByteArray("Asia/Kolkata");
        QTest::newRow("empty") << "" << QByteArray("UTC");
        QTest::newRow("unknown") << "Mars/Olympus" << QByteArray("UTC");
        QTest::newRow("path") << "../../etc/passwd" << QByteArray("UTC");
        QTest::newRow("number") << "3" << QByteArray("UTC");
    }
    void serverZone() {
        QFETCH(QString, name);
        QFETCH(QByteArray, zone);
        QCOMPARE(XtreamCatchup::serverZone(name).id(), zone);
    }

    // The file column is the tail of the path: length in minutes, start on the server's clock,
    // then id. An empty one means that no address is expected.
    void address_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("file");
        const QDateTime eight = utc("2024-05-01T20:00:00Z");
        const QDateTime halfPastNine = utc("2024-05-01T21:30:00Z");
        QTest::newRow("utc") << "UTC" << eight << halfPastNine << "90/2024-05-01:20-00/101.ts";
        QTest::newRow("+03:00") << "Europe/Istanbul" << eight << halfPastNine
                                << "90/2024-05-01:23-00/101.ts";
        QTest::newRow("+05:30, the next day in the server's zone only")
            << "Asia/Kolkata" << eight << halfPastNine << "90/2024-05-02:01-30/101.ts";
        // An offset that is not a whole hour: 10:00 UTC plus 5:45 is 15:45.
        QTest::newRow("+05:45") << "Asia/Kathmandu" << utc("2024-05-01T10:00:00Z")
                                << utc("2024-05-01T10:45:00Z") << "45/2024-05-01:15-45/101.ts";
        QTest::newRow("-04:00, the day before in the server's zone only")
            << "America/New_York" << utc("2024-05-01T02:00:00Z") << utc("2024-05-01T03:00:00Z")
            << "60/2024-04-30:22-00/101.ts";
        // The offset has to be the one in force on the programme's date. New York is at -04:00 in
        // the row above and at -05:00 here, so 02:00 UTC is 21:00 the day before.
        QTest::newRow("-05:00 in winter")
            << "America/New_York" << utc("2024-01-15T02:00:00Z") << utc("2024-01-15T03:00:00Z")
            << "60/2024-01-14:21-00/101.ts";
        // Berlin's clocks go from 02:00 to 03:00 at 01:00 UTC: an hour runs from 01:30 to 03:30.
        QTest::newRow("across the start of summer time")
            << "Europe/Berlin" << utc("2024-03-31T00:30:00Z") << utc("2024-03-31T01:30:00Z")
            << "60/2024-03-31:01-30/101.ts";
        // Both ends read 02:30 on Berlin's clocks, first at +02:00 and then at +01:00. A length
        // taken from the local times would be zero; taken from the moments themselves it is 60.
        QTest::newRow("across the end of summer time")
            << "Europe/Berlin" << utc("2024-10-27T00:30:00Z") << utc("2024-10-27T01:30:00Z")
            << "60/2024-10-27:02-30/101.ts";
        QTest::newRow("unknown zone is utc")
            << "Mars/Olympus" << eight << halfPastNine << "90/2024-05-01:20-00/101.ts";
        QTest::newRow("empty zone is utc")
            << "" << eight << halfPastNine << "90/2024-05-01:20-00/101.ts";
        // 30 minutes and one second become 31, since rounding down would lose the end.
        QTest::newRow("minutes rounded up")
            << "UTC" << eight << utc("2024-05-01T20:30:01Z") << "31/2024-05-01:20-00/101.ts";
        // The address cannot carry the 30 seconds, so playback starts at 20:00:00 and the length
        // runs from there to 20:30:00.
        QTest::newRow("minutes from the written minute")
            << "UTC" << utc("2024-05-01T20:00:30Z") << utc("2024-05-01T20:30:00Z")
            << "30/2024-05-01:20-00/101.ts";
        // In Tokyo this start reads 05:00 on 2 May, but it is the same moment, so the address does
        // not change.
        QTest::newRow("a start given in another zone")
            << "UTC" << eight.toTimeZone(QTimeZone("Asia/Tokyo")) << halfPastNine
            << "90/2024-05-01:20-00/101.ts";
        QTest::newRow("no programme") << "UTC" << eight << eight << "";
        QTest::newRow("ends before it starts") << "UTC" << halfPastNine << eight << "";
        QTest::newRow("no start") << "UTC" << QDateTime() << halfPastNine << "";
    }
    void address() {
        QFETCH(QString, zone);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, file);
        const QTimeZone z = XtreamCatchup::serverZone(zone);
        QCOMPARE(XtreamCatchup::address(kAccount, "101", start, end, z),
                 file.isEmpty() ? QString() : "http://tv.example:8080/timeshift/u/p/" + file);
        // Both forms of the address must agree on start and length, so the php one is checked from
        // the same row.
        const QString php = XtreamCatchup::phpAddress(kAccount, "101", start, end, z);
        // Needed before the split: an empty text has no second part, and parts[1] would be out of
        // range.
        if (file.isEmpty()) {
            QCOMPARE(php, QString());
            return;
        }
        // "90/2024-05-01:20-00/101.ts" splits into the length, the start and the file name; the
        // query names the start before the length.
        const QStringList parts = file.split('/');
        QCOMPARE(php, "http://tv.example:8080/streaming/timeshift.php?username=u&password=p"
                      "&stream=101&start=" +
                          parts[1] + "&duration=" + parts[0]);
    }

    void credentialsAndIdAreEncoded() {
        // The password holds characters that would end a path segment, open a query or a fragment,
        // or separate query values if they were written as they are.
        const Account odd({.id = "a2",
                           .server = "https://tv.example",
                           .username = "a b",
                           .password = "p/w?#&x=y"});
        const QDateTime start = utc("2024-05-01T20:00:00Z");
        const QDateTime end = utc("2024-05-01T21:00:00Z");
        // In the path, / ? and # must be encoded, while & and = have no special meaning there and
        // stay. The id is encoded too, or its slash would add a segment.
        QCOMPARE(XtreamCatchup::address(odd, "1/2", start, end, QTimeZone::utc()),
                 "https://tv.example/timeshift/a%20b/p%2Fw%3F%23&x=y/60/2024-05-01:20-00/1%2F2.ts");
        // In the query, & and = separate values, so here they are encoded as well: & becomes %26
        // and = becomes %3D.
        QCOMPARE(XtreamCatchup::phpAddress(odd, "1&2", start, end, QTimeZone::utc()),
                 "https://tv.example/streaming/timeshift.php?username=a%20b"
                 "&password=p%2Fw%3F%23%26x%3Dy&stream=1%262&start=2024-05-01:20-00&duration=60");
        // Without an id or an account there is nothing to ask for, and the result is empty instead
        // of an address with gaps in it.
        QCOMPARE(XtreamCatchup::address(odd, "", start, end, QTimeZone::utc()), QString());
        QCOMPARE(XtreamCatchup::address(Account(), "101", start, end, QTimeZone::utc()), QString());
        QCOMPARE(XtreamCatchup::phpAddress(Account(), "101", start, end, QTimeZone::utc()),
                 QString());
    }

    // All rows are judged at 12:00 UTC on 10 May 2024, the moment that isPlayable() below passes
    // in.
    void isPlayable_data() {
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("playable");
        QTest::newRow("ended yesterday")
            << 3ll << utc("2024-05-09T20:00:00Z") << utc("2024-05-09T21:00:00Z") << true;
        // The end equals now, and that already counts as ended.
        QTest::newRow("just ended")
            << 3ll << utc("2024-05-10T11:00:00Z") << utc("2024-05-10T12:00:00Z") << true;
        QTest::newRow("still running")
            << 3ll << utc("2024-05-10T11:30:00Z") << utc("2024-05-10T12:30:00Z") << false;
        QTest::newRow("to come") << 3ll << utc("2024-05-10T20:00:00Z")
                                 << utc("2024-05-10T21:00:00Z") << false;
        // The limit is inclusive and measured from the start, not the end: exactly three days back
        // still plays, one second more does not, though that programme ended within the three
        // days.
        QTest::newRow("started exactly the archive's days ago")
            << 3ll << utc("2024-05-07T12:00:00Z") << utc("2024-05-07T13:00:00Z") << true;
        QTest::newRow("started a second before")
            << 3ll << utc("2024-05-07T11:59:59Z") << utc("2024-05-07T13:00:00Z") << false;
        QTest::newRow("no archive")
            << 0ll << utc("2024-05-09T20:00:00Z") << utc("2024-05-09T21:00:00Z") << false;
        QTest::newRow("no programme")
            << 3ll << utc("2024-05-09T20:00:00Z") << utc("2024-05-09T20:00:00Z") << false;
        // The largest qint64 does not survive being turned into seconds: times 86400 it overflows,
        // which is undefined for signed numbers. The limit has to be worked out without that
        // product.
        QTest::newRow("a server's huge archive")
            << std::numeric_limits<qint64>::max() << utc("1990-05-09T20:00:00Z")
            << utc("1990-05-09T21:00:00Z") << true;
    }
    void isPlayable() {
        QFETCH(qint64, days);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, playable);
        // The days are set apart from the other fields because they alone vary from row to row.
        LiveStream channel{"101", "News", "", "1", 1};
        channel.archiveDays = days;
        QCOMPARE(XtreamCatchup::isPlayable(channel, start, end, utc("2024-05-10T12:00:00Z")),
                 playable);
    }
};

QTEST_GUILESS_MAIN(TestXtreamCatchup)
#include "tst_xtream_catchup.moc"
