/*
 * Tests the guide screen layer by layer: the grid model loads rows on demand from a source
 * function, the navigator holds a focused row and time and moves the model's window along, and the
 * controller joins both to a guide source and says what activating a cell plays. Grid feeds the
 * first two with generated programmes and a fixed present, while the controller tests read guides
 * written to temporary folders. Changing the window drops loaded rows, so a row must be loaded
 * again before its cells are read. Where answers arrive through the event loop, the QTRY macros
 * keep polling for them.
 */
#include "controllers/guide/guide_controller.h"
#include "controllers/guide/guide_grid_model.h"
#include "controllers/guide/guide_navigator.h"
#include "models/play_item.h"
#include "services/guide/guide_store.h"
#include "services/guide/guide_writer.h"
#include "services/guide/playlist_guide_source.h"
#include "services/playlist/playlist_client.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr qint64 kNow = 1'779'987'000; // 16:50 UTC, not on a half hour
// Times are seconds since the epoch, so 30 * kMin is half an hour; window lengths and cell
// positions are in minutes instead.
constexpr qint64 kMin = 60;
constexpr int kChannels = 2000;

// Channel i runs programmes of (1 + i % 3) half hours back to back from midnight before kNow;
// every third channel keeps a three-day archive.
QList<GuideProgramme> generated(int channel, qint64 from, qint64 to) {
    // Channel 0 gets 30 minutes, channel 1 gets 60 and channel 2 gets 90, then the pattern
    // repeats.
    const qint64 length = (1 + channel % 3) * 30 * kMin;
    // Midnight UTC eight days before kNow's day. All three lengths divide 24 hours evenly, so a
    // programme starts at every midnight and the same hours recur each day.
    const qint64 origin = kNow - kNow % (24 * 3600) - 8 * 24 * 3600;
    QList<GuideProgramme> out;
    // The integer division steps back to the programme already running at `from`. For channel 2
    // and 16:00, 57600 / 5400 gives 10, so the first start is 15:00 and that programme runs until
    // 16:30.
    for (qint64 start = origin + (qMax(from, origin) - origin) / length * length; start < to;
         start += length)
        if (start + length > from) {
            GuideProgramme p;
            p.channelId = QString::number(channel);
            p.start = start;
            p.stop = start + length;
            p.title = QStringLiteral("P%1@%2").arg(channel).arg(start);
            out.append(p);
        }
    return out;
}

// A model with its navigator, attached to generated programmes. The source function captures this
// object's address, so a Grid has to stay where it was built.
struct Grid {
    GuideGridModel model;
    // Declared after the model because it is built on it; it checks the model's signals and
    // indexes on each change and reports a breach as a test failure.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    GuideNavigator nav;
    // Every query the model makes, in order, so a test can tell which rows were really read and
    // for which span.
    QList<std::tuple<QString, qint64, qint64>> asked;

    explicit Grid(int channels = kChannels) {
        // The future is already finished, so model.load() fills the row before it returns and the
        // tests can read the cells on the next line.
        model.setSource([this](const QString& id, qint64 from, qint64 to) {
            asked.append({id, from, to});
            return QtFuture::makeReadyFuture(generated(id.toInt(), from, to));
        });
        QList<LiveStream> streams;
        QStringList ids;
        for (int i = 0; i < channels; ++i) {
            LiveStream stream;
            stream.id = QString::number(1000 + i);
            stream.name = QStringLiteral("Channel %1").arg(i);
            stream.num = i + 1;
            // Channels 0, 3, 6 and so on have an archive; channels 1 and 2 serve as the ones
            // without.
            stream.archiveDays = i % 3 == 0 ? 3 : 0;
            streams.append(stream);
            ids.append(i % 10 == 9 ? QString() : QString::number(i)); // a few without a guide
        }
        model.setNow(kNow);
        model.setWindow(GuideNavigator::windowFor(kNow), 180);
        model.setChannels(streams, ids);
        nav.setModel(&model);
    }
    // Loads the row each time because a move may have shifted the window and dropped it. The
    // result is empty where no programme runs, as on rows 9, 19 and so on, so dereference it on
    // rows with a guide.
    std::optional<GuideCell> focused() {
        model.load(nav.row());
        return model.cellAt(nav.row(), nav.time());
    }
};

// An account of `channels` channels whose guide is `store`'s: channel n is guide channel "gn".
class StoreSource : public GuideSource {
public:
    // The store is borrowed, not owned, and must outlive this source.
    StoreSource(GuideStore* store, int channels) : _store(store) {
        for (int i = 0; i < channels; ++i) {
            LiveStream s;
            s.id = QString::number(i);
            s.name = QStringLiteral("Channel %1").arg(i);
            s.categoryId = "all";
            s.num = i + 1;
            _channels.append(s);
        }
    }
    QFuture<QList<Category>> categories() override {
        return QtFuture::makeReadyFuture(QList<Category>{Category{"all", "All", {}}});
    }
    QFuture<QList<LiveStream>> channels() override { return QtFuture::makeReadyFuture(_channels); }
    GuideStore* store() const override { return _store; }
    // Ignores the match and builds the id directly: channel 7 is linked to "g7", the same id
    // writeGuide stores.
    GuideLink link(const LiveStream& channel, const GuideChannelMatch&) const override {
        return {"g" + channel.id, 0};
    }
    // Left empty because the test using this source reads titles and never activates a cell.
    QString liveUrl(const LiveStream&, const QString&) const override { return {}; }
    QString catchupUrl(const LiveStream&, qint64, qint64, qint64) const override { return {}; }

private:
    GuideStore* _store;
    QList<LiveStream> _channels;
};

// Puts a guide in `folder`: every channel runs `title` for a day around kNow, in half hours.
bool writeGuide(const QString& folder, int channels, const QString& title) {
    // Each channel gets 48 programmes counted from kNow - 12 h, so they start at 20 and 50 minutes
    // past the hour and one starts exactly at kNow.
    GuideWriter writer(folder);
    for (int c = 0; c < channels; ++c)
        for (qint64 t = kNow - 12 * 3600; t < kNow + 12 * 3600; t += 30 * kMin) {
            GuideProgramme p;
            p.channelId = "g" + QString::number(c);
            p.start = t;
            p.stop = t + 30 * kMin;
            p.title = title;
            writer.add(p);
        }
    // Callers check this result, so a guide that could not be put in place fails the test there
    // and not later as a missing title.
    return writer.commit();
}

} // namespace

class TestGuideGrid : public QObject {
    Q_OBJECT

private slots:
    void onlyRowsAskedForAreQueriedAndOnlyForTheWindow() {
        Grid g;
        QCOMPARE(g.model.rowCount(), kChannels);
        // 16:50 lies in the half hour from 16:30, and the window opens one half hour before that.
        QCOMPARE(g.model.windowStart(), kNow - 50 * kMin); // 16:00
        // Setting the channels and the window alone must not query any of the 2000 rows.
        QVERIFY(g.asked.isEmpty());
        const QModelIndex row = g.model.index(4);
        // Reading the cells of a row not yet loaded returns an empty list at once and requests the
        // row; the query itself is made later, from the event loop.
        QVERIFY(g.model.data(row, GuideGridModel::CellsRole).toList().isEmpty());
        QVERIFY(!row.data(GuideGridModel::LoadedRole).toBool());
        QTRY_VERIFY(row.data(GuideGridModel::LoadedRole).toBool());
        QCOMPARE(g.asked.size(), 1);
        QCOMPARE(g.asked.first(),
                 std::make_tuple(QString("4"), g.model.windowStart(), g.model.windowEnd()));
        g.model.data(row, GuideGridModel::CellsRole);
        // Gives a wrongly repeated request the chance to run before the count is checked.
        QCoreApplication::processEvents();
        QCOMPARE(g.asked.size(), 1); // loaded rows are not asked again

        // A channel without a guide is loaded empty, without a query.
        g.model.load(9);
        QVERIFY(g.model.isLoaded(9));
        QVERIFY(g.model.cells(9).isEmpty());
        QCOMPARE(g.asked.size(), 1);

        // Another window drops every row.
        g.model.setWindow(g.model.windowStart() + 3600, 180);
        QVERIFY(!g.model.isLoaded(4));
    }

    void cellsArePlacedByTimeAndFlagged() {
        Grid g;
        const qint64 ws = g.model.windowStart(); // 16:00
        g.model.load(1);                         // hour-long programmes from midnight
        const QList<GuideCell> hours = g.model.cells(1);
        // Positions are minutes from the window's start: 16:00, 17:00 and 18:00 lie at 0, 60 and
        // 120 and fill the 180 minutes.
        QCOMPARE(hours.size(), 3);
        QCOMPARE(hours[0].programme.start, ws);
        QCOMPARE(hours[0].x, 0.0);
        QCOMPARE(hours[0].width, 60.0);
        QCOMPARE(hours[1].x, 60.0);
        // 16:50 falls in the first hour, so that cell is current; a cell still to come is neither
        // current nor past.
        QVERIFY(hours[0].current && !hours[0].past);
        QVERIFY(!hours[1].current && !hours[1].past);

        // A programme running over the window's edge is cut to it.
        g.model.load(2); // 90-minute programmes
        const QList<GuideCell> long_ = g.model.cells(2);
        QVERIFY(long_.first().programme.start < ws);
        QCOMPARE(long_.first().x, 0.0);
        // The first programme runs from 15:00 to 16:30, so 30 of its 90 minutes are visible.
        QCOMPARE(long_.first().width, double(long_.first().programme.stop - ws) / 60);
        // The last one runs from 18:00 to 19:30 and is cut at 19:00, which puts it at 120 with a
        // width of 60.
        QCOMPARE(long_.last().x + long_.last().width, 180.0);

        // Past programmes: catch-up only on an archived channel, only inside its archive.
        g.model.setWindow(GuideNavigator::windowFor(kNow - 2 * 3600), 180);
        g.model.load(0);
        g.model.load(1);
        QVERIFY(g.model.cells(0).first().past);
        QVERIFY(g.model.cells(0).first().catchup);
        QVERIFY(g.model.cells(1).first().past);
        QVERIFY(!g.model.cells(1).first().catchup);
        // Four days back is beyond channel 0's three-day archive, so the programme is past but can
        // no longer be played.
        g.model.setWindow(GuideNavigator::windowFor(kNow - 4 * 24 * 3600), 180);
        g.model.load(0);
        QVERIFY(g.model.cells(0).first().past);
        QVERIFY(!g.model.cells(0).first().catchup);
    }

    void leftAndRightStepProgrammeByProgramme_data() {
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void leftAndRightStepProgrammeByProgramme() {
        QFETCH(bool, mirrored);
        Grid g;
        g.nav.setMirrored(mirrored);
        // In a mirrored layout time runs to the left, so the keys swap. The rest of the test
        // speaks of later and earlier and holds for both directions.
        auto later = [&] { mirrored ? g.nav.left() : g.nav.right(); };
        auto earlier = [&] { mirrored ? g.nav.right() : g.nav.left(); };
        g.nav.focus(1, kNow);
        const qint64 on = g.focused()->programme.start; // 16:00, hour-long programmes
        later();
        // The time moves from 16:50 to the start of the next programme, 17:00, not by a fixed
        // step.
        QCOMPARE(g.nav.time(), on + 3600);
        QCOMPARE(g.focused()->programme.start, on + 3600);
        later();
        later(); // past the window's end: the window follows
        // 16:00 plus three hours is 19:00, which is the first window's end and no longer inside
        // it.
        QCOMPARE(g.focused()->programme.start, on + 3 * 3600);
        QVERIFY(g.model.windowStart() <= g.nav.time() && g.nav.time() < g.model.windowEnd());
        earlier();
        earlier();
        earlier();
        QCOMPARE(g.focused()->programme.start, on);
        earlier();
        QCOMPARE(g.focused()->programme.start, on - 3600);
        QVERIFY(g.model.windowStart() <= g.nav.time());
        // A row without programmes moves by half hours.
        g.nav.focus(9, kNow);
        later();
        // With no programme to step to, the half hour is added to 16:50 as it stands, without
        // rounding.
        QCOMPARE(g.nav.time(), kNow + GuideNavigator::kStep);
    }

    void upAndDownKeepTheTimeColumnAcrossTwoThousandChannels() {
        Grid g;
        g.nav.setRowsPerPage(10);
        g.nav.focus(1, kNow);
        g.nav.right(); // 17:00 on hour-long programmes
        // Up and down must leave this value alone. If they took over the start of the programme
        // they land on, row 2 would pull it back to 16:30 and row 3 would then show the wrong
        // programme.
        const qint64 column = g.nav.time();
        g.nav.down(); // 90-minute programmes: the one running at 17:00 started at 16:30
        QCOMPARE(g.nav.row(), 2);
        QCOMPARE(g.focused()->programme.start, column - 30 * kMin);
        g.nav.down();
        QCOMPARE(g.nav.time(), column); // the column stays where left/right put it
        QCOMPARE(g.focused()->programme.start, column);
        g.nav.up();
        g.nav.up();
        g.nav.up();
        QCOMPARE(g.nav.row(), 0); // stops at the first channel
        g.nav.pageDown();
        QCOMPARE(g.nav.row(), 10);
        // 250 pages of ten rows ask for 2500 rows, more than there are, so the focus must stop at
        // the last one, 1999.
        for (int i = 0; i < 250; ++i)
            g.nav.pageDown();
        QCOMPARE(g.nav.row(), kChannels - 1);
        g.nav.pageUp();
        QCOMPARE(g.nav.row(), kChannels - 11);
        QCOMPARE(g.nav.time(), column);

        // Far off in time, "Now" comes back to the present on the same channel.
        for (int i = 0; i < 40; ++i)
            g.nav.right();
        // Row 1989 is one of the channels without a guide, so the first half of the condition
        // holds here; the second covers a row that has programmes.
        QVERIFY(!g.focused() || !g.focused()->current);
        g.nav.goNow();
        QCOMPARE(g.nav.row(), kChannels - 11);
        // The exact present is restored, not the start of the running programme.
        QCOMPARE(g.nav.time(), kNow);
        g.nav.down(); // a channel with a guide (every tenth has none)
        QVERIFY(g.focused()->current);
        QVERIFY(g.model.windowStart() <= kNow && kNow < g.model.windowEnd());
    }

    void dayJumpsKeepTheTimeOfDayAndTellTheDay() {
        Grid g(3);
        g.nav.focus(1, kNow);
        QCOMPARE(g.nav.day(), 0);
        g.nav.nextDay();
        QCOMPARE(g.nav.time(), kNow + 24 * 3600);
        QCOMPARE(g.nav.day(), 1);
        QVERIFY(g.model.windowStart() <= g.nav.time() && g.nav.time() < g.model.windowEnd());
        // A day later at 16:50 the hour-long programme again starts at 16:00, since the pattern
        // repeats daily.
        QCOMPARE(g.focused()->programme.start, g.nav.time() - 50 * kMin); // its 16:00 hour
        g.nav.previousDay();
        g.nav.previousDay();
        QCOMPARE(g.nav.day(), -1);
        g.nav.goNow();
        QCOMPARE(g.nav.day(), 0);
        QVERIFY(g.focused()->current);
    }

    // An M3U account's rows: its playlist's channels in order, each found in its XMLTV by tvg-id
    // or by name and moved by its tvg-shift; past programmes of a channel with catchup
    // attributes are marked and play the address its catchup kind builds.
    void anM3uAccountsRowsComeFromItsPlaylistAndItsGuide() {
        QTemporaryDir dir;
        const auto write = [&](const QString& name, const QByteArray& text) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        // 2027-01-04 05:30 UTC; programmes at 04:00, 05:00 and 06:00.
        const qint64 now = 1'799'040'600;
        // 04:00 UTC, the start of the early news, which is over by 05:30.
        const qint64 four = now - 90 * kMin;
        write("guide.xml",
              "<?xml version=\"1.0\"?><tv>"
              "<channel id=\"news.one\"><display-name>News One</display-name></channel>"
              "<channel id=\"sport.two\"><display-name>Sport Two</display-name></channel>"
              "<programme start=\"20270104040000 +0000\" stop=\"20270104050000 +0000\" "
              "channel=\"news.one\"><title>Early news</title></programme>"
              "<programme start=\"20270104050000 +0000\" stop=\"20270104060000 +0000\" "
              "channel=\"news.one\"><title>News</title></programme>"
              "<programme start=\"20270104060000 +0000\" stop=\"20270104070000 +0000\" "
              "channel=\"news.one\"><title>Late news</title></programme>"
              "<programme start=\"20270104050000 +0000\" stop=\"20270104063000 +0000\" "
              "channel=\"sport.two\"><title>Match</title></programme></tv>");
        // The first entry finds its guide by tvg-id and has two days of catchup. The second has no
        // id and is found by tvg-name, although it is shown as "Sport 2". The third shares the
        // first one's guide, moved by an hour, and has no catchup.
        write("list.m3u", "#EXTM3U\n"
                          "#EXTINF:-1 tvg-id=\"news.one\" catchup=\"shift\" catchup-days=\"2\" "
                          "group-title=\"News\",News One\nhttp://s/n1.ts\n"
                          "#EXTINF:-1 tvg-name=\"Sport Two\" group-title=\"News\",Sport 2\n"
                          "http://s/s2.ts\n"
                          "#EXTINF:-1 tvg-id=\"news.one\" tvg-shift=\"1\" group-title=\"News\","
                          "News +1\nhttp://s/n3.ts\n");
        auto client = std::make_shared<PlaylistClient>(
            Account({.id = "m",
                     .kind = Account::kM3u,
                     .playlist = dir.filePath("list.m3u"),
                     .guide = dir.filePath("guide.xml")}),
            PlaylistClientOptions{.guidesRoot = dir.filePath("guides"), .guide = {}});
        GuideController controller;
        QAbstractItemModelTester tester(controller.grid(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Set before the source, so that the first window is already worked out from the fixed
        // time.
        controller.setClock([now] { return now; });
        controller.setSource(std::make_shared<PlaylistGuideSource>(client));
        GuideGridModel* grid = controller.grid();
        // Loads before reading on every call, so the QTRY macros can repeat it until the guide has
        // been read and the row has its cells.
        const auto titles = [grid](int row) {
            grid->load(row);
            QStringList out;
            for (const GuideCell& cell : grid->cells(row))
                out << cell.programme.title;
            return out;
        };
        QTRY_COMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->channel(1).name, QString("Sport 2"));
        // The window opens half an hour before the present's half hour: 05:00.
        QTRY_COMPARE(titles(0), (QStringList{"News", "Late news"}));
        QTRY_COMPARE(titles(1), QStringList{"Match"});
        // An hour later on the shifted channel: the early news is on now.
        QTRY_COMPARE(titles(2), (QStringList{"Early news", "News", "Late news"}));
        // The early news moves from 04:00 to 05:00, so it covers 05:30 on this channel.
        QCOMPARE(grid->cellAt(2, now)->programme.start, four + 3600);
        QVERIFY(grid->cellAt(2, now)->current);

        QCOMPARE(grid->channel(0).archiveDays, 2);
        QCOMPARE(grid->channel(2).archiveDays, 0); // no catchup attributes
        controller.navigator()->focus(0, four);
        // Moving to 04:00 shifts the window, so the row has to be loaded again. The outer
        // parentheses keep load and check together as one macro argument, repeated at each poll.
        QTRY_VERIFY((grid->load(0), grid->cellAt(0, four).has_value()));
        QVERIFY(grid->cellAt(0, four)->past && grid->cellAt(0, four)->catchup);
        // Acts on the focused cell, so the navigator must be on a loaded programme first.
        const QVariantMap again = controller.activate();
        QCOMPARE(again.value("action").toString(), QString("catchup"));
        QCOMPARE(PlayItem::fromVariant(again.value("items").toList().first().toMap()).url,
                 QString("http://s/n1.ts?utc=%1&lutc=%2").arg(four).arg(now));

        controller.navigator()->focus(1, now);
        QTRY_VERIFY((grid->load(1), grid->cellAt(1, now).has_value()));
        const QVariantMap live = controller.activate();
        QCOMPARE(live.value("action").toString(), QString("play"));
        // The list holds all three channels in row order, and the index says which of them was
        // focused.
        QCOMPARE(live.value("index").toInt(), 1);
        QStringList urls;
        for (const QVariant& item : live.value("items").toList())
            urls << PlayItem::fromVariant(item.toMap()).url;
        QCOMPARE(urls, (QStringList{"http://s/n1.ts", "http://s/s2.ts", "http://s/n3.ts"}));
    }

    // Screens closed while their rows' programmes are being read, the guide replaced under the
    // reads: nothing answers into a closed screen (the sanitizer build sees any that does), and
    // the next screen reads the guide now in place.
    void aClosedScreensReadsAnswerNowhere() {
        constexpr int channels = 300;
        QTemporaryDir dir;
        QVERIFY(writeGuide(dir.path(), channels, "Old"));
        // Declared before the controllers, so it is destroyed after the sources that point to it.
        GuideStore store(dir.path());
        const auto open = [&] {
            auto controller = std::make_unique<GuideController>();
            controller->setClock([] { return kNow; });
            controller->setSource(std::make_shared<StoreSource>(&store, channels));
            return controller;
        };
        // Empty while the row is not read yet, which lets the QTRY macros wait for a title.
        const auto title = [](GuideGridModel* grid, int row) {
            grid->load(row);
            return grid->cellAt(row, kNow) ? grid->cellAt(row, kNow)->programme.title : QString();
        };
        for (int round = 0; round < 6; ++round) {
            auto controller = open();
            GuideGridModel* grid = controller->grid();
            QTRY_VERIFY(!title(grid, 0).isEmpty()); // the guide's channels are matched
            // Drops the rows, so that the loop below starts fresh reads for all 300 of them.
            grid->reload();
            for (int row = 0; row < channels; ++row)
                grid->load(row);
            // Rounds 0 to 5 alternate between New and Old and end with Old, the title the last
            // check expects.
            QVERIFY(writeGuide(dir.path(), channels, round % 2 ? "Old" : "New"));
            controller.reset();
            // Lets answers still queued for the destroyed controller be delivered now, within the
            // round.
            QCoreApplication::processEvents();
        }
        auto controller = open();
        QTRY_COMPARE(title(controller->grid(), channels - 1), QString("Old"));
    }

    void timeStaysWithinTheGuidesWeekEitherSide() {
        Grid g(3);
        g.nav.focus(0, kNow);
        // 384 steps on the half-hour channel would reach eight days back; the time must stop at
        // the limit, counted from kNow itself and not from a programme's start.
        for (int i = 0; i < 24 * 2 * 8; ++i)
            g.nav.left();
        QCOMPARE(g.nav.time(), kNow - GuideNavigator::kPastDays * 24 * 3600);
        // Twice as many steps, since the way now leads from the past limit across the present to
        // the future one.
        for (int i = 0; i < 24 * 2 * 16; ++i)
            g.nav.right();
        QCOMPARE(g.nav.time(), kNow + GuideNavigator::kFutureDays * 24 * 3600);
    }
};

// Creates the application object whose event loop the QTRY macros and the asynchronous reads
// depend on.
QTEST_MAIN(TestGuideGrid)
#include "tst_guide_grid.moc"
