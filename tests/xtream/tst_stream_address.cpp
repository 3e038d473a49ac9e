/*
 * Checks that a stream address can be stored without its user name and password and later be made
 * playable again. The table feeds one address per row to withoutCredentials, while roundTrip
 * passes the result of each step to the next: a full address is built, stripped, then completed
 * from the account. Text that is no stream address survives stripping unchanged, but gives an
 * empty result when credentials are to be added.
 */
#include "services/xtream/stream_address.h"

#include <QtTest>

// Stream addresses kept without credentials and made whole again on the account's server.
class TestStreamAddress : public QObject {
    Q_OBJECT

    static Account account() {
        // The space, slash and question mark need percent-encoding: left bare, p/a?ss would become
        // two path segments and a query.
        return Account({.id = "a",
                        .server = "http://new.example:8080",
                        .username = "al ice",
                        .password = "p/a?ss"});
    }

private slots:
    void withoutCredentials_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("kept");
        QTest::newRow("movie") << "http://h:8080/movie/u/p/7.mkv"
                               << "http://h:8080/movie/7.mkv";
        QTest::newRow("episode") << "https://h/series/u/p/301.mp4"
                                 << "https://h/series/301.mp4";
        // An encoded slash is no separator: p%2Fa%3Fss counts as one segment, so just two segments
        // are removed.
        QTest::newRow("encoded") << "http://h/movie/al%20ice/p%2Fa%3Fss/7.mkv"
                                 << "http://h/movie/7.mkv";
        QTest::newRow("IPv6") << "http://[::1]:81/live/u/p/1.ts"
                              << "http://[::1]:81/live/1.ts";
        QTest::newRow("user information") << "http://u:p@h/movie/u/p/7.mkv"
                                          << "http://h/movie/7.mkv";
        QTest::newRow("already kept") << "http://h/movie/7.mkv"
                                      << "http://h/movie/7.mkv";
        QTest::newRow("a plain file") << "http://h/files/a.mp4"
                                      << "http://h/files/a.mp4";
        QTest::newRow("no address") << "not an address"
                                    << "not an address";
    }
    void withoutCredentials() {
        QFETCH(QString, address);
        QFETCH(QString, kept);
        QCOMPARE(StreamAddress::withoutCredentials(address), kept);
    }

    // Built on the account's current server whatever server the kept address names, and equal
    // to what the client builds for playing.
    void roundTrip() {
        const QString full = StreamAddress::build(account(), "movie", "7.mkv");
        QCOMPARE(full, QString("http://new.example:8080/movie/al%20ice/p%2Fa%3Fss/7.mkv"));
        const QString kept = StreamAddress::withoutCredentials(full);
        QCOMPARE(StreamAddress::withCredentials(kept, account()), full);
        // Both old.example and its default port give way to new.example:8080; the kept address
        // supplies only movie and 7.mkv.
        QCOMPARE(StreamAddress::withCredentials("http://old.example/movie/7.mkv", account()), full);
        QVERIFY(StreamAddress::withCredentials("http://h/files/a.mp4", account()).isEmpty());
        QVERIFY(StreamAddress::withCredentials("nonsense", account()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStreamAddress)
#include "tst_stream_address.moc"
