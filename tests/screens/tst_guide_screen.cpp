/*
 * Opens the full guide the way a viewer would and follows what a chosen programme leads to: live
 * playback, catch-up, details or a reminder. open() does the long preparation in a fixed order:
 * set up the fake server, start the program, wait for the guide to be fetched, press the button in
 * the live section, then wait for rows and focus. The tests move through the guide with keys or
 * the navigator, and read the cell under the navigator's row and time from the grid. What the
 * player receives is compared with that cell and its channel.
 */
#include "controllers/guide/guide_controller.h"
#include "models/play_item.h"
#include "screen_harness.h"
#include "services/guide/guide_store.h"
#include "services/guide/xtream_guide.h"
#include "services/reminders/reminders.h"

#include <QAbstractItemModelTester>
#include <QAccessible>

// The full guide of the real program on the demo catalogue, its guide fetched from the fake
// server's xmltv.php: opened from the live section's header, cells named for screen readers,
// the keys mirrored in Arabic, and selecting the programme on now or a past one of an archived
// channel.
class TestGuideScreen : public QObject {
    Q_OBJECT

    struct Guide {
        // Declared first and so destroyed last: the tester watches a model that belongs to the
        // running program, and must be gone before the program is.
        std::unique_ptr<ScreenHarness> h = std::make_unique<ScreenHarness>();
        // Taken from the guide screen's controller property, and not owned here.
        GuideController* controller = nullptr;
        std::unique_ptr<QAbstractItemModelTester> tester;
    };

    // Logs where open() stopped and gives the null it returns. The numbers rise in the order of
    // its steps, except 0, which means the button offers no accessible action.
    static std::unique_ptr<Guide> fail(int step) {
        qWarning("the guide did not open: step %d", step);
        return nullptr;
    }

    // A test that needs control over time passes its own reminder options; the others leave the
    // defaults.
    static std::unique_ptr<Guide> open(const QString& language, RemindersOptions reminders = {}) {
        auto g = std::make_unique<Guide>();
        ScreenHarness& h = *g->h;
        // The options, catalogue, extras and start delay are all set before start(), so that the
        // program comes up with them and the first guide fetch already meets the prepared server.
        h.reminders = std::move(reminders);
        h.server.setCatalogue(FakeXtreamCatalogue::demo(h.server.address(), 4, 2, 30));
        FakeXtreamServer::Extras extras;
        extras.playlists = true;
        extras.timeshift = true;
        // The catch-up test works out the start time in the expected address from this same zone,
        // so the two must be changed together.
        extras.timeZone = "Asia/Riyadh";
        h.server.setExtras(extras);
        h.guideStartDelay = std::chrono::milliseconds(0);
        h.seed({h.account("a1")}, "a1");
        h.start(false, language);
        // The checks inside start() do not stop this function when they fail, and without a server
        // client no guide could be fetched.
        if (QTest::currentTestFailed() || !h.state()->session()->api())
            return fail(1);
        XtreamGuide* service = h.startup->xtreamGuide();
        // The first fetch starts at once and may be over already.
        if (!QTest::qWaitFor(
                [&] {
                    // The store may not exist yet, and it is tested before it is used. While a
                    // fetch runs, the channels may not all be there.
                    if (!service->store() || service->fetching())
                        return false;
                    QFuture<QList<GuideChannel>> channels = service->store()->channels();
                    // Blocks until the store has answered, so each try gives a plain yes or no. An
                    // empty channel list counts as not ready.
                    channels.waitForFinished();
                    return !channels.result().isEmpty();
                },
                10'000))
            return fail(2);
        if (!h.showApp() || !QTest::qWaitFor([&] { return h.item("tab_live"); }))
            return fail(3);
        h.click(h.item("tab_live"));
        if (!QTest::qWaitFor([&] { return h.anywhere("fullGuideButton"); }))
            return fail(4);
        // As a screen reader presses it.
        QAccessibleInterface* button =
            QAccessible::queryAccessibleInterface(h.anywhere("fullGuideButton"));
        // Both are needed: an item may have no accessible interface, and an interface may offer no
        // actions.
        if (!button || !button->actionInterface())
            return fail(0);
        // Uses the accessible press and not a click, so a button that a screen reader could not
        // press fails here.
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        if (!QTest::qWaitFor([&] { return h.topName() == "guideScreen"; }))
            return fail(5);
        g->controller = qvariant_cast<GuideController*>(h.top()->property("controller"));
        if (!g->controller)
            return fail(6);
        g->tester = std::make_unique<QAbstractItemModelTester>(
            g->controller->grid(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A channel's row can exist before its programmes are loaded, so the row count alone would
        // let a test read empty cells.
        if (!QTest::qWaitFor([&] {
                return g->controller->grid()->rowCount() > 0 && g->controller->grid()->isLoaded(0);
            }))
            return fail(7);
        // The rows take the focus once the push has settled; keys sent earlier go elsewhere.
        if (!QTest::qWaitFor([&] { return h.focusName() == "guideRows"; }))
            return fail(8);
        return g;
    }

    // The accessible names of the programme cells on screen.
    static QStringList cellNames(QQuickItem* from) {
        QStringList out;
        if (!from)
            return out;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(from);
        // A cell is recognised by what it exposes: a button with an accessible name and no object
        // name. Buttons with an object name, such as fullGuideButton, are left out this way, so
        // giving the cells object names would empty this list.
        if (a && a->role() == QAccessible::Button && !a->text(QAccessible::Name).isEmpty() &&
            from->objectName().isEmpty())
            out << a->text(QAccessible::Name);
        for (QQuickItem* child : from->childItems())
            out << cellNames(child);
        return out;
    }

private slots:
    void opensFromTheLiveHeaderAndPlaysTheProgrammeOnNow() {
        auto g = open("en");
        QVERIFY(g);
        ScreenHarness& h = *g->h;
        GuideGridModel* grid = g->controller->grid();
        QVERIFY(!g->controller->categories().isEmpty());
        // The data is waited for first and the drawn cells after it, as the cells can only be
        // named once their programmes are known.
        QTRY_VERIFY(!grid->cells(0).isEmpty());
        const QString name = grid->channel(0).name;
        QTRY_VERIFY(!cellNames(h.top()).isEmpty());
        // "<channel>, <title>, <start> – <stop>"
        const QStringList names = cellNames(h.top()).filter(name + ", ");
        QVERIFY2(!names.isEmpty(), qPrintable(cellNames(h.top()).join(" | ")));
        QVERIFY2(names.first().startsWith(name + ", ") && names.first().contains(" – "),
                 qPrintable(names.first()));

        h.key(Qt::Key_Home); // the present
        // The cell is looked up by the navigator's own time, so this shows that Home moved it into
        // the programme on now.
        QVERIFY(grid->cellAt(0, g->controller->navigator()->time())->current);
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.topName(), QString("playerScreen"));
        QCOMPARE(h.top()->property("live").toBool(), true);
        QCOMPARE(h.top()->property("index").toInt(), 0);
        const QVariantList items = h.top()->property("items").toList();
        // The player gets one item for each row of the grid, and index 0 is the row that was
        // chosen.
        QCOMPARE(items.size(), grid->rowCount());
        QCOMPARE(PlayItem::fromVariant(items.at(0).toMap()).url,
                 h.server.address() + "/live/alice/secret/" + grid->channel(0).id + ".ts");
    }

    void aPastProgrammeOfAnArchivedChannelPlaysItsTimeshiftInTheServersZone() {
        auto g = open("ar");
        QVERIFY(g);
        ScreenHarness& h = *g->h;
        GuideNavigator* nav = g->controller->navigator();
        // The mirroring must come from the language alone; the Right key below depends on it.
        QVERIFY(nav->mirrored());
        GuideGridModel* grid = g->controller->grid();
        // Takes the first channel that keeps an archive. The check after the loop stops the test
        // if there is none, before -1 can be used as a row.
        int archived = -1;
        for (int r = 0; r < grid->rowCount() && archived < 0; ++r)
            if (grid->channel(r).archiveDays > 0)
                archived = r;
        QVERIFY(archived >= 0);
        nav->focus(archived, grid->now());
        QTRY_VERIFY(grid->isLoaded(archived));
        // Remembers where the programme on now starts. The one before it must stop at exactly this
        // moment, which shows that one key press went back one programme and skipped nothing.
        const qint64 on = grid->cellAt(archived, nav->time())->programme.start;
        h.key(Qt::Key_Right); // mirrored: back in time
        QTRY_VERIFY(grid->isLoaded(archived));
        const auto past = grid->cellAt(archived, nav->time());
        // Checked before it is read, as there may be no cell at that time.
        QVERIFY(past);
        QCOMPARE(past->programme.stop, on);
        QVERIFY(past->catchup);

        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.topName(), QString("playerScreen"));
        // The grid's channels to zap through, the chosen one a catch-up item.
        const QVariantList items = h.top()->property("items").toList();
        QCOMPARE(items.size(), grid->rowCount());
        QCOMPARE(h.top()->property("index").toInt(), archived);
        const PlayItem item = PlayItem::fromVariant(items.at(archived).toMap());
        QCOMPARE(item.title, past->programme.title);
        QVERIFY(item.catchup);
        QCOMPARE(item.catchup->start, past->programme.start);
        // The catch-up item is titled after the programme but can still give the channel's live
        // item, titled after the channel.
        QCOMPARE(item.liveItem().title, grid->channel(archived).name);
        // The address carries the start in the server's zone, not in the zone of the machine
        // running the test. Riyadh is three hours ahead of UTC, so a programme starting at 18:00
        // UTC is asked for with 21-00.
        const QString start =
            QDateTime::fromSecsSinceEpoch(past->programme.start, QTimeZone("Asia/Riyadh"))
                .toString("yyyy-MM-dd:HH-mm");
        // Checks the beginning of the address and the part from the start time on; what stands
        // between them is left open.
        QVERIFY2(item.url.startsWith(h.server.address() + "/timeshift/alice/secret/") &&
                     item.url.contains("/" + start + "/" + grid->channel(archived).id + ".ts"),
                 qPrintable(item.url));
    }

    void aComingProgrammeShowsItsDetails() {
        auto g = open("en");
        QVERIFY(g);
        GuideNavigator* nav = g->controller->navigator();
        // Starts from the present, so that the steps after it land on a programme that has not
        // begun.
        nav->goNow();
        nav->later();
        nav->later();
        QTRY_VERIFY(g->controller->grid()->isLoaded(nav->row()));
        // Asks the controller directly what choosing this cell means. The key press further down
        // then shows that the guide stays the top screen and no player opens.
        const QVariantMap what = g->controller->activate();
        QCOMPARE(what.value("action").toString(), QString("details"));
        QVERIFY(!what.value("title").toString().isEmpty());
        g->h->key(Qt::Key_Return);
        QCOMPARE(g->h->topName(), QString("guideScreen"));
    }

    // "Remind me" in a coming programme's details; at its start the prompt shows over any
    // screen, and Watch plays the channel. Cancelled from the same details, nothing is left.
    void aReminderPromptsAtTheStartAndWatchPlaysTheChannel() {
        // The reminders read this variable by reference, so changing it later moves their time
        // without waiting. It is declared before g so that it outlives the program that reads it.
        qint64 clock = QDateTime::currentSecsSinceEpoch();
        auto g = open("en", {.clock = [&clock] { return clock; }, .wake = [](auto) {}});
        QVERIFY(g);
        ScreenHarness& h = *g->h;
        Reminders* reminders = h.startup->reminders();
        GuideNavigator* nav = g->controller->navigator();
        nav->goNow();
        nav->later();
        QTRY_VERIFY(g->controller->grid()->isLoaded(nav->row()));
        // Kept as a copy, because the programme is still needed after the guide has been left.
        const GuideCell coming = *g->controller->grid()->cellAt(nav->row(), nav->time());
        // A programme that had already begun would not show that the prompt waits for the start.
        QVERIFY(coming.programme.start > clock);
        const QString channelId = g->controller->grid()->channel(nav->row()).id;

        h.key(Qt::Key_Return);
        QTRY_VERIFY(h.anywhere("remindButton") && h.anywhere("remindButton")->isVisible());
        QTRY_COMPARE(h.focusName(), QString("remindButton"));
        h.key(Qt::Key_Return);
        // A reminder is identified by its channel and the start of its programme, so both are
        // needed to find it.
        QVERIFY(reminders->has(channelId, coming.programme.start));
        // The same button sets and cancels, and its label tells which the next press will do.
        QCOMPARE(h.anywhere("remindButton")->property("label").toString(),
                 QString("Cancel reminder"));
        h.key(Qt::Key_Return); // cancelled
        QVERIFY(reminders->upcoming().isEmpty());
        h.key(Qt::Key_Return); // set again
        h.key(Qt::Key_Escape);
        QTRY_COMPARE(h.focusName(), QString("guideRows"));
        h.key(Qt::Key_Escape); // back on the live screen
        QTRY_VERIFY(h.topName() != "guideScreen");

        // Set to the start itself and not past it: a reminder must be due from that very second.
        // The wake function given above does nothing, so the test calls check() itself.
        clock = coming.programme.start;
        reminders->check();
        QTRY_VERIFY(h.anywhere("reminderText") && h.anywhere("reminderText")->isVisible());
        QCOMPARE(h.text("reminderText"), coming.programme.title + " is starting on " +
                                             g->controller->grid()->channel(nav->row()).name);
        QTRY_COMPARE(h.focusName(), QString("reminderWatch"));
        h.key(Qt::Key_Return);
        QTRY_COMPARE(h.topName(), QString("playerScreen"));
        const QVariantList items = h.top()->property("items").toList();
        // Watch opens the reminded channel alone, unlike a choice in the grid, which hands over
        // every row.
        QCOMPARE(items.size(), 1);
        QCOMPARE(PlayItem::fromVariant(items.at(0).toMap()).url,
                 h.server.address() + "/live/alice/secret/" + channelId + ".ts");
        // Choosing Watch also settles the reminder, so it must not be left among those due.
        QVERIFY(reminders->dueList().isEmpty());
    }
};

QTEST_MAIN(TestGuideScreen)
#include "tst_guide_screen.moc"
