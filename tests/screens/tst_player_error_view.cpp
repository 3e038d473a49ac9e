#include "screen_harness.h"

#include "l10n/tr.h"

#include <QDir>

using namespace std::chrono_literals;

// The player's error view in the real program: once a stream has failed for good, it tells
// why (as the account's server and the network answer), offers the provider's chat where that
// helps, and falls back to the generic text while the panel has its texts switched off. With
// OMBRIX_SHOTS set to a folder, each case leaves a picture of the window there.
class TestPlayerErrorView : public QObject {
    Q_OBJECT

    std::unique_ptr<ScreenHarness> _program(const QString& language, bool textsOn) {
        auto h = std::make_unique<ScreenHarness>();
        h->server.setCatalogue(FakeXtreamCatalogue::sample());
        h->deploymentExtra.insert("supportUrl", "https://chat.example.com/");
        h->seed({h->account("a1")}, "a1");
        Preferences prefs(h->dir.filePath("ombrix.ini"));
        prefs.setValue("resellers", R"({"0": {"status": "ok", "support": "+966 50 123 4567"}})");
        prefs.flush();
        h->panel.setAnswer("config", QJsonObject{{"play_errors", QJsonObject{{"on", textsOn}}}});
        h->panel.setAnswer("matches", QJsonObject{{"on", true}, {"matches", QJsonArray()}});
        h->start(true, language);
        if (!h->showApp())
            return nullptr;
        // The panel's texts have come, and the start check has its answer (a status changed
        // after it does not send the viewer to the playlists).
        if (!QTest::qWaitFor(
                [&] {
                    return h->panelAsked("config") > 0 &&
                           h->state()->panel()->playErrors().on == textsOn &&
                           h->state()->session()->userInfo();
                },
                10'000))
            return nullptr;
        // The second look at an account at its limit comes at once.
        h->state()->setTiming({.limitRecheck = 10ms});
        return h;
    }

    static qreal sceneX(ScreenHarness& h, const QString& name) {
        QQuickItem* item = h.item(name);
        return item ? item->mapToScene(QPointF(0, 0)).x() : -1;
    }

    static void shoot(ScreenHarness& h, const QString& name) {
        const QString folder = qEnvironmentVariable("OMBRIX_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        h.view.grabWindow().save(QDir(folder).filePath(name + ".png"));
    }

private slots:
    void tellsWhy_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("textsOn");
        QTest::addColumn<bool>("chat");
        for (const QString language : {"en", "ar"}) {
            QTest::addRow("expired %s", qPrintable(language))
                << language << "expired" << true << true;
            QTest::addRow("limit %s", qPrintable(language)) << language << "limit" << true << true;
            QTest::addRow("offline %s", qPrintable(language))
                << language << "offline" << true << false;
        }
        QTest::newRow("texts off") << "en"
                                   << "limit" << false << false;
    }
    void tellsWhy() {
        QFETCH(QString, language);
        QFETCH(QString, reason);
        QFETCH(bool, textsOn);
        QFETCH(bool, chat);
        auto h = _program(language, textsOn);
        QVERIFY(h);
        if (reason == "expired")
            h->server.addAccount("alice", "secret", {{"status", "Expired"}});
        else if (reason == "limit")
            h->server.addAccount("alice", "secret",
                                 {{"max_connections", "2"}, {"active_cons", "2"}});
        else if (reason == "offline") {
            h->server.setBehaviourAll(FakeXtreamServer::Behaviour::Refuse);
            h->panel.setBehaviour(0, FakePanel::Behaviour::Refuse);
        }
        h->panel.clearRequests();
        // Not in the catalogue: the server answers 404, every reconnection too.
        h->root()->setProperty("playAddress", h->server.address() + "/live/alice/secret/999.ts");
        QTRY_VERIFY_WITH_TIMEOUT(h->item("playerRetry"), 20'000);

        QString expected = Tr::text(language, textsOn ? "perr_" + reason : "playError");
        expected.replace("{active}", "2").replace("{max}", "2");
        QTRY_COMPARE_WITH_TIMEOUT(h->text("playerErrorText"), expected, 10'000);
        QCOMPARE(h->item("playerSupportChat") != nullptr, chat);
        QTRY_COMPARE(h->focusName(), QString("playerRetry"));
        if (chat) {
            // Once the row is laid out, as it is before any viewer's key.
            QTRY_VERIFY(std::abs(sceneX(*h, "playerSupportChat") - sceneX(*h, "playerRetry")) > 1);
            // Right (Left in Arabic) reaches the chat. Under a loaded test machine an arrow
            // pressed at the very moment the view settles was seen to go unnoticed; the
            // viewer's next press works, and so does the test's.
            const Qt::Key toChat = language == "ar" ? Qt::Key_Left : Qt::Key_Right;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    if (h->focusName() == "playerSupportChat")
                        return true;
                    h->key(toChat);
                    return h->focusName() == "playerSupportChat";
                },
                5'000));
            shoot(*h, "error-" + reason + "-" + language);
            h->key(Qt::Key_Return);
            QCOMPARE(h->opened, QList<QUrl>{QUrl("https://chat.example.com/966501234567")});
        } else {
            shoot(*h, "error-" + reason + "-" + language);
        }
        if (reason != "offline") {
            // The panel heard of it, by stream id and reason, without the credentials.
            QTRY_VERIFY(h->panelAsked("fault") == 1);
            for (const FakePanel::Request& r : h->panel.requests()) {
                if (r.field("action") != "fault")
                    continue;
                QCOMPARE(r.field("sid"), QString("999"));
                QCOMPARE(r.field("reason"), reason);
                for (const auto& field : r.fields)
                    QVERIFY(!field.second.contains("secret"));
            }
        }
        h->key(Qt::Key_Escape);
        QTRY_VERIFY(h->topName() != "playerScreen");
    }
};

QTEST_MAIN(TestPlayerErrorView)
#include "tst_player_error_view.moc"
