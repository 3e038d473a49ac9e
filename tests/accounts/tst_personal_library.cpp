/*
 * Tests what PersonalLibrary keeps for one account: favourites, recents, playback positions, and
 * which categories are hidden and in what order. The library works on a Preferences object, and
 * load() picks the account whose values it holds. Each test starts with an empty settings file.
 * Persistence is checked by loading a second library over the same Preferences, which shows that a
 * value was written and not just held in memory, and a spy on the changed signal counts what the
 * screens would be told.
 */
#include "services/accounts/personal_library.h"
#include "services/settings/preferences.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The key joins kind and number, as in "movie:1", so the same number under two kinds makes two
// different items.
SavedItem item(const QString& kind, int id) {
    return SavedItem{kind, QString::number(id), kind + QString::number(id), {}, {}};
}

QStringList ids(const QList<Category>& categories) {
    QStringList out;
    for (const auto& c : categories)
        out << c.id;
    return out;
}

} // namespace

class TestPersonalLibrary : public QObject {
    Q_OBJECT
    QTemporaryDir _dir;
    // Declared before the library, which is given a bare pointer to it, so that it is destroyed
    // after the library.
    std::unique_ptr<Preferences> _prefs;
    std::unique_ptr<PersonalLibrary> _lib;

private slots:
    void init() {
        // The library goes before the preferences it points to, and both go before the file is
        // removed, so nothing from the previous test can be written into the new one.
        _lib.reset();
        _prefs.reset();
        QFile::remove(_dir.filePath("p.ini"));
        _prefs = std::make_unique<Preferences>(_dir.filePath("p.ini"));
        _lib = std::make_unique<PersonalLibrary>(_prefs.get());
        _lib->load("acc");
    }

    void favouritesToggleAndPersist() {
        QSignalSpy spy(_lib.get(), &PersonalLibrary::changed);
        _lib->toggleFavorite(item("movie", 1));
        _lib->toggleFavorite(item("live", 2));
        // The newest favourite stands first, although the movie was added before it.
        QCOMPARE(_lib->favorites().first().key(), QString("live:2"));
        QVERIFY(_lib->isFavorite("movie", "1"));
        QCOMPARE(_lib->favoritesOf("movie").size(), 1);
        _lib->toggleFavorite(item("movie", 1));
        QVERIFY(!_lib->isFavorite("movie", "1"));
        // Taking a favourite off notifies just as adding one does: three toggles, three signals.
        QCOMPARE(spy.count(), 3);

        PersonalLibrary again(_prefs.get());
        again.load("acc");
        QCOMPARE(again.favorites(), _lib->favorites());
        // Loading another account must replace what the library holds, not add to it.
        again.load("other-account");
        QVERIFY(again.favorites().isEmpty());
    }

    // The limit of 40 holds for each kind, not for the whole list. Series 900 and channel 901 are
    // older than all the movies, yet movie 1 is the one that goes, leaving 41 down to 2.
    void the41stMovieDropsOnlyTheOldestMovie() {
        _lib->addRecent(item("series", 900));
        _lib->addRecent(item("live", 901));
        for (int i = 1; i <= 41; ++i)
            _lib->addRecent(item("movie", i));
        const auto movies = _lib->recentOf("movie");
        QCOMPARE(movies.size(), 40);
        QCOMPARE(movies.first().id, QString("41"));
        QCOMPARE(movies.last().id, QString("2"));
        QCOMPARE(_lib->recentOf("series").size(), 1);
        QCOMPARE(_lib->recentOf("live").size(), 1);

        _lib->addRecent(item("movie", 20)); // again: moves to the front, no duplicate
        QCOMPARE(_lib->recents().first().key(), QString("movie:20"));
        QCOMPARE(_lib->recentOf("movie").size(), 40);
        // 42 recents are stored at this point, 40 movies and two others, but this list stops at 8.
        QCOMPARE(_lib->recentLibrary().size(), 8);
        QVERIFY(_lib->continueWatching("live").isEmpty());
    }

    // One item taken off the recents, written at once; a film's position goes with it, an
    // episode's stays; the same kind's other items and other kinds stay.
    void removingARecent() {
        _lib->addRecent(item("movie", 1));
        _lib->addRecent(item("movie", 2));
        _lib->addRecent(item("live", 1));
        _lib->addRecent(item("series", 3));
        _lib->saveProgress("movie:1", 600'000, 6'000'000);
        _lib->saveProgress("episode:30", 600'000, 6'000'000);
        QSignalSpy spy(_lib.get(), &PersonalLibrary::changed);
        _lib->removeRecent("movie", "1");
        _lib->removeRecent("series", "3");
        _lib->removeRecent("movie", "404"); // not there: nothing told
        QCOMPARE(spy.count(), 2);
        QVERIFY(_lib->continueWatching("movie").isEmpty());
        QVERIFY(!_lib->progressOf("movie:1"));
        QVERIFY(_lib->progressOf("episode:30"));
        PersonalLibrary again(_prefs.get());
        again.load("acc");
        QStringList keys;
        for (const SavedItem& i : again.recents())
            keys << i.key();
        // The channel live:1 shares its number with the removed movie, so a match on the number
        // alone would have dropped it as well.
        QCOMPARE(keys, (QStringList{"live:1", "movie:2"}));
        QVERIFY(!again.progressOf("movie:1"));
    }

    // A position is kept from 15 s on, until too little is left to watch: 97 of 100 minutes leaves
    // 180 s and is kept, 98.5 leaves 90 s and is not. The rows do not fix the exact upper limit
    // between those two.
    void progressThresholds_data() {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<bool>("stored");
        const qint64 min = 60'000;
        QTest::newRow("3 min left of 100") << 97 * min << 100 * min << true;
        QTest::newRow("90 s left of 100") << 98 * min + 30'000 << 100 * min << false;
        QTest::newRow("14 s") << qint64(14'000) << 100 * min << false;
        QTest::newRow("15 s") << qint64(15'000) << 100 * min << true;
        QTest::newRow("55 of 60 s") << qint64(55'000) << qint64(60'000) << false;
        QTest::newRow("no duration") << 50 * min << qint64(0) << false;
    }

    void progressThresholds() {
        QFETCH(qint64, position);
        QFETCH(qint64, duration);
        QFETCH(bool, stored);
        // Without this, the rows that expect nothing stored would pass even if the call did
        // nothing. With it, they show that a position outside the range also deletes the earlier
        // one.
        _lib->saveProgress("movie:7", 30 * 60'000, 100 * 60'000); // an earlier position
        _lib->saveProgress("movie:7", position, duration);
        const auto p = _lib->progressOf("movie:7");
        // This row says "not stored", yet a position remains, so it has to leave before the
        // general check.
        if (duration <= 0) {
            QCOMPARE(p->p, 30 * 60'000); // ignored, the earlier one stays
            return;
        }
        QCOMPARE(p.has_value(), stored);
        if (stored)
            QCOMPARE(*p, (Progress{position, duration}));
    }

    void forgettingNothingTellsNobody() {
        QSignalSpy spy(_lib.get(), &PersonalLibrary::changed);
        // 5 s is below the minimum and there is no earlier position to delete. The empty key is
        // ignored although 60 s of 600 s would otherwise be kept.
        _lib->saveProgress("movie:8", 5'000, 600'000);
        _lib->saveProgress("", 60'000, 600'000);
        QCOMPARE(spy.count(), 0);
    }

    void continueWatchingNeedsAMoviePosition() {
        _lib->addRecent(item("movie", 1));
        _lib->addRecent(item("movie", 2));
        // Both movies are recents, but only the one with a position can be continued.
        _lib->saveProgress("movie:2", 60'000, 600'000);
        QCOMPARE(_lib->continueWatching("movie").size(), 1);
        QCOMPARE(_lib->continueWatching("movie").first().id, QString("2"));
    }

    void adultDefaultAndTheViewersChoice() {
        const QList<Category> live{
            {"1", "News"}, {"2", "XXX Night"}, {"3", "أفلام للكبار"}, {"4", "Kids +18"}};
        QCOMPARE(ids(_lib->visibleCategories("live", live)), QStringList{"1"});
        // The viewer's choice replaces the rule based on names for this section altogether: News
        // is now hidden and the three adult names are shown. The id "gone" is not in the given
        // list, so it is not remembered.
        _lib->setHidden("live", live, {"1", "gone"});
        QCOMPARE(ids(_lib->visibleCategories("live", live)), (QStringList{"2", "3", "4"}));
        QVERIFY(_lib->isHidden("movie", {"9", "adult"})); // other sections keep the default
        PersonalLibrary again(_prefs.get());
        again.load("acc");
        QVERIFY(again.isHidden("live", {"1", "News"}));
        QVERIFY(!again.isHidden("live", {"gone", "x"}));
    }

    void viewersOrder() {
        const QList<Category> shown{{"a", "A"}, {"b", "B"}, {"c", "C"}};
        QVERIFY(!_lib->hasCustomOrder("movie"));
        _lib->moveCategory("movie", shown, "a", 99); // beyond the end: last
        QCOMPARE(ids(_lib->filterCategories("movie", shown)), (QStringList{"b", "c", "a"}));
        _lib->moveCategory("movie", shown, "zz", 0); // unknown: nothing
        // The server added "n" later: it follows every ordered category.
        const QList<Category> server{{"n", "N"}, {"a", "A"}, {"b", "B"}, {"c", "C"}};
        QCOMPARE(ids(_lib->filterCategories("movie", server)), (QStringList{"b", "c", "a", "n"}));
        _lib->resetOrder("movie");
        QCOMPARE(ids(_lib->filterCategories("movie", server)), (QStringList{"n", "a", "b", "c"}));
    }

    void undecodableValueIsSkippedNotFatal() {
        _lib->toggleFavorite(item("movie", 1));
        // Each kind of data has its own value per account, so a broken list of recents must not
        // take the favourites with it.
        _prefs->setValue("recent_acc", "{not json");
        PersonalLibrary again(_prefs.get());
        again.load("acc");
        QCOMPARE(again.favorites().size(), 1);
        QVERIFY(again.recents().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPersonalLibrary)
#include "tst_personal_library.moc"
