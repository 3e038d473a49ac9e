/*
 * Runs XtreamGuide against a fake server and checks which endpoint it asks, how often, and what
 * ends up in the account's store. Fixture logs in first and then builds the service with no start
 * delay and a clock the test moves by hand, so refresh ages pass without waiting. Tests wait for
 * the fetched signal, whose first argument names the source used, and then read the store or count
 * the server's requests.
 */
#include "../accounts/app_state_fixture.h"
#include "services/guide/guide_store.h"
#include "services/guide/xtream_guide.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

constexpr qint64 kNow = 1'780'000'000; // the fake guide's present, fixed

// A signed-in session on the fake server with its guide endpoints, and a guide service on it.
struct Fixture {
    // The order of these members matters: the guide is declared last and so destroyed first, while
    // the session it was given and the clock its callback reads still exist.
    AppStateFixture f;
    qint64 clock = kNow;
    std::unique_ptr<XtreamGuide> guide;

    explicit Fixture(XtreamGuideOptions options = {}) {
        f.server.setCatalogue(FakeXtreamCatalogue::demo(f.server.address(), 4, 2, 6, kNow));
        FakeXtreamServer::Extras extras;
        extras.playlists = true;
        extras.timeZone = "Asia/Riyadh";
        extras.guideNow = kNow;
        f.server.setExtras(extras);
        f.server.addAccount("bob", "other");
        f.wait(f.state->session()->login(f.account("a1")).future());
        options.startDelay = std::chrono::milliseconds(0);
        // The callback holds this, so a Fixture must stay where it was built; a moved or copied
        // one would leave the guide reading the old object's clock.
        options.clock = [this] { return clock; };
        guide = std::make_unique<XtreamGuide>(f.state->session(), f.dir.filePath("data/guides"),
                                              options);
    }
    QString nextFetch() {
        // The spy only sees signals sent from here on, so a fetch that finished before the call is
        // missed. After ten seconds without one the result is "none", which fails the caller's
        // comparison.
        QSignalSpy spy(guide.get(), &XtreamGuide::fetched);
        if (!spy.wait(10'000))
            return "none";
        return spy.first().first().toString();
    }
    int asked(const QString& path) const {
        int n = 0;
        for (const auto& r : f.server.requests())
            n += r.path == path;
        return n;
    }
    QList<GuideProgramme> programmes(const QString& channel) const {
        return AppStateFixture::wait(guide->store()->programmes(channel, kNow - 3600, kNow + 3600));
    }
};

} // namespace

class TestXtreamGuide : public QObject {
    Q_OBJECT

private slots:
    void theServersGuideFillsTheAccountsStoreOncePerRefreshAge() {
        Fixture x;
        QVERIFY(x.guide->store());
        QVERIFY(x.guide->store()->folder().startsWith(x.f.dir.filePath("data")));
        QCOMPARE(x.nextFetch(), "xmltv");
        QCOMPARE(x.asked("/xmltv.php"), 1);
        QCOMPARE(x.f.server.count("get_simple_data_table"), 0);
        const QList<GuideChannel> channels = AppStateFixture::wait(x.guide->store()->channels());
        QCOMPARE(channels.size(), 6);
        QVERIFY(!x.programmes(channels.first().id).isEmpty());

        x.clock += 3600; // younger than the refresh age: nothing is asked
        x.guide->refresh();
        QVERIFY(!x.guide->fetching());
        QCOMPARE(x.asked("/xmltv.php"), 1);

        // With the hour added above, the guide is now seven hours old, which is past the refresh
        // age.
        x.clock += 6 * 3600;
        x.guide->refresh();
        QVERIFY(x.guide->fetching());
        QCOMPARE(x.nextFetch(), "xmltv");
        QCOMPARE(x.asked("/xmltv.php"), 2);
    }

    void aGuidePastItsCapFallsBackToEachChannelsTable() {
        XtreamGuideOptions options;
        // Far too small for the fake guide, so the XMLTV route has to be given up.
        options.guideCap = 64;
        Fixture x(options);
        QCOMPARE(x.nextFetch(), "table");
        QCOMPARE(x.f.server.count("get_simple_data_table"), 6);
        // The tables' Base64 titles are stored decoded, under the stream ids.
        const QList<GuideProgramme> on = x.programmes("1001");
        QVERIFY(!on.isEmpty());
        for (const GuideProgramme& p : on) {
            QVERIFY(!p.title.isEmpty());
            QVERIFY(QByteArray::fromBase64(p.title.toLatin1()) != p.title.toLatin1());
        }
        // A second fixture with the default cap supplies the reference. The same channel is called
        // "ch0.demo" in the XMLTV guide and "1001" in the tables, and both routes must yield the
        // same titles and times.
        const QList<GuideProgramme> fromXmltv = [&] {
            Fixture full;
            full.nextFetch();
            return full.programmes("ch0.demo");
        }();
        QCOMPARE(on.size(), fromXmltv.size());
        for (qsizetype i = 0; i < on.size(); ++i) {
            QCOMPARE(on[i].title, fromXmltv[i].title);
            QCOMPARE(on[i].start, fromXmltv[i].start);
            QCOMPARE(on[i].stop, fromXmltv[i].stop);
        }
    }

    void anotherAccountGetsAStoreOfItsOwn() {
        Fixture x;
        QCOMPARE(x.nextFetch(), "xmltv");
        const QString first = x.guide->store()->folder();
        // Both spies are set before the login, because signals may already arrive while it is
        // being waited for.
        QSignalSpy changed(x.guide.get(), &XtreamGuide::storeChanged);
        QSignalSpy fetched(x.guide.get(), &XtreamGuide::fetched);
        x.f.wait(x.f.state->session()->login(x.f.account("a2", 0, "bob", "other")).future());
        QVERIFY(changed.count() >= 1);
        QVERIFY(x.guide->store()->folder() != first);
        QVERIFY(QTest::qWaitFor([&] { return fetched.count() == 1; }, 10'000));
        QCOMPARE(fetched.first().first().toString(), "xmltv");
        // One request for each account: the second store is filled by a fetch of its own.
        QVERIFY(x.asked("/xmltv.php") == 2);
    }

    void noAccountNoStore() {
        AppStateFixture f;
        XtreamGuide guide(f.state->session(), f.dir.filePath("data/guides"));
        QVERIFY(!guide.store());
        // Without a signed-in account there is no store to fill, so even refresh(true) must start
        // nothing.
        guide.refresh(true);
        QVERIFY(!guide.fetching());
    }
};

QTEST_GUILESS_MAIN(TestXtreamGuide)
#include "tst_xtream_guide.moc"
