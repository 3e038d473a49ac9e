/*
 * Checks how a CatchupChannel, built either from an Xtream account or from a playlist entry, turns
 * a programme and a moment to play from into an opening, and when it calls the programme playable.
 * Qt Test calls openings_data() first, then openings() once for each row it added. Programme and
 * "now" are constants handed in with each call, so the results do not hang on the day the tests
 * run.
 */
#include "services/catchup/catchup_channel.h"
#include "services/catchup/xtream_catchup.h"

#include <QtTest>

namespace {

// The Z that ends each text matters: without it Qt would read local time, and the expected values
// would shift with the machine's zone.
qint64 utc(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toSecsSinceEpoch();
}

// A programme off the minute, as guides often have it, asked for the next morning.
const qint64 kStart = utc("2024-05-01T20:00:30Z");
const qint64 kEnd = utc("2024-05-01T21:30:30Z");
const qint64 kNow = utc("2024-05-02T08:00:00Z");

const Account kAccount({.id = "a1", .server = "tv.example:8080", .username = "u", .password = "p"});

PlaylistEntry entry(const QString& kind, const QString& source, int days = 3) {
    PlaylistEntry e;
    e.id = "7";
    e.url = "http://a.test/live/7.ts";
    e.catchup = kind;
    e.catchupDays = days;
    e.catchupSource = source;
    return e;
}

} // namespace

// Lets the type travel through a Qt Test data column, which QFETCH reads back by its metatype. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(CatchupChannel)

class TestCatchupChannel : public QObject {
    Q_OBJECT
private slots:
    // Played from `from`: the address of the rest of the programme, and the moment it starts.
    void openings_data() {
        QTest::addColumn<CatchupChannel>("channel");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<QString>("url"); // empty: none
        QTest::addColumn<qint64>("start");
        const auto riyadh =
            CatchupChannel::xtream(kAccount, XtreamCatchup::serverZone("Asia/Riyadh"), "101", 3);
        const QString timeshift = "http://tv.example:8080/timeshift/u/p/";
        // 20:00:30 UTC is 23:00:30 in Riyadh, and the address has no seconds, so 23:00 is written
        // and reported as the start. The length counts from that minute: 20:00:00 to 21:30:30 is
        // 90.5 minutes, rounded up to 91 so that the end is not cut off.
        QTest::newRow("xtream, from the start: its minute, in the server's zone")
            << riyadh << kStart << timeshift + "91/2024-05-01:23-00/101.ts"
            << utc("2024-05-01T20:00:00Z");
        QTest::newRow("xtream, midway")
            << riyadh << utc("2024-05-01T20:45:10Z") << timeshift + "46/2024-05-01:23-45/101.ts"
            << utc("2024-05-01T20:45:00Z");
        QTest::newRow("xtream, before the programme: from its start")
            << riyadh << kStart - 600 << timeshift + "91/2024-05-01:23-00/101.ts"
            << utc("2024-05-01T20:00:00Z");
        // From the end on nothing is left to play. The zero is spelled as qint64 because Qt Test
        // insists on the column's exact type.
        QTest::newRow("xtream, at the end") << riyadh << kEnd << QString() << qint64(0);
        const qint64 midway = utc("2024-05-01T20:45:10Z");
        // A template can carry seconds, so the start stays 20:45:10 and 2720 is what remains until
        // 21:30:30: 45 minutes and 20 seconds.
        QTest::newRow("playlist template, midway to the second")
            << CatchupChannel::playlist(entry("default", "http://a.test/arch/{utc}-{duration}.ts"))
            << midway << QString("http://a.test/arch/%1-2720.ts").arg(midway) << midway;
        QTest::newRow("playlist shift")
            << CatchupChannel::playlist(entry("shift", "")) << midway
            << QString("http://a.test/live/7.ts?utc=%1&lutc=%2").arg(midway).arg(kNow) << midway;
        QTest::newRow("playlist of an unknown kind")
            << CatchupChannel::playlist(entry("vod", "")) << kStart << QString() << qint64(0);
    }
    void openings() {
        QFETCH(CatchupChannel, channel);
        QFETCH(qint64, from);
        QFETCH(QString, url);
        QFETCH(qint64, start);
        const auto opening = channel.opening(kStart, kEnd, from, kNow);
        if (url.isEmpty()) {
            QVERIFY(!opening);
            return;
        }
        QVERIFY(opening);
        QCOMPARE(opening->url, url);
        QCOMPARE(opening->start, start);
    }

    void theArchiveDaysSayWhatPlays() {
        const auto xtream = CatchupChannel::xtream(kAccount, QTimeZone::utc(), "101", 1);
        QVERIFY(xtream.isPlayable(kStart, kEnd, kNow));
        QVERIFY(!xtream.isPlayable(kStart, kEnd, kStart + 86400 + 1)); // a day and a second on
        QVERIFY(!xtream.isPlayable(kStart, kEnd, kEnd - 1));           // still on
        QVERIFY(!CatchupChannel::xtream(kAccount, QTimeZone::utc(), "101", 0)
                     .isPlayable(kStart, kEnd, kNow));
        QCOMPARE(CatchupChannel::playlist(entry("default", "", 5)).days(), 5);
        PlaylistEntry none = entry("default", "");
        none.catchupDays.reset();
        QVERIFY(!CatchupChannel::playlist(none).isPlayable(kStart, kEnd, kNow));
    }
};

QTEST_GUILESS_MAIN(TestCatchupChannel)
#include "tst_catchup_channel.moc"
