/*
 * Works the downloads screen with clicks and keys while a fake service plays the part of the one
 * that transfers files. open() starts the program with that service and goes to the section; the
 * tests then add downloads through Downloads and feed progress and states in through the service's
 * report(). Results are read from both ends: the items on screen, often after a wait, and the
 * calls the service has recorded. A download with the key a1:movie:1 is known to the service as
 * a1_movie_1, and its row is named after that.
 */
#include "downloads/fake_download_service.h"
#include "screen_harness.h"
#include "services/accounts/personal_library.h"
#include "services/downloads/downloads.h"

// The downloads section of the real program over a download service the test plays: the empty
// list, the rows with their states, pause and resume, deleting after the question, and playing
// a finished file from its saved position.
class TestDownloadsScreen : public QObject {
    Q_OBJECT

    struct Section {
        std::unique_ptr<ScreenHarness> h = std::make_unique<ScreenHarness>();
        // Set by the factory in open() when the program asks for its service, and null until then.
        // It is not owned here.
        FakeDownloadService* service = nullptr;
        Downloads* downloads() const { return h->startup->downloads(); }
        void add(const QString& id) {
            downloads()->add(1, "mkv", {}, "a1:movie:" + id, "movie:" + id, {}, "Movie " + id,
                             "http://h/" + id);
        }
    };

    // Gives null as soon as a step fails, so each test must check the result before using it.
    static std::unique_ptr<Section> open(const QString& language = "en") {
        auto s = std::make_unique<Section>();
        ScreenHarness& h = *s->h;
        const QString root = h.dir.filePath("data");
        // Must be set before start(), during which the program makes its service. It captures the
        // plain pointer, which stays valid when the unique_ptr is returned, because the Section
        // itself does not move.
        h.downloadService = [root, raw = s.get()](QObject* parent) {
            raw->service = new FakeDownloadService(root, parent);
            return raw->service;
        };
        h.seed({h.account("a1")}, "a1");
        h.start(false, language);
        // A failed check inside start() ends only that function, so the failure has to be looked
        // for here before going on.
        if (QTest::currentTestFailed() || !s->service)
            return nullptr;
        if (!h.showApp() || !QTest::qWaitFor([&] { return h.item("tab_downloads"); }))
            return nullptr;
        h.click(h.item("tab_downloads"));
        if (!QTest::qWaitFor([&] { return h.item("downloadsScreen"); }))
            return nullptr;
        return s;
    }
    // Searches below one item, since the rows share names such as downloadStatus. A missing item
    // gives an empty text.
    static QString textIn(QQuickItem* from, const QString& name) {
        QQuickItem* found = ScreenHarness::find(from, name);
        return found ? found->property("text").toString() : QString();
    }

private slots:
    void emptyListShowsTheInvitation() {
        auto s = open();
        QVERIFY(s);
        QVERIFY(s->h->item("noDownloads"));
        QVERIFY(!s->h->item("downloadsHint"));
        QCOMPARE(s->h->text("sectionTitle"), QStringLiteral("Downloads"));
    }

    void rowsShowTheirStateAndAct() {
        auto s = open();
        QVERIFY(s);
        s->add("1");
        s->add("2");
        // 0.424 is shown as 42%, and 734,003,200 bytes are 700 * 1,048,576, shown as 700 MB.
        s->service->report("a1_movie_1", 0.424, 734'003'200);
        s->service->report("a1_movie_1", DownloadState::Paused); // the next one starts
        QTRY_VERIFY(s->h->item("downloadRow_a1_movie_1"));
        QVERIFY(!s->h->item("noDownloads"));
        QVERIFY(s->h->item("downloadsHint"));
        QQuickItem* paused = s->h->item("downloadRow_a1_movie_1");
        QCOMPARE(textIn(paused, "downloadStatus"), QStringLiteral("Paused  ·  42%  ·  700 MB"));
        QQuickItem* running = s->h->item("downloadRow_a1_movie_2");
        // Nothing has been reported for this one yet, so it shows 0% and leaves the size out.
        QCOMPARE(textIn(running, "downloadStatus"), QStringLiteral("Downloading  ·  0%"));

        // The newest row holds the focus; OK pauses it.
        s->h->item("downloadsScreen")
            ->metaObject()
            ->invokeMethod(s->h->item("downloadsScreen"), "focusInitial");
        QTRY_COMPARE(s->h->focusName(), QStringLiteral("downloadMain"));
        s->h->key(Qt::Key_Return);
        // The last recorded call names the second download, which shows both that the newest row
        // had the focus and that the key reached the service.
        QCOMPARE(s->service->calls.last(), QStringLiteral("pause a1_movie_2"));

        // Deleting asks first; Delete has the focus.
        s->h->click(ScreenHarness::find(paused, "downloadDelete"));
        QTRY_VERIFY(s->h->anywhere("deleteDownloadDialog"));
        QTRY_COMPARE(s->h->focusName(), QStringLiteral("deleteConfirm"));
        s->h->key(Qt::Key_Escape); // dismissing keeps it
        QTRY_VERIFY(!s->h->anywhere("deleteDownloadDialog"));
        QCOMPARE(s->downloads()->count(), 2);
        s->h->click(ScreenHarness::find(paused, "downloadDelete"));
        QTRY_COMPARE(s->h->focusName(), QStringLiteral("deleteConfirm"));
        // A download removed elsewhere while the question is open moves the rows up; the
        // answer still deletes the download it was asked about, and only that one.
        s->downloads()->remove(*s->downloads()->byKey("a1:movie:2"));
        // Waits until the row has gone, so that the answer falls after the list has changed. A
        // dialog that remembered a row number would now point at another download or at none.
        QTRY_VERIFY(!s->h->item("downloadRow_a1_movie_2"));
        QTRY_COMPARE(s->h->focusName(), QStringLiteral("deleteConfirm"));
        s->h->key(Qt::Key_Return);
        QTRY_VERIFY(!s->h->item("downloadRow_a1_movie_1"));
        QCOMPARE(s->downloads()->count(), 0);
        // An empty list alone would not show that the transfer was stopped, so the service's
        // record is checked as well.
        QVERIFY(s->service->calls.contains("cancel a1_movie_1"));
    }

    void playsAFinishedFileFromItsPosition() {
        auto s = open();
        QVERIFY(s);
        s->add("1");
        // The path is asked of the service for the stored task, so the file is put where the
        // program will look for it.
        const QString path = s->service->filePath(s->downloads()->list().value(0).task);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // An empty file is enough, because the test checks what the player is given and not what
        // it plays.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        s->service->report("a1_movie_1", DownloadState::Complete);
        // Saved under movie:1, the progress key given in add(). The player must start at this same
        // 600,000.
        s->h->state()->session()->library()->saveProgress("movie:1", 600'000, 5'400'000);
        QTRY_VERIFY(s->h->item("downloadRow_a1_movie_1"));
        s->h->click(ScreenHarness::find(s->h->item("downloadRow_a1_movie_1"), "downloadMain"));
        QTRY_COMPARE(s->h->topName(), QStringLiteral("playerScreen"));
        QQuickItem* player = s->h->top();
        QCOMPARE(player->property("start").toDouble(), 600'000.0);
        const QVariantList items = player->property("items").toList();
        QCOMPARE(items.size(), 1);
        // The player gets the local path and not the http address the download came from.
        QCOMPARE(items[0].toMap().value("url").toString(), path);
        QCOMPARE(items[0].toMap().value("progressKey").toString(), QStringLiteral("movie:1"));
    }

    void arabicMirrorsTheRows() {
        auto s = open("ar");
        QVERIFY(s);
        s->add("1");
        QTRY_VERIFY(s->h->item("downloadRow_a1_movie_1"));
        QQuickItem* row = s->h->item("downloadRow_a1_movie_1");
        QQuickItem* main = ScreenHarness::find(row, "downloadMain");
        QQuickItem* del = ScreenHarness::find(row, "downloadDelete");
        // Right to left: the delete tile is on the left of the wide tile.
        QVERIFY(del->mapToScene({0, 0}).x() < main->mapToScene({0, 0}).x());
        // Checks that the status is no longer in English without tying the test to the Arabic
        // wording.
        QVERIFY(!textIn(row, "downloadStatus").startsWith("Downloading"));
    }
};

QTEST_MAIN(TestDownloadsScreen)
#include "tst_downloads_screen.moc"
