#include "../accounts/app_state_fixture.h"
#include "controllers/browse/browse_controller.h"
#include "controllers/guide/guide_controller.h"
#include "controllers/home/home_tab_controller.h"
#include "controllers/search/search_controller.h"
#include "controllers/settings/hidden_categories_controller.h"
#include "models/play_item.h"
#include "services/accounts/personal_library.h"
#include "services/catalogue/snapshot_catalogues.h"
#include "services/parental/locked_categories.h"
#include "services/parental/parental_lock.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString kPin = QStringLiteral("2580");

QJsonObject category(const QString& id, const QString& name, bool adult = false) {
    return {{"category_id", id}, {"category_name", name}, {"is_adult", adult ? 1 : 0}};
}

QJsonObject channel(int id, const QString& name, const QString& categoryId) {
    return {{"num", id}, {"name", name}, {"stream_id", id}, {"category_id", categoryId}};
}

QJsonObject movie(int id, const QString& name, const QString& categoryId, qint64 added) {
    return {{"name", name},
            {"stream_id", id},
            {"category_id", categoryId},
            {"added", QString::number(added)},
            {"container_extension", "mp4"}};
}

// Locked: live "2" and movie "11" by the server's mark, movie "13" by its name (so it is hidden
// too, by default); live "3" is the one the tests lock by hand. Every title holds "ocean" for
// the search.
FakeXtreamCatalogue catalogue() {
    FakeXtreamCatalogue c;
    c.liveCategories = {category("1", "News"), category("2", "Late", true),
                        category("3", "Sports")};
    c.vodCategories = {category("10", "Action"), category("11", "Late Films", true),
                       category("12", "Drama"), category("13", "XXX Movies")};
    c.seriesCategories = {category("20", "Drama")};
    c.liveStreams = {channel(101, "Ocean News", "1"), channel(102, "Ocean Late", "2"),
                     channel(103, "Ocean Sports", "3"), channel(104, "Ocean News 2", "1")};
    c.vodStreams = {movie(201, "Ocean Heat", "10", 3000), movie(202, "Ocean Night", "11", 5000),
                    movie(203, "Ocean Dust", "12", 1000)};
    return c;
}

SavedItem savedLive(const QString& id, const QString& categoryId) {
    LiveStream c;
    c.id = id;
    c.categoryId = categoryId;
    return SavedItem::live(c);
}

SavedItem savedMovie(const QString& id, const QString& categoryId) {
    VodStream m;
    m.id = id;
    m.categoryId = categoryId;
    return SavedItem::movie(m);
}

int categoryRequests(const FakeXtreamServer& server) {
    return int(std::count_if(
        server.requests().cbegin(), server.requests().cend(),
        [](const FakeXtreamServer::Request& r) { return r.action().endsWith("_categories"); }));
}

QStringList ids(const QAbstractItemModel& model, int role) {
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.index(r, 0).data(role).toString();
    return out;
}

} // namespace

// The lock's sets on a real session against a fake server, and what every list leaves out
// while the lock is closed.
class TestParentalLeaveOuts : public QObject {
    Q_OBJECT
    std::unique_ptr<AppStateFixture> _f;
    std::unique_ptr<ParentalLock> _lock;
    std::unique_ptr<LockedCategories> _locked;

    AccountSession* _session() const { return _f->state->session(); }
    // A PIN set and the lock closed again, as after a restart.
    void _close() {
        if (!_lock->pinSet())
            QVERIFY(_lock->set(kPin));
        _lock->relock();
        QTRY_VERIFY(!_locked->leftOut("movie").isEmpty());
    }
    void _open() { QVERIFY(_lock->verify(kPin).accepted()); }
    // The titles' lists in the client's cache, so only the categories are left to arrive.
    void _primeLists() {
        const auto api = _session()->catalogues();
        AppStateFixture::wait(api->liveCatalogue());
        AppStateFixture::wait(api->vodCatalogue());
        AppStateFixture::wait(api->seriesCatalogue());
    }

private slots:
    void init() {
        _f = std::make_unique<AppStateFixture>();
        _f->server.setCatalogue(catalogue());
        AppStateFixture::wait(_session()->login(_f->account("a1")).future());
        _lock = std::make_unique<ParentalLock>(_f->prefs.get());
        _lock->setIterations(8);
        _locked = std::make_unique<LockedCategories>(_lock.get(), _session());
        _locked->reload();
    }
    void cleanup() {
        _locked.reset();
        _lock.reset();
        _f.reset();
    }

    void theSetsFollowThePinTheHandAndTheUnlock() {
        QSignalSpy changed(_locked.get(), &LockedCategories::changed);
        QVERIFY(!_locked->inForce());
        QVERIFY(_locked->leftOut("live").isEmpty());
        // Nothing is asked of the server without a PIN.
        QCOMPARE(categoryRequests(_f->server), 0);

        _close();
        QCOMPARE(_locked->leftOut("live"), QSet<QString>{"2"});
        QCOMPARE(_locked->leftOut("movie"), (QSet<QString>{"11", "13"}));
        QVERIFY(_locked->leftOut("series").isEmpty());
        _lock->lockByHand("a1", "live", "3");
        QCOMPARE(_locked->leftOut("live"), (QSet<QString>{"2", "3"}));
        // Another account's hand locks are its own.
        _lock->lockByHand("other", "live", "1");
        QCOMPARE(_locked->leftOut("live"), (QSet<QString>{"2", "3"}));

        changed.clear();
        _open();
        QVERIFY(changed.count() > 0);
        QVERIFY(_locked->leftOut("live").isEmpty());
        QVERIFY(!_locked->leavesOut("movie", "11"));
        _lock->relock();
        QVERIFY(_locked->leavesOut("movie", "11"));
        QVERIFY(_lock->clear(kPin));
        QVERIFY(!_locked->inForce());
        QVERIFY(_locked->leftOut("live").isEmpty());
    }

    // With a PIN set and the categories not yet in, no title of any category shows anywhere,
    // though the titles themselves are at hand; once they arrive only the locked ones stay out.
    void nothingShowsBeforeTheCategoriesArrive() {
        PersonalLibrary* library = _session()->library();
        library->addRecent(savedLive("102", "2"));
        library->addRecent(savedLive("101", "1"));
        library->addRecent(savedMovie("201", "10"));
        library->toggleFavorite(savedMovie("201", "10"));
        library->toggleFavorite(savedMovie("202", "11"));
        _primeLists();
        _f->server.holdAnswers(0);
        QVERIFY(_lock->set(kPin));
        _lock->relock();
        QVERIFY(!_locked->ready());

        HomeTabController home;
        QAbstractItemModelTester arrivalsTester(home.recentlyAdded());
        home.setArrivalsDelay(std::chrono::milliseconds(0));
        home.setSession(_session());
        home.setLocked(_locked.get());
        home.start();
        SearchController search;
        search.setRunner(
            [](SearchJob job) { return QtFuture::makeReadyFuture(runSearchJob(job)); });
        search.setDebounceInterval(0);
        search.setSession(_session());
        search.setLocked(_locked.get());
        search.start();
        search.setText("ocean");
        BrowseController browse;
        QAbstractItemModelTester itemsTester(browse.items());
        browse.setSection("movie");
        browse.setSession(_session());
        browse.setLocked(_locked.get());
        browse.start();
        browse.selectCategory("fav");

        // The search ran over the cached lists: it found nothing, as nothing is known open.
        QTRY_COMPARE(search.phase(), SearchController::Empty);
        QCOMPARE(search.channels()->count() + search.movies()->count(), 0);
        QTRY_VERIFY(home.recentlyAdded()->count() == 0 && home.lastChannels()->count() == 0);
        QCOMPARE(home.lastWatched()->count(), 0);
        QCOMPARE(home.favoriteCount(), 0);
        QCOMPARE(browse.items()->count(), 0);
        QCOMPARE(_locked->leftOutAmong("movie", {"10", "11"}), (QSet<QString>{"10", "11"}));

        _f->server.releaseAnswers(0);
        QTRY_VERIFY(_locked->ready());
        QTRY_COMPARE(search.movies()->count(), 2);
        QCOMPARE(search.channels()->count(), 3);
        QTRY_COMPARE(ids(*home.recentlyAdded(), PosterStripModel::ItemId),
                     (QStringList{"201", "203"}));
        QCOMPARE(ids(*home.lastChannels(), PosterStripModel::ItemId), QStringList{"101"});
        QCOMPARE(ids(*home.lastWatched(), PosterStripModel::ItemId), QStringList{"201"});
        QCOMPARE(home.favoriteCount(), 1);
        QCOMPARE(ids(*browse.items(), CatalogueRowsModel::ItemIdRole), QStringList{"201"});
        browse.selectCategory(BrowseController::kAll);
        QTRY_COMPARE(ids(*browse.items(), CatalogueRowsModel::ItemIdRole).size(), 2);
        QVERIFY(!ids(*browse.items(), CatalogueRowsModel::ItemIdRole).contains("202"));
    }

    // Without a PIN nothing waits for the categories and nothing asks for them.
    void withoutAPinNothingWaits() {
        _session()->library()->addRecent(savedLive("102", "2"));
        _f->server.holdAnswers(0);
        QVERIFY(_locked->ready());
        QVERIFY(!_locked->leavesOut("live", "2") && !_locked->leavesOut("live", "unknown"));
        HomeTabController home;
        home.setSession(_session());
        home.setLocked(_locked.get());
        home.start();
        QCOMPARE(ids(*home.lastChannels(), PosterStripModel::ItemId), QStringList{"102"});
        QCOMPARE(categoryRequests(_f->server), 0);
        _f->server.releaseAnswers(0);
    }

    // A device with a PIN asks for the categories as soon as the account is there, without
    // waiting for anyone to ask it to.
    void aPinSetDeviceAsksAtOnce() {
        QVERIFY(_lock->set(kPin));
        _lock->relock();
        LockedCategories early(_lock.get(), _session());
        QVERIFY(!early.ready());
        QTRY_VERIFY(early.ready());
        QCOMPARE(early.leftOut("movie"), (QSet<QString>{"11", "13"}));
        QVERIFY(!early.leavesOut("movie", "10"));
    }

    // A title whose category the lock has not seen stays out while the lock is closed: one
    // kept from a category the server no longer has, and one of a category new since the
    // lists were read, which is locked from its first appearance when the catalogue is
    // refreshed and its mark says adult.
    void unknownCategoriesStayOut() {
        _session()->library()->addRecent(savedMovie("209", "99"));
        _session()->library()->addRecent(savedMovie("201", "10"));
        _close();
        HomeTabController home;
        home.setSession(_session());
        home.setLocked(_locked.get());
        home.start();
        QCOMPARE(ids(*home.lastWatched(), PosterStripModel::ItemId), QStringList{"201"});

        FakeXtreamCatalogue more = catalogue();
        more.vodCategories << category("14", "Late Show", true) << category("15", "Comedy");
        more.vodStreams << movie(204, "Ocean Late Show", "14", 6000)
                        << movie(205, "Ocean Laughs", "15", 7000);
        _f->server.setCatalogue(more);
        auto reloaded = _session()->reload();
        // Asked again: until the new lists are in, nothing of the section is known open.
        QVERIFY(!_locked->knows("movie") && _locked->leavesOut("movie", "10"));
        AppStateFixture::wait(reloaded.future());
        QTRY_VERIFY(_locked->ready());
        QVERIFY(_locked->leavesOut("movie", "14") && !_locked->leavesOut("movie", "15"));
        QVERIFY(_locked->leavesOut("movie", "99"));

        BrowseController browse;
        browse.setSection("movie");
        browse.setSession(_session());
        browse.setLocked(_locked.get());
        browse.start();
        browse.selectCategory(BrowseController::kAll);
        QTRY_COMPARE(ids(*browse.items(), CatalogueRowsModel::ItemIdRole).size(), 3);
        QVERIFY(!ids(*browse.items(), CatalogueRowsModel::ItemIdRole).contains("204"));
        _open();
        QCOMPARE(ids(*home.lastWatched(), PosterStripModel::ItemId), (QStringList{"201", "209"}));
    }

    // Lists first answered from the copy kept on disk: when the server's differ, the lock
    // reads the section again, so a new category opens (or locks) without a restart.
    void theServersNewListsReplaceTheCopys() {
        QTemporaryDir copies;
        _session()->setCatalogueCopies(copies.path());
        _close();
        QSignalSpy written(_session()->snapshots().get(), &SnapshotCatalogues::copyWritten);
        AppStateFixture::wait(_session()->catalogues()->vodCatalogue());
        QTRY_VERIFY(!written.isEmpty());

        FakeXtreamCatalogue more = catalogue();
        more.vodCategories << category("14", "Late Show", true) << category("15", "Comedy");
        _f->server.setCatalogue(more);
        _session()->api()->clearCache();
        _session()->setCatalogueCopies(QString());
        _session()->setCatalogueCopies(copies.path());
        _locked->reload();
        QTRY_VERIFY(_locked->knows("movie"));
        QTRY_VERIFY(!_locked->leavesOut("movie", "15"));
        QCOMPARE(_locked->leftOut("movie"), (QSet<QString>{"11", "13", "14"}));
    }

    // Another account's lists are its own: from the switch until they arrive nothing of its
    // library shows, whatever the lists of the account before left open.
    void anAccountSwitchWaitsForTheNewLists() {
        const Account first = _session()->current().value();
        AppStateFixture::wait(_session()->login(_f->account("a2", 1)).future());
        const Account second = _session()->current().value();
        _session()->library()->addRecent(savedLive("101", "1"));
        _session()->library()->addRecent(savedLive("102", "2"));
        AppStateFixture::wait(_session()->switchTo(first).future());
        _close();
        HomeTabController home;
        home.setSession(_session());
        home.setLocked(_locked.get());
        home.start();

        _f->server.holdAnswers(1);
        AppStateFixture::wait(_session()->switchTo(second).future());
        QVERIFY(!_locked->ready());
        QTRY_COMPARE(home.lastChannels()->count(), 0);
        QVERIFY(_locked->leavesOut("live", "1"));
        _f->server.releaseAnswers(1);
        QTRY_COMPARE(ids(*home.lastChannels(), PosterStripModel::ItemId), QStringList{"101"});
        QCOMPARE(_locked->leftOut("live"), QSet<QString>{"2"});
    }

    // Zapping skips the channels of locked categories, but never the one the viewer chose.
    void zappingSkipsLockedChannels_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<int>("index");
        QTest::newRow("from the first") << 0 << QStringList{"101", "103", "104"} << 0;
        QTest::newRow("from after the locked one") << 3 << QStringList{"101", "103", "104"} << 2;
        QTest::newRow("the locked one chosen") << 1 << QStringList{"101", "102", "103", "104"} << 1;
    }
    void zappingSkipsLockedChannels() {
        QFETCH(int, start);
        QFETCH(QStringList, kept);
        QFETCH(int, index);
        _close();
        QList<PlayItem> items;
        const QStringList categories{"1", "2", "3", "1"};
        for (int i = 0; i < 4; ++i) {
            LiveStream c;
            c.id = QString::number(101 + i);
            c.categoryId = categories.at(i);
            items << PlayItem::channel(c, "http://s.example/" + c.id, i + 1);
        }
        int at = start;
        const QList<PlayItem> zappable = _locked->zappable(items, &at);
        QStringList shown;
        for (const PlayItem& item : zappable)
            shown << item.saved->id;
        QCOMPARE(shown, kept);
        QCOMPARE(at, index);
        _open();
        at = start;
        QCOMPARE(_locked->zappable(items, &at).size(), 4);
    }

    // The locked category shows locked and opens only after the PIN; "all" and the favourites
    // leave its titles out; a lock that closes again moves the selection off it.
    void browseShowsItLockedAndLeavesItOut() {
        _close();
        _session()->library()->toggleFavorite(savedMovie("202", "11"));
        BrowseController browse;
        QAbstractItemModelTester categoriesTester(browse.categories());
        QAbstractItemModelTester itemsTester(browse.items());
        browse.setSection("movie");
        browse.setSession(_session());
        browse.setLocked(_locked.get());
        QSignalSpy pinNeeded(&browse, &BrowseController::pinNeeded);
        browse.start();
        QTRY_VERIFY(browse.categories()->indexOf("11") >= 0);
        auto lockedRow = [&](const QString& id) {
            return browse.categories()
                ->index(browse.categories()->indexOf(id))
                .data(CategoryListModel::LockedRole)
                .toBool();
        };
        QVERIFY(lockedRow("11"));
        QVERIFY(!lockedRow("10") && !lockedRow(BrowseController::kAll));

        browse.selectCategory(BrowseController::kAll);
        QTRY_COMPARE(browse.items()->count(), 2);
        QTRY_COMPARE(browse.categories()
                         ->index(browse.categories()->indexOf(BrowseController::kAll))
                         .data(CategoryListModel::CountRole)
                         .toInt(),
                     2);
        QCOMPARE(ids(*browse.items(), CatalogueRowsModel::ItemIdRole).size(), 2);
        QVERIFY(!ids(*browse.items(), CatalogueRowsModel::ItemIdRole).contains("202"));
        browse.selectCategory("fav");
        QCOMPARE(browse.items()->count(), 0);

        browse.selectCategory("11");
        QCOMPARE(pinNeeded.count(), 1);
        QCOMPARE(browse.selectedId(), QString("fav"));
        _open();
        QVERIFY(!lockedRow("11"));
        browse.selectCategory("11");
        QCOMPARE(browse.selectedId(), QString("11"));
        QTRY_COMPARE(ids(*browse.items(), CatalogueRowsModel::ItemIdRole), QStringList{"202"});

        _lock->relock();
        QCOMPARE(browse.selectedId(), QString("10"));
        QVERIFY(lockedRow("11"));
    }

    // The global search finds nothing of a locked category, and finds it once unlocked.
    void searchLeavesItOut() {
        _close();
        SearchController search;
        search.setRunner(
            [](SearchJob job) { return QtFuture::makeReadyFuture(runSearchJob(job)); });
        search.setDebounceInterval(0);
        search.setSession(_session());
        search.setLocked(_locked.get());
        search.start();
        search.setText("ocean");
        QTRY_COMPARE(search.phase(), SearchController::Results);
        QTRY_COMPARE(search.movies()->count(), 2);
        QTRY_COMPARE(search.channels()->count(), 3);
        _open();
        QTRY_COMPARE(search.movies()->count(), 3);
        QCOMPARE(search.channels()->count(), 4);
    }

    // Home's strips and the favourites count leave out what is locked, and show it again when
    // the lock opens.
    void homeLeavesItOut() {
        PersonalLibrary* library = _session()->library();
        library->addRecent(savedLive("102", "2"));
        library->addRecent(savedLive("101", "1"));
        library->addRecent(savedMovie("202", "11"));
        library->toggleFavorite(savedLive("102", "2"));
        _close();
        HomeTabController home;
        QAbstractItemModelTester arrivalsTester(home.recentlyAdded());
        QAbstractItemModelTester watchedTester(home.lastWatched());
        home.setArrivalsDelay(std::chrono::milliseconds(0));
        home.setSession(_session());
        home.setLocked(_locked.get());
        home.start();
        QTRY_COMPARE(home.recentlyAdded()->count(), 2);
        QCOMPARE(ids(*home.recentlyAdded(), PosterStripModel::ItemId), (QStringList{"201", "203"}));
        QCOMPARE(ids(*home.lastChannels(), PosterStripModel::ItemId), QStringList{"101"});
        QCOMPARE(home.lastWatched()->count(), 0);
        QCOMPARE(home.favoriteCount(), 0);
        _open();
        QCOMPARE(ids(*home.recentlyAdded(), PosterStripModel::ItemId),
                 (QStringList{"202", "201", "203"}));
        QCOMPARE(ids(*home.lastChannels(), PosterStripModel::ItemId), (QStringList{"101", "102"}));
        QCOMPARE(home.lastWatched()->count(), 1);
        QCOMPARE(home.favoriteCount(), 1);
    }

    // The hidden-categories screen's lock marks: adult ones fixed, others by the hand, which
    // the lock then counts.
    void hiddenCategoriesLockByHand() {
        _close();
        HiddenCategoriesController screen;
        QAbstractItemModelTester tester(screen.rows());
        screen.setSession(_session());
        screen.setParental(_lock.get());
        screen.componentComplete();
        QTRY_COMPARE(screen.rows()->rowCount(), 3);
        auto marks = [&] {
            QStringList out;
            for (int r = 0; r < screen.rows()->rowCount(); ++r) {
                const QModelIndex i = screen.rows()->index(r);
                out << i.data(HiddenCategoryModel::IdRole).toString() +
                           (i.data(HiddenCategoryModel::LockFixedRole).toBool() ? ":fixed"
                            : i.data(HiddenCategoryModel::LockedRole).toBool()  ? ":locked"
                                                                                : ":open");
            }
            return out;
        };
        QCOMPARE(marks(), (QStringList{"1:open", "2:fixed", "3:open"}));
        screen.toggleLock("3");
        screen.toggleLock("2"); // the server's mark stays
        QCOMPARE(marks(), (QStringList{"1:open", "2:fixed", "3:locked"}));
        QCOMPARE(_locked->leftOut("live"), (QSet<QString>{"2", "3"}));
        screen.toggleLock("3");
        QCOMPARE(marks(), (QStringList{"1:open", "2:fixed", "3:open"}));
        QCOMPARE(_locked->leftOut("live"), QSet<QString>{"2"});
    }

    void theGuideLeavesItOut() {
        _close();
        GuideController guide;
        guide.setSession(_session());
        guide.setLocked(_locked.get());
        auto shown = [&] {
            QStringList out;
            for (const QVariant& c : guide.categories())
                out << c.toMap().value("id").toString();
            return out;
        };
        QTRY_COMPARE(shown(), (QStringList{"1", "3"}));
        _open();
        QTRY_COMPARE(shown(), (QStringList{"1", "2", "3"}));
    }
};

QTEST_GUILESS_MAIN(TestParentalLeaveOuts)
#include "tst_parental_leave_outs.moc"
