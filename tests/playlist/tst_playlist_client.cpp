/*
 * Drives a PlaylistClient over temporary files and loopback ports, and judges it by the code a
 * read ends with or by the lists it answers. Reads are asynchronous, so the helpers turn the event
 * loop until a future finishes before they look at its outcome. The tests share one temporary
 * directory and keep apart by using different file names.
 */
#include "services/playlist/playlist_client.h"
#include "services/xtream/xtream_exception.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

Account playlistAccount(const QString& link) {
    return Account({.id = "p1", .kind = Account::kM3u, .playlist = link});
}

// Keeps the event loop turning while it waits, so work that needs this thread can go on. Gives
// false after ten seconds, and the future must not be taken as finished then.
template <typename T> bool settle(const QFuture<T>& future) {
    return QTest::qWaitFor([&] { return future.isFinished(); }, 10'000);
}

// The code a failed read ended with; empty when it succeeded.
QString failureOf(QFuture<std::shared_ptr<const PlaylistRead>> future) {
    if (!settle(future))
        return "never finished";
    // The future has finished by now, so waitForFinished() does not block; it is called because it
    // rethrows a stored exception. A finished future with neither exception nor result was
    // cancelled, and must not pass for a success.
    try {
        future.waitForFinished();
        return future.resultCount() > 0 ? QString() : "cancelled";
    } catch (const XtreamException& e) {
        return e.code();
    }
}

// Two live channels in different groups and one movie. The header's guide address, the tvg-id and
// the user agent are each read back by a test below.
const QByteArray kPlaylist = "#EXTM3U x-tvg-url=\"http://guide.example/epg.xml.gz\"\n"
                             "#EXTINF:-1 tvg-id=\"news.one\" group-title=\"News\",News One\n"
                             "#EXTVLCOPT:http-user-agent=Box/1\n"
                             "http://s.example/live/n1.ts\n"
                             "#EXTINF:-1 group-title=\"Sport\",Sport One\n"
                             "http://s.example/live/s1.m3u8\n"
                             "#EXTINF:5400 group-title=\"Movies\",Film A\n"
                             "http://s.example/movies/a.mkv\n";

} // namespace

// The playlist source: reading once from a file or the web, the failures it tells apart, and the
// browse lists it answers from the read playlist.
class TestPlaylistClient : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

    // Creates the file or replaces its content, and gives the full path. The QFile closes on
    // return, so the text is on disk before a client reads it.
    QString write(const QString& name, const QByteArray& text) {
        const QString path = _dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write a fixture");
        file.write(text);
        return path;
    }

private slots:
    void failures_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("code");
        QTest::newRow("missing file") << _dir.filePath("none.m3u") << PlaylistClient::unreachable;
        QTest::newRow("web page") << write("page.m3u", "<html><body>Login</body></html>\n")
                                  << PlaylistClient::notPlaylist;
        // A proper header with no entries is told apart from a page that is no playlist at all.
        QTest::newRow("header only") << write("empty.m3u", "#EXTM3U\n\n") << PlaylistClient::empty;
        // The entry is well formed, but its rtmp address is not one that is kept, which leaves the
        // list empty.
        QTest::newRow("only other schemes")
            << write("rtmp.m3u", "#EXTM3U\n#EXTINF:-1,A\nrtmp://s/a\n") << PlaylistClient::empty;
        QTest::newRow("not a link") << "ftp://example/list.m3u" << PlaylistClient::unreachable;
        // 4096 bytes against the 1024 that failures() allows; the other files stay well below
        // that.
        QTest::newRow("too large")
            << write("big.m3u", QByteArray(4096, '#')) << PlaylistClient::tooLarge;
    }
    void failures() {
        QFETCH(QString, link);
        PlaylistClient client(playlistAccount(link), {.maxBytes = 1024});
        QTEST(failureOf(client.playlist()), "code");
        // A failed read must leave nothing that could be taken for a playlist.
        QVERIFY(!client.loaded());
    }

    void aServerThatDoesNotAnswerIsUnreachable() {
        QTcpServer closed; // a port that was free, closed again: the connection is refused
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        // Asked before close(), because a server that no longer listens reports port 0.
        const quint16 port = closed.serverPort();
        closed.close();
        PlaylistClient refused(
            playlistAccount(QString("http://127.0.0.1:%1/playlist.m3u").arg(port)));
        QCOMPARE(failureOf(refused.playlist()), PlaylistClient::unreachable);

        QTcpServer silent; // accepts and never answers: the time limit ends it
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        // The limit of 50 ms lies far below the ten seconds of settle(), so the client gives up
        // first and the code is its own, not "never finished".
        PlaylistClient waiting(
            playlistAccount(QString("http://127.0.0.1:%1/p.m3u").arg(silent.serverPort())),
            {.limit = std::chrono::milliseconds(50)});
        QCOMPARE(failureOf(waiting.playlist()), PlaylistClient::unreachable);
    }

    void aLocalPlaylistAnswersTheBrowseLists() {
        const QString path = write("list.m3u", kPlaylist);
        // The same file as a plain path and as a file URL. Each pass has a new client, so each
        // reads for itself.
        for (const QString& link : {path, QUrl::fromLocalFile(path).toString()}) {
            PlaylistClient client(playlistAccount(link));
            const auto categories = client.liveCategories();
            QVERIFY(settle(categories));
            // The Movies group is left out, since its one entry is not live.
            QCOMPARE(categories.result().size(), 2);
            QCOMPARE(categories.result().at(0).name, QString("News"));
            QVERIFY(client.loaded());
            QCOMPARE(client.loaded()->guideAddresses,
                     QStringList{"http://guide.example/epg.xml.gz"});

            const auto live = client.liveCatalogue();
            QVERIFY(live.isFinished()); // read once, answered from what was kept
            QCOMPARE(live.result().items.size(), 2);
            const LiveStream news = live.result().items.at(0);
            QCOMPARE(news.id, QString("tvg:news.one"));
            // The entry's own address comes back as it stands: asking for "m3u8" does not change
            // its .ts ending.
            QCOMPARE(client.liveUrl(news.id, "m3u8"), QString("http://s.example/live/n1.ts"));
            QCOMPARE(client.loaded()->catalogue.entry(news.id)->userAgent, QString("Box/1"));
            QCOMPARE(client.liveUrl("tvg:unknown", "ts"), QString());

            const auto movies = client.vodCatalogue();
            QCOMPARE(movies.result().items.size(), 1);
            QCOMPARE(client.vodCategories().result().at(0).name, QString("Movies"));
        }
    }

    void aFailedReadIsTriedAgainAndAClearedOneIsReadAfresh() {
        const QString path = _dir.filePath("later.m3u");
        PlaylistClient client(playlistAccount(path));
        QCOMPARE(failureOf(client.playlist()), PlaylistClient::unreachable);
        // The file appears only after the first read failed, so the same client succeeds now only
        // if it did not hold on to the failure.
        write("later.m3u", kPlaylist);
        QCOMPARE(failureOf(client.playlist()), QString());
        QCOMPARE(client.loaded()->catalogue.entries.size(), 3);

        write("later.m3u", "#EXTM3U\n#EXTINF:-1,Only\nhttp://s/only.ts\n");
        QCOMPARE(client.loaded()->catalogue.entries.size(), 3); // kept until cleared
        client.clearCache();
        QCOMPARE(failureOf(client.playlist()), QString());
        QCOMPARE(client.loaded()->catalogue.entries.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestPlaylistClient)
#include "tst_playlist_client.moc"
