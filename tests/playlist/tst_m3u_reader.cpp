/*
 * Feeds playlist text written in the code to M3uReader and compares the entries, guide addresses
 * and header values that come back with literal expectations. The one-shot read() serves the
 * format cases, while the chunk and line-limit cases drive feed() and finish() on a fresh reader,
 * since one reader takes one playlist from first byte to finish(). Slots ending in _data fill a
 * table, and Qt Test runs the slot of the same name once per row. The slots share no state, so
 * they can run alone or in any order.
 */
#include "services/playlist/m3u_limits.h"
#include "services/playlist/m3u_reader.h"

#include <QtTest>

// Reading M3U playlists: the header, #EXTINF attributes and titles, the option lines, what is
// kept of addresses, malformed values, limits, and that chunks cut anywhere read the same.
class TestM3uReader : public QObject {
    Q_OBJECT

    static PlaylistEntry only(const QByteArray& text, const QUrl& base = {}) {
        const M3uPlaylist p = M3uReader::read(text, base);
        // A wrong count only warns here. On an empty list value(0) gives a default-built entry
        // instead of reading out of range, so the caller's comparisons report the failure; with
        // several entries the first is used.
        if (p.entries.size() != 1)
            qWarning() << "entries:" << p.entries.size();
        return p.entries.value(0);
    }

private slots:
    void header() {
        // The text starts with a UTF-8 byte order mark, which must not hide the header tag. The
        // two guide attributes name four addresses; the repeated a.xml.gz and the file: one go,
        // leaving two in order of first appearance.
        const M3uPlaylist p =
            M3uReader::read("\xEF\xBB\xBF#EXTM3U x-tvg-url=\"http://g/a.xml.gz, https://g/b.xml\" "
                            "url-tvg=\"http://g/a.xml.gz,file:///etc/x\" tvg-shift=\"-1.5\"\r\n"
                            "#EXTINF:-1,One\r\nhttp://s/1.ts\r\n");
        QVERIFY(p.sawHeader);
        QCOMPARE(p.guideAddresses, (QStringList{"http://g/a.xml.gz", "https://g/b.xml"}));
        QCOMPARE(p.tvgShiftHours, -1.5);
        QCOMPARE(p.entries.size(), 1);
        QCOMPARE(p.entries[0].title, "One");
        QCOMPARE(p.entries[0].url, "http://s/1.ts");
        QVERIFY(!p.cutShort);
    }

    void infoLines_data() {
        // Values in a row must follow the order of these columns. Qt Test turns a plain string
        // literal into a QString, so the QByteArray column needs its explicit wrapper.
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("tvgId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("logo");
        QTest::newRow("quoted")
            << QByteArray(
                   R"(-1 tvg-id="a.1" tvg-name="A" tvg-logo="http://l/a.png" group-title="News",A One)")
            << "A One"
            << "a.1"
            << "A"
            << "News"
            << "http://l/a.png";
        QTest::newRow("any order, mixed case keys")
            << QByteArray(R"(-1 GROUP-TITLE="News" Tvg-Id="a.1",A One)") << "A One"
            << "a.1"
            << ""
            << "News"
            << "";
        // An unquoted value ends at the space, while single quotes let "Sport TV" keep its own.
        QTest::newRow("unquoted and single-quoted")
            << QByteArray("0 tvg-id=a.1 group-title='Sport TV',A") << "A"
            << "a.1"
            << ""
            << "Sport TV"
            << "";
        // The first comma outside quotes starts the title. Those inside "Ch, HD" and "A,B" belong
        // to the values, and later ones stay in the title.
        QTest::newRow("commas in values and title")
            << QByteArray(R"(-1 tvg-name="Ch, HD" group-title="A,B",News, Weather, Sport)")
            << "News, Weather, Sport"
            << ""
            << "Ch, HD"
            << "A,B"
            << "";
        // Here the comma after the duration does not start the title, because attributes still
        // follow it.
        QTest::newRow("attributes after a comma")
            << QByteArray(R"(-1,tvg-id="x" group-title="G",Title)") << "Title"
            << "x"
            << ""
            << "G"
            << "";
        QTest::newRow("no attributes") << QByteArray("-1,Plain") << "Plain"
                                       << ""
                                       << ""
                                       << ""
                                       << "";
        QTest::newRow("no title: tvg-name") << QByteArray(R"(-1 tvg-name="Named")") << "Named"
                                            << ""
                                            << "Named"
                                            << ""
                                            << "";
        QTest::newRow("no title, no name: file name") << QByteArray("-1,") << "1.ts"
                                                      << ""
                                                      << ""
                                                      << ""
                                                      << "";
        // The quote before G never closes, so the group is given up and the text after the comma
        // becomes the title. The tvg-id read before it survives.
        QTest::newRow("unterminated last value")
            << QByteArray(R"(-1 tvg-id="a" group-title="G,T)") << "T"
            << "a"
            << ""
            << ""
            << "";
        // Only the logo is lost; the entry itself stays.
        QTest::newRow("logo of another scheme dropped")
            << QByteArray(R"(-1 tvg-logo="javascript:void",T)") << "T"
            << ""
            << ""
            << ""
            << "";
        QTest::newRow("Arabic") << QByteArray("-1 group-title=\"أفلام\",قناة ١")
                                << QString::fromUtf8("قناة ١") << ""
                                << "" << QString::fromUtf8("أفلام") << "";
    }
    void infoLines() {
        QFETCH(QByteArray, info);
        const PlaylistEntry e = only("#EXTM3U\n#EXTINF:" + info + "\nhttp://s/x/1.ts\n");
        QTEST(e.title, "title");
        QTEST(e.tvgId, "tvgId");
        QTEST(e.tvgName, "name");
        QTEST(e.group, "group");
        QTEST(e.logo, "logo");
    }

    void malformedValuesAreAbsent() {
        const PlaylistEntry e = only(R"(#EXTINF:abc tvg-shift="two" catchup-days="x" tvg-chno="-4",T
http://s/1.ts
)");
        // An unreadable duration becomes -1 and does not cost the entry its title or address.
        QCOMPARE(e.durationSeconds, -1);
        QVERIFY(!e.tvgShiftHours);
        QVERIFY(!e.catchupDays);
        QVERIFY(!e.channelNumber);
        QCOMPARE(e.title, "T");
        // 99 is a proper number but is still treated as absent, so the shift has a limit as well
        // as a format. The last line has no newline and must still yield an entry.
        QVERIFY(!only("#EXTINF:-1 tvg-shift=\"99\",T\nhttp://s/1.ts").tvgShiftHours);
    }

    void catchUpAndOptions() {
        // Options count for the next address whether they stand before or after its #EXTINF: the
        // user agent comes before, the referrer after, and both land on the first entry.
        const M3uPlaylist p = M3uReader::read(R"(#EXTM3U
#EXTVLCOPT:http-user-agent=Agent/1.0
#EXTINF:-1 catchup="Shift" catchup-days="7" catchup-source="?utc={utc}" tvg-shift=2 tvg-chno=12,One
#EXTGRP:Grouped
#KODIPROP:inputstream.adaptive.license_type=clearkey
#EXTVLCOPT:http-referrer=http://r/
#EXTVLCOPT:network-caching=1000
http://s/1.m3u8
#EXTINF:120,Two
http://s/2.mp4
)");
        QCOMPARE(p.entries.size(), 2);
        const PlaylistEntry& one = p.entries[0];
        // The catch-up mode is lower-cased, while the source template below keeps its placeholder
        // untouched.
        QCOMPARE(one.catchup, "shift");
        QCOMPARE(one.catchupDays, 7);
        QCOMPARE(one.catchupSource, "?utc={utc}");
        QCOMPARE(one.tvgShiftHours, 2.0);
        QCOMPARE(one.channelNumber, 12);
        QCOMPARE(one.group, "Grouped");
        QCOMPARE(one.userAgent, "Agent/1.0");
        QCOMPARE(one.referrer, "http://r/");
        QCOMPARE(one.kodiProps, QStringList{"inputstream.adaptive.license_type=clearkey"});
        // Options belong to the next entry only.
        const PlaylistEntry& two = p.entries[1];
        QCOMPARE(two.durationSeconds, 120);
        QVERIFY(two.userAgent.isEmpty() && two.referrer.isEmpty() && two.kodiProps.isEmpty());
        QVERIFY(two.group.isEmpty());
        // group-title wins over #EXTGRP.
        QCOMPARE(only("#EXTGRP:B\n#EXTINF:-1 group-title=\"A\",T\nhttp://s/1.ts").group, "A");
    }

    void addresses_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QUrl>("base");
        QTest::addColumn<QString>("kept");
        const QUrl web("https://host/lists/main.m3u?token=1");
        const QUrl local = QUrl::fromLocalFile("/home/u/list.m3u");
        QTest::newRow("absolute") << QByteArray("http://s/1.ts") << web << "http://s/1.ts";
        // The scheme is matched without regard to case, but the address is kept as written.
        QTest::newRow("upper-case scheme")
            << QByteArray("HTTPS://s/1.ts") << web << "HTTPS://s/1.ts";
        QTest::newRow("relative") << QByteArray("streams/1.ts") << web
                                  << "https://host/lists/streams/1.ts";
        QTest::newRow("root-relative")
            << QByteArray("/live/1.ts") << web << "https://host/live/1.ts";
        QTest::newRow("scheme-relative") << QByteArray("//cdn/1.ts") << web << "https://cdn/1.ts";
        QTest::newRow("file") << QByteArray("file:///etc/passwd") << web << "";
        QTest::newRow("javascript") << QByteArray("javascript:alert(1)") << web << "";
        QTest::newRow("data") << QByteArray("data:text/plain,hi") << web << "";
        QTest::newRow("rtmp") << QByteArray("rtmp://s/live") << web << "";
        // "C:" reads as a scheme, so this must not be joined to the base as a relative path.
        QTest::newRow("drive letter") << QByteArray("C:\\video.mp4") << web << "";
        // Resolved against its base this would be a file: address, so no entry is kept.
        QTest::newRow("relative in a local playlist") << QByteArray("1.ts") << local << "";
        QTest::newRow("absolute in a local playlist")
            << QByteArray("http://s/1.ts") << local << "http://s/1.ts";
        QTest::newRow("relative without an address") << QByteArray("1.ts") << QUrl() << "";
        QTest::newRow("control character") << QByteArray("http://s/1\x01.ts") << web << "";
    }
    void addresses() {
        QFETCH(QByteArray, line);
        QFETCH(QUrl, base);
        QFETCH(QString, kept);
        const M3uPlaylist p = M3uReader::read("#EXTINF:-1,T\n" + line + "\n", base);
        // An empty expectation means that the address line yields no entry at all; QCOMPARE treats
        // the null string as equal to an empty one.
        QCOMPARE(p.entries.isEmpty() ? QString() : p.entries[0].url, kept);
    }

    void junkBlankAndMissingHeader() {
        // The comment and blank line do not part A from its address, and the final #EXTINF yields
        // nothing because no address follows.
        const M3uPlaylist p = M3uReader::read("\n\n  \r\nnot a tag at all\n#EXTINF:-1,A\n"
                                              "# a comment\n\nhttp://s/a.ts\n#EXTFOO:bar\n"
                                              "http://s/bare.ts\n#EXTINF:-1,Dangling\n");
        QVERIFY(!p.sawHeader);
        QCOMPARE(p.entries.size(), 2);
        QCOMPARE(p.entries[0].title, "A");
        QCOMPARE(p.entries[1].title, "bare.ts"); // no #EXTINF: named after its file
        QVERIFY(M3uReader::read("").entries.isEmpty());
        QVERIFY(M3uReader::read("#EXTM3U").entries.isEmpty());
    }

    void chunksCutAnywhereReadTheSame() {
        // Mixes a byte order mark, both line endings and a quoted comma, and ends without a
        // newline, so finish() has to complete the last entry.
        const QByteArray text = "\xEF\xBB\xBF#EXTM3U url-tvg=\"http://g/x.xml\"\r\n"
                                "#EXTINF:-1 tvg-id=\"a\" group-title=\"G, H\",A, B\r\n"
                                "#EXTVLCOPT:http-user-agent=UA\r\nhttp://s/a.ts\r\n"
                                "#EXTINF:-1,C\nhttp://s/c.mkv";
        const M3uPlaylist whole = M3uReader::read(text);
        QCOMPARE(whole.entries.size(), 2);
        // Cuts run from 1 to size - 1, so neither half is empty. They fall inside the byte order
        // mark, between \r and \n, and within quotes.
        for (qsizetype cut = 1; cut < text.size(); ++cut) {
            M3uReader reader;
            reader.feed(QByteArrayView(text).first(cut));
            reader.feed(QByteArrayView(text).sliced(cut));
            const M3uPlaylist split = reader.finish();
            QCOMPARE(split.entries, whole.entries);
            QCOMPARE(split.guideAddresses, whole.guideAddresses);
        }
        // One byte at a time.
        M3uReader reader;
        // The view covers only the loop variable, so the reader must copy any bytes it needs after
        // feed() returns.
        for (const char c : text)
            reader.feed(QByteArrayView(&c, 1));
        QCOMPARE(reader.finish().entries, whole.entries);
    }

    void aLineTooLongIsSkippedAlone() {
        // The title alone fills the limit, and the 11 bytes of "#EXTINF:-1," push the line over
        // it.
        const QByteArray longTitle(M3uLimits::kMaxLineBytes, 'x');
        const QByteArray text = "#EXTINF:-1,A\nhttp://s/a.ts\n#EXTINF:-1," + longTitle +
                                "\nhttp://s/b.ts\n#EXTINF:-1,C\nhttp://s/c.ts\n";
        // The limit must act the same whether the text comes whole or in pieces.
        for (const qsizetype chunk : {qsizetype(text.size()), qsizetype(4096)}) {
            M3uReader reader;
            // qMin shortens the last piece, as sliced() must not run past the end.
            for (qsizetype at = 0; at < text.size(); at += chunk)
                reader.feed(QByteArrayView(text).sliced(at, qMin(chunk, text.size() - at)));
            const M3uPlaylist p = reader.finish();
            // Losing the long line costs its title only: b.ts still makes an entry, and does not
            // inherit "A" from the one before.
            QCOMPARE(p.entries.size(), 3);
            QCOMPARE(p.entries[1].title, "b.ts"); // its #EXTINF was the long line
            QCOMPARE(p.entries[2].title, "C");
        }
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The .moc include must follow
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestM3uReader)
#include "tst_m3u_reader.moc"
