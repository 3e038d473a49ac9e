/*
 * Tests how catalogue lists are kept on disk and served again: the file encoding, the per-account
 * copies, and the layer that answers from a copy while it asks the real source. The format tests
 * encode sample lists, or build damaged files by hand, and check what comes back or that the file
 * is dropped. The later tests put a SnapshotCatalogues over a fake source that holds its answers,
 * so a test can look at the state before, during and after a refresh. They write a copy, create
 * the snapshots, ask a question, release or fail the held answers, then wait for signals and read
 * the disk again. The tests share one temporary directory, whose copies are removed after each of
 * them.
 */
#include "services/catalogue/catalogue_copies.h"
#include "services/catalogue/catalogue_snapshot.h"
#include "services/catalogue/snapshot_catalogues.h"
#include "services/xtream/xtream_exception.h"

#include <QFile>
#include <QPromise>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

namespace {

// The 123 milliseconds are deliberate: a format that kept whole seconds would fail the round trip.
const QDateTime kSaved = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC);

// Covers text beyond ASCII, an empty name, an empty id and a name of spaces only, with the flag
// both ways. A codec that trimmed text or skipped empty fields would change the list.
QList<Category> categories() {
    return {{"10", "أفلام", false}, {"11", "", true}, {"", "  ", false}};
}

// Fills only the lists of the given section and leaves the other two empty, which lets the
// round-trip test compare all three whatever the section. Each section has two records, and
// exactly one of them is in category "10", as the index check expects.
CatalogueSnapshot sampleOf(CatalogueSection section) {
    CatalogueSnapshot s;
    s.section = section;
    s.savedAt = kSaved;
    s.categories = categories();
    switch (section) {
    case CatalogueSection::Live:
        s.live = LiveCatalogue::of(
            {{"1", "الجزيرة", "http://i/1.png", "10", 7, 3}, {"2", "", "", "", -1, 0}});
        break;
    case CatalogueSection::Movies:
        // One record has a rating and the largest 64-bit value, the other has no rating and a
        // zero, so both ends of each field are written.
        s.movies = VodCatalogue::of({{"201", "Amélie", "http://i/a.jpg", "10", 7.5, "mkv",
                                      std::numeric_limits<qint64>::max()},
                                     {"202", "Heat", "", "11", std::nullopt, "", 0}});
        // Addresses run parallel to the records: the second movie has none, and its empty entry
        // must keep its place.
        s.addresses = {"http://h/201.mkv", ""};
        break;
    case CatalogueSection::Series:
        // A rating of 0.0 must come back as a rating, distinct from the missing one in the second
        // record.
        s.series = SeriesCatalogue::of(
            {{"301", "Dark", "http://i/d.jpg", "Time.\nTwo lines", "10", 0.0, 1690000000},
             {"302", "Lists", "", "", "11", std::nullopt, 0}});
        break;
    }
    return s;
}

// A file made of `payload` whose header passes every check, so only the payload is tested.
QByteArray withHeader(const QByteArray& payload, quint32 version = CatalogueSnapshotFile::kVersion,
                      CatalogueSection section = CatalogueSection::Movies) {
    // The length 8 takes in the literal's terminating zero, so the magic is seven letters and a
    // zero byte.
    QByteArray file("OMBXCAT", 8);
    // Numbers are written little-endian at the width of the argument's type, so the casts at the
    // calls below decide how many bytes go out.
    auto put = [&file](auto v) {
        const auto le = qToLittleEndian(v);
        file.append(reinterpret_cast<const char*>(&le), sizeof le);
    };
    put(version);
    // One byte of section and three of padding. The whole header is 8 + 4 + 4 + 8 + 4 + 4 = 32
    // bytes, which is why a good file's payload can be taken with mid(32).
    file.append(char(section)).append(3, '\0');
    put(qint64(0));
    put(quint32(payload.size()));
    put(quint32(crc32(0, reinterpret_cast<const Bytef*>(payload.data()), uInt(payload.size()))));
    return file + payload;
}

QByteArray u32(quint32 v) {
    const quint32 le = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char*>(&le), 4);
}

// The movie lists a provider gives, each answer held until the test gives it.
class HeldMovies : public CatalogueProvider {
public:
    // QPromise can only be moved, so shared pointers are what let a QList hold them.
    QList<std::shared_ptr<QPromise<QList<Category>>>> categoryAnswers;
    QList<std::shared_ptr<QPromise<VodCatalogue>>> listAnswers;
    QString addressPrefix;

    // Gives each half only to the questions held for it: with no category question waiting, the
    // categories passed in are dropped. A question must therefore reach the source before this is
    // called, or its future stays unfinished.
    void answer(const QList<Category>& c, const QList<VodStream>& list) {
        // The list is emptied before any promise finishes, so a new question asked in reaction
        // lands in a fresh list and does not disturb this loop.
        for (auto& p : std::exchange(categoryAnswers, {})) {
            p->addResult(c);
            p->finish();
        }
        for (auto& p : std::exchange(listAnswers, {})) {
            p->addResult(VodCatalogue::of(list));
            p->finish();
        }
    }
    void fail() {
        // Ends the futures with an exception and no result. Calling result() on one of them
        // throws, so a test of failure looks at isFinished() and resultCount() instead.
        for (auto& p : std::exchange(categoryAnswers, {})) {
            p->setException(XtreamException(XtreamException::connectionError));
            p->finish();
        }
        for (auto& p : std::exchange(listAnswers, {})) {
            p->setException(XtreamException(XtreamException::connectionError));
            p->finish();
        }
    }

    // Live and series questions finish at once with an empty value; only the two movie questions
    // are held.
    template <class T> static QFuture<T> none() { return QtFuture::makeReadyFuture(T()); }
    QFuture<QList<Category>> liveCategories() override { return none<QList<Category>>(); }
    QFuture<QList<Category>> vodCategories() override {
        auto p = std::make_shared<QPromise<QList<Category>>>();
        p->start();
        categoryAnswers << p;
        return p->future();
    }
    QFuture<QList<Category>> seriesCategories() override { return none<QList<Category>>(); }
    QFuture<LiveCatalogue> liveCatalogue() override { return none<LiveCatalogue>(); }
    QFuture<VodCatalogue> vodCatalogue() override {
        auto p = std::make_shared<QPromise<VodCatalogue>>();
        p->start();
        listAnswers << p;
        return p->future();
    }
    QFuture<SeriesCatalogue> seriesCatalogue() override { return none<SeriesCatalogue>(); }
    QString liveUrl(const QString&, const QString&) const override { return {}; }
    QFuture<VodInfo> vodInfo(const QString&) override { return none<VodInfo>(); }
    QFuture<SeriesInfo> seriesInfo(const QString&) override { return none<SeriesInfo>(); }
    QString movieUrl(const QString& id, const QString&) const override {
        // Clearing the prefix makes the source know no addresses, so a test can tell an address
        // that came from a copy.
        return addressPrefix.isEmpty() ? QString() : addressPrefix + id;
    }
    QString episodeUrl(const QString&, const QString&) const override { return {}; }
    QFuture<QList<EpgEntry>> shortEpg(const QString&, int) override {
        return none<QList<EpgEntry>>();
    }
};

// Keeps the event loop running while it waits, up to five seconds, so that queued work can deliver
// the answer. A timeout aborts the whole run, and a failed future throws from result().
template <class T> T waitFor(QFuture<T> future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 5000))
        qFatal("no answer");
    return future.result();
}

QStringList titles(const VodCatalogue& c) {
    QStringList out;
    for (const VodStream& m : c.items)
        out << m.name;
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a partner ending in _data supplies
// rows. The helpers above the slots stay outside that section so that they are not run as tests.
class TestCatalogueSnapshot : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;

    // A new object over the same directory at each call, so a test writes through one and reads
    // through another.
    CatalogueCopies copies() const { return CatalogueCopies(_dir.filePath("copies")); }

    SnapshotCataloguesOptions options(const QString& account, bool keepAddresses = false) const {
        SnapshotCataloguesOptions o;
        o.accountId = account;
        o.copies = copies();
        o.keepAddresses = keepAddresses;
        return o;
    }

    // Writes a copy straight to disk, as if an earlier run had left it. Its single category is
    // "10", "Kept", and a source answer must match that too to count as the same lists.
    void keepMovies(const QString& account, const QList<VodStream>& list) {
        CatalogueSnapshot s;
        s.section = CatalogueSection::Movies;
        s.savedAt = kSaved;
        s.categories = {{"10", "Kept", false}};
        s.movies = VodCatalogue::of(list);
        QVERIFY(
            copies().write(account, CatalogueSection::Movies, CatalogueSnapshotFile::encode(s)));
    }

private slots:
    // Qt Test calls this after every test function and every data row, so no copy left by one can
    // answer in the next.
    void cleanup() { QDir(_dir.filePath("copies")).removeRecursively(); }

    void roundTripKeepsEveryField_data() {
        QTest::addColumn<CatalogueSection>("section");
        QTest::newRow("live") << CatalogueSection::Live;
        QTest::newRow("movies") << CatalogueSection::Movies;
        QTest::newRow("series") << CatalogueSection::Series;
    }
    void roundTripKeepsEveryField() {
        QFETCH(CatalogueSection, section);
        const CatalogueSnapshot before = sampleOf(section);
        const QByteArray file = CatalogueSnapshotFile::encode(before);
        const auto after = CatalogueSnapshotFile::decode(file, section);
        QVERIFY(after);
        QCOMPARE(after->savedAt, kSaved);
        QCOMPARE(after->categories, before.categories);
        QCOMPARE(after->live.items, before.live.items);
        QCOMPARE(after->movies.items, before.movies.items);
        QCOMPARE(after->series.items, before.series.items);
        QCOMPARE(after->addresses, before.addresses);
        // The checksum handed out with the decoded lists must equal the one computed from the
        // whole file.
        QCOMPARE(after->checksum, CatalogueSnapshotFile::checksumOf(file));
        // The index comes built with the lists.
        const qsizetype n =
            before.live.items.size() + before.movies.items.size() + before.series.items.size();
        // Only the index of the decoded section is looked at. The sum above is then that section's
        // own size, 2, since the other lists are empty.
        const CatalogueIndex& index = section == CatalogueSection::Live     ? *after->live.index
                                      : section == CatalogueSection::Movies ? *after->movies.index
                                                                            : *after->series.index;
        QCOMPARE(index.size(), n);
        QCOMPARE(index.count("10"), 1);
        // Another section's file is not taken for this one.
        QVERIFY(!CatalogueSnapshotFile::decode(file, section == CatalogueSection::Live
                                                         ? CatalogueSection::Movies
                                                         : CatalogueSection::Live));
    }

    void unusableCopiesAreIgnoredAndDeleted_data() {
        QTest::addColumn<QByteArray>("file");
        const QByteArray good = CatalogueSnapshotFile::encode(sampleOf(CatalogueSection::Movies));
        QByteArray flipped = good;
        // Changes one bit near the end, in the payload, so the size still fits and only the
        // checksum can tell.
        flipped[flipped.size() - 20] = char(flipped[flipped.size() - 20] ^ 0x20);
        QByteArray badMagic = good;
        badMagic[0] = 'X';
        QByteArray oldVersion = good;
        // Byte 8 follows the magic and is the low byte of the little-endian version.
        oldVersion[8] = 0;
        QTest::newRow("flipped byte") << flipped;
        QTest::newRow("truncated") << good.left(good.size() - 1);
        QTest::newRow("header only") << good.left(CatalogueSnapshotFile::kHeaderSize);
        QTest::newRow("shorter than a header") << good.left(10);
        QTest::newRow("wrong magic") << badMagic;
        QTest::newRow("old version") << oldVersion;
        QTest::newRow("bytes after the lists") << withHeader(good.mid(32) + "x");
        // Checksums that pass over lists that lie about their sizes.
        QTest::newRow("count past the end")
            << withHeader(u32(0) + u32(0xFFFFFFF0) + QByteArray(40, '\0'));
        // One category whose id claims a million bytes where two follow.
        QTest::newRow("text past the end") << withHeader(u32(1) + u32(1'000'000) + "ab");
        // One category with empty id and name, then 2 as its flag byte.
        QTest::newRow("flag neither 0 nor 1") << withHeader(u32(1) + u32(0) + u32(0) + '\2');
        QTest::newRow("addresses for fewer records")
            << withHeader(u32(0) + u32(1) + u32(0) + u32(0) + u32(0) + u32(0) + '\0' + u32(0) +
                          QByteArray(8, '\0') + u32(2) + u32(0) + u32(0));
    }
    void unusableCopiesAreIgnoredAndDeleted() {
        QFETCH(QByteArray, file);
        const QString path = copies().pathOf("acc", CatalogueSection::Movies);
        // The file is written by hand at the path the copies use, so the directory has to be made
        // first.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        QVERIFY(!copies().read("acc", CatalogueSection::Movies));
        QVERIFY(!QFile::exists(path));
    }

    void copiesArePerAccountAndGoWithIt() {
        // An account id that reads as a relative path must still work as a key: its copy is
        // written, found again and kept apart from the others.
        const QString hostile = "../../outside";
        keepMovies("a", {{"1", "A's", "", "10", {}, "", 0}});
        keepMovies(hostile, {{"2", "Hostile", "", "10", {}, "", 0}});
        QVERIFY(copies().write("a", CatalogueSection::Series,
                               CatalogueSnapshotFile::encode(sampleOf(CatalogueSection::Series))));
        QVERIFY(copies()
                    .pathOf(hostile, CatalogueSection::Movies)
                    .startsWith(_dir.filePath("copies") + "/"));
        QCOMPARE(titles(copies().read("a", CatalogueSection::Movies)->movies), QStringList{"A's"});
        QCOMPARE(titles(copies().read(hostile, CatalogueSection::Movies)->movies),
                 QStringList{"Hostile"});
        // Removing an account takes the copies of both its sections and leaves the other account's
        // in place.
        copies().remove("a");
        QVERIFY(!QFile::exists(copies().pathOf("a", CatalogueSection::Movies)));
        QVERIFY(!QFile::exists(copies().pathOf("a", CatalogueSection::Series)));
        QVERIFY(copies().read(hostile, CatalogueSection::Movies));
        // Any read or write bit for group or others fails the check, since the copy is meant for
        // its owner only.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther;
        QVERIFY(!(QFile::permissions(copies().pathOf(hostile, CatalogueSection::Movies)) & others));
    }

    // The copy answers at once; the source's different lists then replace it on screen and on
    // disk.
    void theCopyAnswersUntilTheSourceReplacesIt() {
        keepMovies("a", {{"1", "Kept", "", "10", {}, "", 0}});
        auto source = std::make_shared<HeldMovies>();
        SnapshotCatalogues snapshots(source, options("a"));
        // The spies are set up before the first question, because that question starts the refresh
        // whose signals they count.
        QSignalSpy replaced(&snapshots, &SnapshotCatalogues::replaced);
        QSignalSpy written(&snapshots, &SnapshotCatalogues::copyWritten);

        QCOMPARE(waitFor(snapshots.vodCategories()).value(0).name, QString("Kept"));
        QCOMPARE(titles(waitFor(snapshots.vodCatalogue())), QStringList{"Kept"});
        QVERIFY(!source->listAnswers.isEmpty()); // asked in the background
        const auto state = snapshots.copyState(CatalogueSection::Movies);
        QVERIFY(state);
        QCOMPARE(state->savedAt, kSaved);
        QVERIFY(state->refreshing);

        source->answer({{"10", "Fresh", false}}, {{"1", "New", "", "10", {}, "", 0}});
        QTRY_COMPARE(replaced.size(), 1);
        QCOMPARE(replaced.at(0).at(0).value<CatalogueSection>(), CatalogueSection::Movies);
        // The state exists only while the copy is what answers, so it is gone once the source's
        // lists have taken over.
        QVERIFY(!snapshots.copyState(CatalogueSection::Movies));
        QTRY_COMPARE(written.size(), 1);
        QCOMPARE(titles(copies().read("a", CatalogueSection::Movies)->movies), QStringList{"New"});
        // From now on the source answers.
        auto asked = snapshots.vodCatalogue();
        // Answered straight after the question, with no event loop between. This holds only if the
        // question goes to the source directly, not by way of another look at the disk.
        source->answer({}, {{"1", "Newer", "", "10", {}, "", 0}});
        QCOMPARE(titles(waitFor(asked)), QStringList{"Newer"});
    }

    void theSameListsReplaceNothingButRenewTheCopy() {
        const QList<VodStream> list{{"1", "Kept", "", "10", {}, "", 0}};
        keepMovies("a", list);
        auto source = std::make_shared<HeldMovies>();
        SnapshotCataloguesOptions o = options("a");
        // A clock one day ahead of the kept time makes a rewritten copy distinguishable from an
        // untouched one, although the lists are equal.
        o.clock = [] { return kSaved.addDays(1); };
        SnapshotCatalogues snapshots(source, o);
        QSignalSpy replaced(&snapshots, &SnapshotCatalogues::replaced);
        QSignalSpy written(&snapshots, &SnapshotCatalogues::copyWritten);
        waitFor(snapshots.vodCatalogue());
        source->answer({{"10", "Kept", false}}, list);
        QTRY_COMPARE(written.size(), 1);
        // Checked after the write, when the refresh is over, so a zero here means that no
        // replacement was announced and not that it was still to come.
        QCOMPARE(replaced.size(), 0);
        QCOMPARE(copies().read("a", CatalogueSection::Movies)->savedAt, kSaved.addDays(1));
    }

    void aFailedRefreshKeepsTheCopy() {
        keepMovies("a", {{"1", "Kept", "", "10", {}, "", 0}});
        auto source = std::make_shared<HeldMovies>();
        SnapshotCatalogues snapshots(source, options("a"));
        QSignalSpy replaced(&snapshots, &SnapshotCatalogues::replaced);
        waitFor(snapshots.vodCatalogue());
        source->fail();
        // The failure is marked on the copy's state, which must still exist because the copy goes
        // on answering.
        QTRY_VERIFY(snapshots.copyState(CatalogueSection::Movies)->failed);
        QVERIFY(!snapshots.copyState(CatalogueSection::Movies)->refreshing);
        QCOMPARE(titles(waitFor(snapshots.vodCatalogue())), QStringList{"Kept"});
        QCOMPARE(replaced.size(), 0);
        QVERIFY(copies().read("a", CatalogueSection::Movies));
        // The next question tries the source again.
        QVERIFY(!source->listAnswers.isEmpty());
        QVERIFY(snapshots.copyState(CatalogueSection::Movies)->refreshing);
    }

    // Without a copy the source answers, failures included, and its lists are kept; a
    // playlist's copy keeps the addresses its records play, a server account's never does.
    void withoutACopyTheSourceAnswersAndIsKept() {
        for (bool playlist : {true, false}) {
            // Each turn has its own account, because cleanup() does not run between them and the
            // first turn's copy would otherwise answer in the second.
            const QString account = playlist ? "p" : "x";
            auto source = std::make_shared<HeldMovies>();
            source->addressPrefix = "http://u:secret@h/";
            {
                SnapshotCatalogues snapshots(source, options(account, playlist));
                auto failing = snapshots.vodCatalogue();
                // Asked of the source once the copy is found missing, and only then.
                QTRY_COMPARE(source->listAnswers.size(), 1);
                source->fail();
                QTRY_VERIFY(failing.isFinished());
                // The failure reaches the caller as a finished future without a result, not as an
                // empty list that could pass for a real answer.
                QCOMPARE(failing.resultCount(), 0);
                QSignalSpy written(&snapshots, &SnapshotCatalogues::copyWritten);
                auto asked = snapshots.vodCatalogue();
                QVERIFY(!snapshots.copyState(CatalogueSection::Movies));
                // Only the movie list is held at this point, so the empty categories go nowhere
                // and the section is still half known.
                source->answer({}, {{"7", "Seven", "", "10", {}, "", 0}});
                QCOMPARE(titles(waitFor(asked)), QStringList{"Seven"});
                // Kept once both of the section's lists have come.
                QVERIFY(source->categoryAnswers.isEmpty());
                auto categoriesAsked = snapshots.vodCategories();
                source->answer({{"10", "Fresh", false}}, {});
                QCOMPARE(waitFor(categoriesAsked).size(), 1);
                QTRY_COMPARE(written.size(), 1);
            }
            // The snapshots are gone by now, so what follows depends on the disk alone.
            const auto kept = copies().read(account, CatalogueSection::Movies);
            QVERIFY(kept);
            QCOMPARE(kept->addresses,
                     playlist ? QStringList{"http://u:secret@h/7"} : QStringList());
            // With the prefix cleared the source gives no address. The playlist's movie can then
            // get its address, the old prefix followed by 7, only from the copy, while the other
            // account gets an empty one.
            source->addressPrefix.clear();
            SnapshotCatalogues next(source, options(account, playlist));
            // The list is awaited first so that the copy has been read before an address is asked
            // of it.
            waitFor(next.vodCatalogue());
            QCOMPARE(next.movieUrl("7", "mp4"), playlist ? "http://u:secret@h/7" : "");
        }
    }
};

// Creates the application object that the event loop waits rely on. The .moc include after it is
// needed because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestCatalogueSnapshot)
#include "tst_catalogue_snapshot.moc"
