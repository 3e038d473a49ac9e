/*
 * Builds small XMLTV guides in memory, imports them into a temporary folder and checks what can be
 * read back. Most tests go through GuideImport::run and GuideQueries on the test's own thread; the
 * threading tests use GuideImport::fromFile and GuideStore, whose futures are answered elsewhere.
 * The tests share one folder, which init() clears, so a test that needs a guide must import it
 * first. Expected values are tied to the times in guideA() and guideB(), so a change to either
 * guide has to be carried through the tables and counts below.
 */
#include "guide_fixtures.h"
#include "services/guide/guide_channel_match.h"
#include "services/guide/guide_files.h"
#include "services/guide/guide_import.h"
#include "services/guide/guide_queries.h"
#include "services/guide/guide_store.h"
#include "services/playlist/m3u_reader.h"

#include <QBuffer>
#include <QDir>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// Day and hour of January 2027 as seconds since the epoch, in UTC so that results do not depend on
// the machine's time zone.
qint64 utc(int d, int h, int mi = 0) {
    return QDateTime(QDate(2027, 1, d), QTime(h, mi), Qt::UTC).toSecsSinceEpoch();
}

// An empty `stop` leaves the attribute out altogether, which is how an open-ended programme is
// written. Arguments go in unescaped, so a title with markup characters would break the XML.
QByteArray programme(const char* channel, const char* start, const char* stop, const char* title) {
    QByteArray out = QByteArray("<programme channel=\"") + channel + "\" start=\"" + start + "\"";
    if (*stop)
        out += QByteArray(" stop=\"") + stop + "\"";
    return out + "><title>" + title + "</title></programme>\n";
}

// Two channels on 4 January 2027 (UTC): "a" with back-to-back programmes, an overlap and a last
// one without a stop; "b" with a gap.
QByteArray guideA() {
    // Times without an offset count as UTC, and "13:00 +0100" is 12:00 UTC. B23 starts first of
    // b's programmes but stands last, so tests can tell sorting by start from file order.
    return "<tv><channel id=\"a\"><display-name>Alpha TV</display-name></channel>"
           "<channel id=\"b\"><display-name>Bêta  Channel</display-name></channel>" +
           programme("a", "20270104100000", "20270104110000", "A10") +
           programme("a", "20270104110000", "20270104120000", "A11") +
           programme("a", "20270104113000", "20270104123000", "A1130 overlaps") +
           programme("a", "20270104130000 +0100", "", "A12 open-ended") +
           programme("a", "20270104140000", "", "A14 last, open-ended") +
           programme("b", "20270104090000", "20270104100000", "B9") +
           programme("b", "20270104120000", "20270104130000", "B12") +
           programme("b", "20270103230000", "20270104010000", "B23 across midnight") + "</tv>";
}

QByteArray guideB() {
    // Has no channel element: the store must list "a" from its programme alone. "New A" covers
    // 10:00 to 20:00, so it answers at the times where guideA() has A10 or A11.
    return "<tv>" + programme("a", "20270104100000", "20270104200000", "New A") + "</tv>";
}

GuideImportResult import(const QString& folder, const QByteArray& bytes) {
    QBuffer buffer;
    // The data must be set before opening, since QBuffer ignores setData() on an open buffer.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const GuideImportResult result = GuideImport::run(folder, buffer);
    // Callers check just `replaced`, so the reason for a store failure would otherwise be lost
    // from the test log.
    if (!result.storeError.isEmpty())
        qWarning() << "store:" << result.storeError;
    return result;
}

// No programme becomes an empty string, which lets the tables below write "" for "nothing on".
QString titleOf(const std::optional<GuideProgramme>& p) {
    return p ? p->title : QString();
}

// Channel "a" with `count` half-hour programmes from 4 January 2027.
QByteArray longGuide(int count) {
    QByteArray out = "<tv>";
    const QDateTime first(QDate(2027, 1, 4), QTime(0, 0), Qt::UTC);
    // Programmes join without gaps: number 0 runs 00:00 to 00:30, number 1 from 00:30 to 01:00.
    // With 60,000 of them the guide spans 1,250 days, and i * 1800 still fits an int.
    for (int i = 0; i < count; ++i)
        out +=
            programme("a", first.addSecs(i * 1800).toString("yyyyMMddhhmmss").toLatin1(),
                      first.addSecs(i * 1800 + 1800).toString("yyyyMMddhhmmss").toLatin1(), "Long");
    return out + "</tv>";
}

// Counts what Qt SQL warns of, from any thread, while it lives.
struct SqlWarnings {
    // Static because a message handler is a plain function pointer and its lambda can capture
    // nothing; atomic because messages arrive from several threads. Two objects alive at once
    // would overwrite each other's count and previous handler.
    static inline std::atomic<int> count = 0;
    static inline QtMessageHandler previous = nullptr;

    SqlWarnings() {
        count = 0;
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                // Qt SQL's own warnings name the class they come from, as in
                // "QSqlDatabasePrivate::removeDatabase: ... still in use". Messages are passed on
                // below either way, so the log stays complete.
                if (message.contains(QLatin1String("QSql")))
                    ++count;
                previous(type, context, message);
            });
    }
    ~SqlWarnings() { qInstallMessageHandler(previous); }
};

QStringList guideConnections() {
    // Qt keeps connection names per process, not per thread, so this also sees connections opened
    // by workers.
    return QSqlDatabase::connectionNames().filter(QRegularExpression("^guide-"));
}

} // namespace

// The guide store: a guide read whole replaces the one before in one step, a failed read leaves
// it; now/next and a day's programmes; the playlist's shift; finding a playlist channel's guide
// channel.
class TestGuideStore : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;

private slots:
    // Removes the folder itself, not just its contents, so an import starts by having to create
    // it.
    void init() { QDir(_dir.path()).removeRecursively(); }

    void nowAndNext() {
        // Compressed here and plain in other tests through the same call. A QBuffer has no file
        // name, so gzip has to be recognised from the bytes.
        QVERIFY(import(_dir.path(), gzipped(guideA())).replaced);
        const GuideQueries q(_dir.path());
        QVERIFY(q.isOpen());
        struct Case {
            qint64 at;
            const char* nowA;
            const char* nextA;
            const char* nowB;
            const char* nextB;
        };
        // At 11:45 both A11 (11:00 to 12:00) and A1130 (11:30 to 12:30) run, and the later start
        // wins. At 12:15 A12 wins over A1130 in the same way, and has no next because A14 is not
        // kept.
        const Case cases[] = {
            {utc(4, 10, 30), "A10", "A11", "", "B12"},
            {utc(4, 11), "A11", "A1130 overlaps", "", "B12"}, // a stop is not part of it
            // The latest-starting programme that runs.
            {utc(4, 11, 45), "A1130 overlaps", "A12 open-ended", "", "B12"},
            {utc(4, 12, 15), "A12 open-ended", "", "B12", ""}, // the last one is dropped
            // Open-ended: until the next one.
            {utc(4, 13, 59), "A12 open-ended", "", "", ""},
            {utc(4, 0, 30), "", "A10", "B23 across midnight", "B9"},
        };
        for (const Case& c : cases) {
            // A channel without a guide is absent from the answer rather than present and empty.
            // value() would hide that difference, hence the separate contains() check.
            const auto got = q.nowNext({"a", "b", "unknown"}, c.at);
            QVERIFY(!got.contains("unknown"));
            QCOMPARE(titleOf(got.value("a").now), c.nowA);
            QCOMPARE(titleOf(got.value("a").next), c.nextA);
            QCOMPARE(titleOf(got.value("b").now), c.nowB);
            QCOMPARE(titleOf(got.value("b").next), c.nextB);
        }
        // A1130 ended at 12:30, so A12 is the one running. Its stop of 14:00 is the start of A14,
        // which sets that limit although it is not stored itself.
        const auto a = q.nowNext({"a"}, utc(4, 12, 45)).value("a");
        QCOMPARE(a.now->stop, utc(4, 14)); // the open-ended one's stop, worked out
        // What the short guide's rows take.
        const EpgEntry row = a.now->toEpgEntry();
        QCOMPARE(row.title, "A12 open-ended");
        QCOMPARE(row.start.toSecsSinceEpoch(), utc(4, 12));
        QVERIFY(row.isNow(QDateTime::fromSecsSinceEpoch(utc(4, 12, 45))));
        // The last open-ended programme has no end: it is not kept.
        QCOMPARE(titleOf(q.nowNext({"a"}, utc(4, 14, 30)).value("a").now), "");
    }

    void aDaysProgrammes() {
        QVERIFY(import(_dir.path(), guideA()).replaced);
        const GuideQueries q(_dir.path());
        QStringList titles;
        // A programme belongs to the window if it overlaps it: B23 starts at 23:00 the day before
        // but runs until 01:00. The result is ordered by start, not by place in the XML.
        for (const GuideProgramme& p : q.programmes("b", utc(4, 0), utc(5, 0)))
            titles << p.title;
        QCOMPARE(titles, (QStringList{"B23 across midnight", "B9", "B12"}));
        QVERIFY(q.programmes("b", utc(5, 0), utc(6, 0)).isEmpty());
        QVERIFY(q.programmes("none", utc(4, 0), utc(5, 0)).isEmpty());
    }

    void tvgShiftMovesTheGuide() {
        QVERIFY(import(_dir.path(), guideA()).replaced);
        // The header's shift holds for entries without their own. An entry's own value replaces it
        // and is not added: b gets -0.5 h = -1800 s, not 2 - 0.5 = 1.5 h.
        const M3uPlaylist playlist =
            M3uReader::read("#EXTM3U tvg-shift=\"2\"\n#EXTINF:-1 tvg-id=\"a\",A\nhttp://s/a.ts\n"
                            "#EXTINF:-1 tvg-id=\"b\" tvg-shift=\"-0.5\",B\nhttp://s/b.ts\n");
        const qint64 shiftA =
            GuideChannelMatch::shiftSeconds(playlist.entries[0], playlist.tvgShiftHours);
        const qint64 shiftB =
            GuideChannelMatch::shiftSeconds(playlist.entries[1], playlist.tvgShiftHours);
        QCOMPARE(shiftA, 7200);
        QCOMPARE(shiftB, -1800);
        // The shift is given with the query and the stored times stay as imported. Asking for
        // 12:30 with 7200 s looks at 10:30 in the guide, and the times handed back are moved
        // forward by the same two hours.
        const GuideQueries q(_dir.path());
        // A10 (10:00–11:00 in the guide) is on from 12:00 to 13:00 for this playlist.
        const auto a = q.nowNext({"a"}, utc(4, 12, 30), shiftA).value("a");
        QCOMPARE(titleOf(a.now), "A10");
        QCOMPARE(a.now->start, utc(4, 12));
        QCOMPARE(a.now->stop, utc(4, 13));
        // B12 is stored as 12:00 to 13:00; half an hour earlier makes it 11:30 to 12:30, so a
        // window of one minute from 11:30 must find it with its shifted start.
        const auto b = q.programmes("b", utc(4, 11, 30), utc(4, 11, 31), shiftB);
        QCOMPARE(b.size(), 1);
        QCOMPARE(b[0].title, "B12");
        QCOMPARE(b[0].start, utc(4, 11, 30));
    }

    void aFailedReadLeavesTheOldGuide() {
        QVERIFY(import(_dir.path(), guideA()).replaced);
        // Stays open through the failed reads and the replacement, to be asked again at the end.
        const GuideQueries before(_dir.path());
        // In turn: XML cut inside the last programme's closing tag, no bytes, a gzip of nothing, a
        // gzip stream cut short, and well-formed XML that is not a guide. The first shows that
        // programmes already read count for nothing unless the document ends properly.
        const QByteArray broken[] = {guideB().chopped(10), QByteArray(), gzipped({}),
                                     gzipped(guideB()).first(20), QByteArray("<html/>")};
        for (const QByteArray& bytes : broken) {
            const GuideImportResult r = import(_dir.path(), bytes);
            QVERIFY(!r.replaced);
            QVERIFY(r.reading.outcome != XmltvOutcome::Complete);
            // Opened anew in each round, because `before` would go on showing the old guide even
            // if the import had wrongly replaced it.
            const GuideQueries q(_dir.path());
            QCOMPARE(titleOf(q.nowNext({"a"}, utc(4, 10, 30)).value("a").now), "A10");
        }
        // Nothing is left behind but the guide itself.
        QCOMPARE(QDir(_dir.path()).entryList(QDir::Files), QStringList{"guide.sqlite"});
        // A whole guide replaces it; a reader opened before still reads the old one.
        QVERIFY(import(_dir.path(), guideB()).replaced);
        QCOMPARE(titleOf(GuideQueries(_dir.path()).nowNext({"a"}, utc(4, 10, 30)).value("a").now),
                 "New A");
        // Replacing does not merge: b is not in the new guide, so its old programmes are gone.
        QVERIFY(GuideQueries(_dir.path()).nowNext({"b"}, utc(4, 12, 30)).isEmpty());
        QCOMPARE(titleOf(before.nowNext({"a"}, utc(4, 10, 30)).value("a").now), "A10");
        QCOMPARE(QDir(_dir.path()).entryList(QDir::Files), QStringList{"guide.sqlite"});
    }

    void noGuideYet() {
        // init() has removed the folder, so there is nothing to open. Queries on such a reader
        // must give empty answers, so callers need not check isOpen() first.
        const GuideQueries q(_dir.path());
        QVERIFY(!q.isOpen());
        QVERIFY(q.nowNext({"a"}, utc(4, 10)).isEmpty());
        QVERIFY(q.channels().isEmpty());
    }

    void readsOffTheCallingThread() {
        QTemporaryDir downloads;
        const QString path = downloads.filePath("guide.xml.gz");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(gzipped(guideA()));
        // Closing flushes the buffered bytes; without it the import could read a short file.
        file.close();
        QFuture<GuideImportResult> future = GuideImport::fromFile(_dir.path(), path);
        future.waitForFinished();
        QVERIFY(future.result().replaced);
        // Counts the programmes read, not those kept: A14 is among the eight although it is
        // dropped for want of an end.
        QCOMPARE(future.result().reading.programmes, 8);
        QVERIFY(!GuideImport::fromFile(_dir.path(), path + ".missing").result().replaced);

        // The service: the new guide announced on this thread, answers from a worker.
        GuideStore store(_dir.path());
        QSignalSpy replaced(&store, &GuideStore::replaced);
        // WriteOnly truncates the file, and plain XML now stands under a name ending in ".gz": the
        // content decides how it is read, not the name.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(guideB());
        file.close();
        QVERIFY(store.replaceFrom(path).result().replaced);
        // result() above blocks without running events, so the signal is delivered once wait()
        // runs the event loop.
        QVERIFY(replaced.wait(5000));
        QCOMPARE(titleOf(store.nowNext({"a"}, utc(4, 12)).result().value("a").now), "New A");
        QCOMPARE(store.programmes("a", utc(4, 0), utc(5, 0)).result().size(), 1);
        QCOMPARE(store.channels().result().size(), 1);
        QVERIFY(!store.replaceFrom(path + ".missing").result().replaced);
        // Gives a signal wrongly queued by the failed import the chance to arrive before the count
        // is checked.
        QCoreApplication::processEvents();
        QCOMPARE(replaced.size(), 1);
    }

    // Readers while the guide is replaced again and again get the old guide or the new one,
    // whole. A store that goes waits for its readers and stops its import: no connection of its
    // may outlive it, since Qt SQL closes those left from the main thread as the application
    // object goes, under a query still running.
    void readersWhileTheGuideIsReplacedAndTheStoreGoes() {
        QTemporaryDir downloads;
        // `out` is closed as the lambda returns, so the file is complete before an import gets its
        // path.
        const auto file = [&](const QString& name, const QByteArray& bytes) {
            QFile out(downloads.filePath(name));
            if (out.open(QIODevice::WriteOnly))
                out.write(bytes);
            return out.fileName();
        };
        const QString a = file("a.xml", guideA()), b = file("b.xml", guideB());
        const QString big = file("big.xml", longGuide(60'000));
        QVERIFY(import(_dir.path(), guideA()).replaced);
        // Declared before the store, so that it is destroyed after it and still counts warnings
        // raised while the store shuts down, also when a check fails and the test returns early.
        const SqlWarnings warnings;
        auto store = std::make_unique<GuideStore>(_dir.path());
        // Even rounds import b and odd ones a. The last, round 19, leaves guideA() in place, which
        // the "A10" check at the end relies on.
        for (int round = 0; round < 20; ++round) {
            const QFuture<GuideImportResult> replacing = store->replaceFrom(round % 2 ? a : b);
            QList<QFuture<QHash<QString, NowNext>>> answers;
            // Asked without waiting for the import, so that reads and the replacement can overlap.
            // Both guides have a programme at 10:30, so an empty title would mean a reader met a
            // missing or half-made guide.
            for (int i = 0; i < 30; ++i)
                answers.append(store->nowNext({"a"}, utc(4, 10, 30)));
            QVERIFY(replacing.result().replaced);
            for (const auto& answer : answers) {
                const QString title = titleOf(answer.result().value("a").now);
                QVERIFY2(title == "A10" || title == "New A", qPrintable(title));
            }
        }

        // Large enough to be still under way when the store goes; an import that finished first
        // would report Complete and fail the test.
        const QFuture<GuideImportResult> stopped = store->replaceFrom(big);
        QList<QFuture<QList<GuideProgramme>>> queued;
        for (int i = 0; i < 200; ++i)
            queued.append(store->programmes("a", utc(4, 0), utc(5, 0)));
        // The destructor must return only when the import has stopped and the queued reads are
        // settled. The futures outlive the store, so their state can be checked afterwards.
        store.reset();
        QVERIFY(stopped.isFinished());
        QCOMPARE(stopped.result().reading.outcome, XmltvOutcome::Stopped);
        QVERIFY(!stopped.result().replaced);
        for (const auto& answer : queued)
            QVERIFY(answer.isFinished());
        QCOMPARE(guideConnections(), QStringList());
        QCOMPARE(QDir(_dir.path()).entryList(QDir::Files), QStringList{"guide.sqlite"});
        QCOMPARE(titleOf(GuideQueries(_dir.path()).nowNext({"a"}, utc(4, 10, 30)).value("a").now),
                 "A10");
        QCOMPARE(SqlWarnings::count.load(), 0);
    }

    void matchingPlaylistChannels() {
        QVERIFY(import(_dir.path(), guideA()).replaced);
        const QList<GuideChannel> channels = GuideQueries(_dir.path()).channels();
        QCOMPARE(channels.size(), 2);
        // The name is stored as written, accent and double space included; folding belongs to the
        // matching alone.
        QCOMPARE(channels[1].displayNames, QStringList{QString::fromUtf8("Bêta  Channel")});
        const GuideChannelMatch match(channels);
        struct Case {
            const char* tvgId;
            const char* name;
            const char* channel;
        };
        // An id that is known decides, whatever the name says; otherwise names are compared in
        // folded form, so "Bêta  Channel" and "beta channel" meet. With neither id nor name there
        // is no match.
        const Case cases[] = {
            {"a", "Whatever", "a"},       // by id
            {"missing", "alpha tv", "a"}, // an unknown id: by name
            {"", "ALPHA-TV", "a"},        // folded: case, punctuation
            {"", "beta channel", "b"},    // accents and spaces
            {"", "Gamma", ""},
            {"", "", ""},
        };
        for (const Case& c : cases)
            QCOMPARE(match.channelFor(c.tvgId, c.name), c.channel);
        PlaylistEntry entry;
        entry.title = "Bêta Channel";
        QCOMPARE(match.channelFor(entry), "b"); // the title when there is no tvg-name
        // The title still says "Bêta Channel", so getting "a" shows that tvg-name goes before the
        // title.
        entry.tvgName = "Alpha TV";
        QCOMPARE(match.channelFor(entry), "a");
    }
};

// The tests need an event loop but no display. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestGuideStore)
#include "tst_guide_store.moc"
