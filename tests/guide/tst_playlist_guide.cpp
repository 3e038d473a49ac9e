/*
 * Runs PlaylistClient from playlist to programme titles, once against a fake server and once with
 * local files and a clock the test moves. Asking for a channel's short guide is what exercises the
 * chain: the playlist is read, its guide fetched and stored under guidesRoot, and the rows looked
 * up by channel id. The second test rewrites the guide file between requests, so the titles show
 * which version was last taken in.
 */
#include "fakes/fake_xtream_server.h"
#include "services/guide/guide_files.h"
#include "services/playlist/playlist_client.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Waits with the event loop running, since a plain result() would block this thread and hold up
// work queued to it. On a timeout there is no T to return, so the process is aborted.
template <typename T> T settled(QFuture<T> future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 15'000))
        qFatal("an operation never finished");
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

QByteArray guideWith(const QString& title) {
    // "First" style titles fill %1 for 05:00 to 06:00 UTC, followed by "Later" until 07:00; the
    // clock in the test below starts at 05:30, inside the first one.
    return QString("<?xml version=\"1.0\"?><tv>"
                   "<channel id=\"news.one\"><display-name>News One</display-name></channel>"
                   "<programme start=\"20270104050000 +0000\" stop=\"20270104060000 +0000\" "
                   "channel=\"news.one\"><title>%1</title></programme>"
                   "<programme start=\"20270104060000 +0000\" stop=\"20270104070000 +0000\" "
                   "channel=\"news.one\"><title>Later</title></programme></tv>")
        .arg(title)
        .toUtf8();
}

} // namespace

// A playlist source's guide: fetched once the playlist is read, from the link the account names
// or the playlist's own, matched to the channels, and fetched again only when it is old or when
// asked.
class TestPlaylistGuide : public QObject {
    Q_OBJECT

private slots:
    // The demo's way: an open playlist whose header names a gzip guide with credentials.
    void theGuideThePlaylistNamesGivesTheChannelsProgrammes() {
        FakeXtreamServer server;
        server.addAccount("alice", "secret");
        server.setCatalogue(FakeXtreamCatalogue::sample());
        server.setExtras({.playlists = true, .openUsername = "alice"});
        QTemporaryDir dir;
        PlaylistClient client(Account({.id = "m:1",
                                       .kind = Account::kM3u,
                                       .playlist = server.address() + "/playlist.m3u"}),
                              {.guidesRoot = dir.path()});
        // Awaited first, because the account names no guide and the address checked below has to
        // come from the playlist's header.
        const LiveCatalogue live = settled(client.liveCatalogue());
        QVERIFY(!live.items.isEmpty());
        QVERIFY(client.guideAddress().contains("/xmltv.php?"));

        const QList<EpgEntry> guide = settled(client.shortEpg(live.items.at(0).id, 3));
        QCOMPARE(guide.size(), 3);
        // isNow() without an argument goes by the real time, so the server's sample guide has to
        // lie around the present. The short guide starts with the running programme.
        QVERIFY(guide.at(0).isNow());
        QVERIFY(!guide.at(0).title.isEmpty());
        QVERIFY(guide.at(1).start >= guide.at(0).stop);
        // The account id "m:1" becomes the folder "m_1": the colon is replaced for the file
        // system.
        QVERIFY(QFile::exists(GuideFiles::databaseIn(dir.filePath("m_1"))));
        QVERIFY(settled(client.shortEpg("tvg:no-such-channel", 3)).isEmpty());
    }

    void aRecentGuideIsKeptUntilItIsOldOrAskedFor() {
        QTemporaryDir dir;
        const QString playlist = dir.filePath("list.m3u");
        const QString guidePath = dir.filePath("guide.xml");
        // QVERIFY returns from the lambda alone, so a failed open is recorded but the test goes
        // on. The file is closed on return, which puts the text on disk before the client reads
        // it.
        const auto write = [](const QString& path, const QByteArray& text) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        write(playlist, "#EXTM3U\n#EXTINF:-1 tvg-id=\"news.one\",News One\nhttp://s/n1.ts\n");
        write(guidePath, guideWith("First"));
        QDateTime now = QDateTime::fromString("2027-01-04T05:30:00Z", Qt::ISODate);
        PlaylistClientOptions options{.guidesRoot = dir.filePath("guides")};
        // Captures `now` by reference, so moving the variable moves the client's time. `now` is
        // declared before the client and so outlives it.
        options.guide.clock = [&now] { return now; };
        PlaylistClient client(
            Account({.id = "m", .kind = Account::kM3u, .playlist = playlist, .guide = guidePath}),
            options);
        const auto titles = [&] {
            QStringList out;
            for (const EpgEntry& e : settled(client.shortEpg("tvg:news.one", 5)))
                out << e.title;
            return out;
        };
        QCOMPARE(titles(), (QStringList{"First", "Later"}));

        // The clock has not moved since the first fetch, so refresh() finds the guide recent and
        // leaves the new file unread.
        write(guidePath, guideWith("Second"));
        settled(client.guide()->refresh(client.guideAddress()));
        QCOMPARE(titles(), (QStringList{"First", "Later"})); // fetched half an hour ago
        // Seven hours on, at 12:30, the guide counts as old and is fetched. The clock then goes
        // back to 05:30, because by 12:30 both programmes are over and no titles would come.
        now = now.addSecs(7 * 3600);
        settled(client.guide()->refresh(client.guideAddress()));
        now = now.addSecs(-7 * 3600);
        QCOMPARE(titles(), (QStringList{"Second", "Later"}));

        write(guidePath, guideWith("Third"));
        // Unlike refresh() above, this takes in the new file with the clock unchanged.
        settled(client.refreshGuide()); // asked for: however recent
        QCOMPARE(titles(), (QStringList{"Third", "Later"}));

        write(guidePath, "<html>not a guide</html>");
        // The future still finishes when the file is no guide; the failure shows only in the
        // titles staying as they were.
        settled(client.refreshGuide());
        QCOMPARE(titles(), (QStringList{"Third", "Later"})); // the one in place stays
    }
};

QTEST_GUILESS_MAIN(TestPlaylistGuide)
#include "tst_playlist_guide.moc"
