#include "screen_harness.h"

#include "fakes/media_maker.h"
#include "services/update/update_gate.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <clocale>

// The player screen in the real program on the fake server's streams: it opens over the first
// screen, plays, zaps with the arrows, ends on the error view with Retry when a stream cannot
// be played, and Escape returns to the screen below with the player's count back at zero.
class TestPlayerScreen : public QObject {
    Q_OBJECT

    QTemporaryDir _media;
    QString _segment;

    std::unique_ptr<ScreenHarness> _program(const QString& language = "en") {
        auto h = std::make_unique<ScreenHarness>();
        h->server.setCatalogue(FakeXtreamCatalogue::sample());
        FakeXtreamServer::StreamFiles files;
        files.liveSegment = _segment;
        files.liveLength = std::chrono::seconds(MediaMaker::kLiveSeconds);
        h->server.setStreamFiles(files);
        h->start(false, language);
        if (!h->showApp())
            return nullptr;
        return h;
    }

    static QString live(ScreenHarness& h, const QString& id) {
        return h.server.address() + "/live/alice/secret/" + id + ".ts";
    }
    // Runs JavaScript in the program's root, where the routes live.
    static void run(ScreenHarness& h, const QString& script) {
        QQmlExpression expression(qmlContext(h.root()), h.root(), script);
        expression.evaluate();
        QVERIFY2(!expression.hasError(), qPrintable(expression.error().toString()));
    }
    static QObject* session(ScreenHarness& h) {
        QQuickItem* player = h.item("playerScreen");
        return player ? qvariant_cast<QObject*>(player->property("session")) : nullptr;
    }
    static int playersOpen(ScreenHarness& h) { return h.startup->updateGate()->playerOpen(); }
    static QStringList streamsAsked(ScreenHarness& h) {
        QStringList paths;
        for (const auto& request : h.server.requests())
            if (request.path.startsWith("/live/"))
                paths << request.path + " " + QString::fromUtf8(request.userAgent);
        return paths;
    }

private slots:
    void initTestCase() {
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY(_media.isValid());
        MediaMaker maker(_media.path(), 4);
        _segment = maker.liveSegment();
        QVERIFY2(!_segment.isEmpty(), qPrintable(maker.error()));
    }

    void playsOverTheFirstScreenAndEscapeReturns() {
        auto h = _program();
        QVERIFY(h);
        const QString below = h->topName();
        h->root()->setProperty("playAddress", live(*h, "101"));
        QTRY_COMPARE(h->topName(), QString("playerScreen"));
        QCOMPARE(playersOpen(*h), 1);
        QTRY_VERIFY_WITH_TIMEOUT(h->item("playerScreen")
                                     ->findChild<QObject*>("playerController")
                                     ->property("playing")
                                     .toBool(),
                                 20'000);
        QVERIFY2(streamsAsked(*h).contains("/live/alice/secret/101.ts Ombrix/1.0"),
                 qPrintable(streamsAsked(*h).join(", ")));

        h->key(Qt::Key_Escape);
        QTRY_COMPARE(h->topName(), below);
        QCOMPARE(h->depth(), 1);
        QCOMPARE(playersOpen(*h), 0);
    }

    void arrowsZapThroughTheChannelsAndWrap() {
        auto h = _program();
        QVERIFY(h);
        run(*h, QString("routes.player([{title: 'One', url: '%1'}, {title: 'Two', url: '%2'},"
                        " {title: 'Three', url: '%3'}], 0, true)")
                    .arg(live(*h, "101"), live(*h, "102"), live(*h, "103")));
        QTRY_VERIFY2(session(*h), qPrintable(h->topName()));
        QObject* s = session(*h);
        h->key(Qt::Key_Down);
        QCOMPARE(s->property("index").toInt(), 1);
        QTRY_VERIFY(streamsAsked(*h).contains("/live/alice/secret/102.ts Ombrix/1.0"));
        h->key(Qt::Key_Up);
        h->key(Qt::Key_Up);
        QCOMPARE(s->property("index").toInt(), 2);
        QCOMPARE(s->property("currentItem").toMap().value("title").toString(), QString("Three"));
        QTRY_VERIFY(streamsAsked(*h).contains("/live/alice/secret/103.ts Ombrix/1.0"));
    }

    void aStreamThatCannotPlayEndsOnRetry_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void aStreamThatCannotPlayEndsOnRetry() {
        QFETCH(QString, language);
        auto h = _program(language);
        QVERIFY(h);
        // Not in the catalogue: the server answers 404, every reconnection too.
        h->root()->setProperty("playAddress", live(*h, "999"));
        QTRY_VERIFY_WITH_TIMEOUT(h->item("playerRetry"), 20'000);
        QCOMPARE(session(*h)->property("retries").toInt(), 5);
        QCOMPARE(streamsAsked(*h).size(), 6);
        QTRY_COMPARE(h->focusName(), QString("playerRetry"));

        h->key(Qt::Key_Return);
        QVERIFY(!h->item("playerRetry"));
        QTRY_VERIFY_WITH_TIMEOUT(h->item("playerRetry"), 20'000);
        QCOMPARE(streamsAsked(*h).size(), 12);

        h->key(Qt::Key_Escape);
        QTRY_COMPARE(h->depth(), 1);
        QVERIFY(h->topName() != "playerScreen");
        QCOMPARE(playersOpen(*h), 0);
    }
};

QTEST_MAIN(TestPlayerScreen)
#include "tst_player_screen.moc"
