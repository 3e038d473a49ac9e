/*
 * Fills a browse section from lists saved on disk, then checks what the viewer sees when the
 * server answers later, when the source has gone, or when the account changes. Each test gets a
 * copy onto the disk first, by a normal load or by writing the file itself. It then holds the
 * server's answers or removes the playlist, so that what comes next has to be the copy. The tests
 * open the program's own data/catalogues folder through a separate CatalogueCopies, which lets
 * them compare the files with what the controller and session report.
 */
#include "controllers/browse/browse_controller.h"
#include "screen_harness.h"
#include "services/catalogue/catalogue_copies.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// QTest stores a data column by its meta type, so this lets a whole fake catalogue be one column
// of the table.
Q_DECLARE_METATYPE(FakeXtreamCatalogue)

// The lists kept on disk between runs, as the program and its browse sections use them: the
// next run starts from them, the server's late answer replaces them under the viewer.
class TestCatalogueCopies : public QObject {
    Q_OBJECT

    static void setUp(BrowseController& controller, ScreenHarness& h) {
        // start() is left to the caller, so that a model tester and a signal spy can be attached
        // before the first rows arrive.
        controller.setSection("movie");
        controller.setSettings(h.startup->settings());
        controller.setTranslator(h.startup->translator());
        controller.setSession(h.state()->session());
    }

    // Finds a film by its id, because its row can change when the lists are replaced. Gives -1
    // when it is not in the list, which the caller must rule out before passing the row to
    // noteFocus().
    static int rowOf(BrowseController& controller, const QString& id) {
        for (int row = 0; row < controller.items()->count(); ++row)
            if (controller.entryAt(row).value<VodStream>().id == id)
                return row;
        return -1;
    }

private slots:
    void aRefreshThatChangesOneCategoryKeepsTheFocus_data() {
        QTest::addColumn<FakeXtreamCatalogue>("next");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("count");
        // A new film ahead of the viewer's, in the category the viewer is in.
        FakeXtreamCatalogue added = FakeXtreamCatalogue::sample();
        // Category 10 grows from 2 films to 3. The row reported after the replacement must still
        // hold film 202, whatever its number is by then.
        added.vodStreams.prepend(QJsonObject{
            {"name", "Alien"}, {"stream_id", 200}, {"category_id", "10"}, {"added", "1800000000"}});
        QTest::newRow("a film added before the focused one") << added << "10"
                                                             << "202" << 3;
        // The viewer's category is gone: its first remaining one, on the row it had (the last).
        FakeXtreamCatalogue gone = FakeXtreamCatalogue::sample();
        // The selection has to fall to category 11, which holds one film, so the only row that can
        // be reported is 0, holding film 203.
        gone.vodCategories.removeFirst();
        gone.vodStreams.removeFirst();
        gone.vodStreams.removeFirst();
        QTest::newRow("the focused category gone") << gone << "11"
                                                   << "203" << 1;
    }
    void aRefreshThatChangesOneCategoryKeepsTheFocus() {
        QFETCH(FakeXtreamCatalogue, next);
        QFETCH(QString, selected);
        QFETCH(QString, focused);
        QFETCH(int, count);
        ScreenHarness h;
        h.server.setCatalogue(FakeXtreamCatalogue::sample());
        h.seed({h.account("a1")}, "a1");
        h.start(false);
        AccountSession* session = h.state()->session();
        const CatalogueCopies copies(h.dir.filePath("data/catalogues"));
        {
            // The first run has its own scope: this controller is destroyed before the second is
            // made, so nothing it holds can fill the second one.
            BrowseController first;
            setUp(first, h);
            first.start();
            QTRY_COMPARE(first.selectedId(), QString("10"));
            QTRY_COMPARE(first.items()->count(), 2);
            QVERIFY(first.copyNote().isEmpty()); // the server's own lists
        }
        // The copy may reach the disk after the lists reach the screen. Reloading before it can be
        // read would leave the next start with nothing to show.
        QTRY_VERIFY(copies.read("a1", CatalogueSection::Movies));

        // Next time the server answers late, with other lists.
        h.server.setCatalogue(next);
        // Holding comes before the reload, or the new lists could arrive first and the copy would
        // not be seen.
        h.server.holdAnswers(0);
        session->reload();

        BrowseController controller;
        setUp(controller, h);
        // Attached before start(), so it checks the model's signals both when the copy fills it
        // and when the server's lists replace it.
        QAbstractItemModelTester tester(controller.items(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy replaced(&controller, &BrowseController::itemsReplaced);
        controller.start();
        // The server is still silent, so category 10 and its two films come from the copy, even in
        // the case where the next catalogue has no category 10.
        QTRY_COMPARE(controller.selectedId(), QString("10"));
        QTRY_COMPARE(controller.items()->count(), 2);
        QCOMPARE(controller.copyNote(), QString("Updated just now"));
        const int heat = rowOf(controller, "202");
        QVERIFY(heat >= 0);
        controller.noteFocus(heat);
        // The note depends on the language, so a change of language while the copy is showing must
        // reword it at once, without a reload.
        h.startup->settings()->setLanguage("ar");
        QCOMPARE(controller.copyNote(), QString("آخر تحديث قبل لحظات"));

        h.server.releaseAnswers(0);
        // One replacement is expected for the whole answer; its first argument is the row to
        // focus.
        QTRY_COMPARE(replaced.size(), 1);
        QCOMPARE(controller.selectedId(), selected);
        QCOMPARE(controller.items()->count(), count);
        const int row = replaced.at(0).at(0).toInt();
        QCOMPARE(controller.entryAt(row).value<VodStream>().id, focused);
        QVERIFY(controller.copyNote().isEmpty());
        // The saved section covers the films of every category, so its size is compared with the
        // whole new catalogue and not with the rows on screen.
        QTRY_COMPARE(copies.read("a1", CatalogueSection::Movies)->movies.items.size(),
                     next.vodStreams.size());
    }

    // A playlist that can no longer be read: its channels still come from the copy, each with
    // the address it plays, and the copy stays.
    void aPlaylistStartsFromItsCopyEvenUnreadable() {
        ScreenHarness h;
        const QString path = h.dir.filePath("list.m3u");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#EXTM3U\n#EXTINF:-1 group-title=\"News\",News One\nhttp://s.example/n1.ts\n");
        file.close();
        h.seed({Account({.id = "m",
                         .name = "M",
                         .kind = Account::kM3u,
                         .playlist = QUrl::fromLocalFile(path).toString()})},
               "m");
        h.start(false);
        AccountSession* session = h.state()->session();
        const CatalogueCopies copies(h.dir.filePath("data/catalogues"));
        QVERIFY(ScreenHarness::wait(session->catalogues()->liveCategories()));
        QVERIFY(ScreenHarness::wait(session->catalogues()->liveCatalogue()));
        QTRY_VERIFY(copies.read("m", CatalogueSection::Live));

        // The file goes before the reload, so the channels asked for next can no longer be read
        // from it.
        QVERIFY(QFile::remove(path));
        session->reload();
        auto channels = session->catalogues()->liveCatalogue();
        QVERIFY(ScreenHarness::wait(channels));
        QCOMPARE(channels.result().items.size(), 1);
        const QString id = channels.result().items.at(0).id;
        QCOMPARE(session->catalogues()->liveUrl(id, "ts"), QString("http://s.example/n1.ts"));
        // The failed reading may be noticed after the copy has answered, so it is waited for. Only
        // then does finding the copy still on disk show that a failure does not delete it.
        QTRY_VERIFY(session->snapshots()->copyState(CatalogueSection::Live)->failed);
        QVERIFY(copies.read("m", CatalogueSection::Live));
    }

    // Each account starts from its own copy; a removed account's copies go with it.
    void eachAccountReadsItsOwnCopy() {
        ScreenHarness h;
        const CatalogueCopies copies(h.dir.filePath("data/catalogues"));
        for (const QString& id : {QString("a1"), QString("b1")}) {
            CatalogueSnapshot kept;
            kept.section = CatalogueSection::Movies;
            // 3 * 60 is 180 seconds back, which the note below must give as 3 min.
            kept.savedAt = QDateTime::currentDateTimeUtc().addSecs(-3 * 60);
            kept.categories = {{"10", "Kept for " + id, false}};
            QVERIFY(copies.write(id, kept.section, CatalogueSnapshotFile::encode(kept)));
        }
        h.seed({h.account("a1"), h.account("b1", "bob", "hunter2")}, "a1");
        h.start(false);
        h.server.holdAnswers(0);
        AccountSession* session = h.state()->session();
        // An unfinished request gives an empty name, and value(0) copes with an empty list, so
        // either case ends as a failed comparison.
        auto firstCategory = [&] {
            auto asked = session->catalogues()->vodCategories();
            return ScreenHarness::wait(asked) ? asked.result().value(0).name : QString();
        };
        QCOMPARE(firstCategory(), QString("Kept for a1"));
        BrowseController controller;
        setUp(controller, h);
        controller.start();
        QTRY_COMPARE(controller.copyNote(), QString("Updated 3 min ago"));

        QVERIFY(ScreenHarness::wait(session->switchTo(session->accounts().at(1)).future()));
        QCOMPARE(session->snapshots()->accountId(), QString("b1"));
        QCOMPARE(firstCategory(), QString("Kept for b1"));

        // b1 is the current account at this moment, so this also covers removing the account in
        // use.
        QVERIFY(ScreenHarness::wait(session->remove(session->accounts().at(1)).future()));
        QVERIFY(!QFile::exists(copies.pathOf("b1", CatalogueSection::Movies)));
        QVERIFY(QFile::exists(copies.pathOf("a1", CatalogueSection::Movies)));
        h.server.releaseAnswers(0);
    }
};

// The class is defined in a .cpp file, so the .moc include after this line must stay: it supplies
// the meta-object code that Q_OBJECT declares.
QTEST_MAIN(TestCatalogueCopies)
#include "tst_catalogue_copies.moc"
