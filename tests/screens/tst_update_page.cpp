#include "screen_harness.h"
#include "services/update/update_gate.h"

#include <QDir>

// The panel's update offer over the real program's home: what it shows, which keys it lets
// through, and where the focus goes when it leaves.
class TestUpdatePage : public QObject {
    Q_OBJECT

    static std::unique_ptr<ScreenHarness> home(const QString& language = "en",
                                               const QString& appearance = "light") {
        auto h = std::make_unique<ScreenHarness>();
        h->server.setCatalogue(FakeXtreamCatalogue::sample());
        h->seed({h->account("a1")}, "a1");
        h->start(true, language);
        h->startup->settings()->setAppearance(appearance);
        if (!h->showApp() || !QTest::qWaitFor([&] { return h->focusName() == "cardLive"; }))
            return nullptr;
        return h;
    }
    static void offer(ScreenHarness& h, const QJsonValue& update) {
        h.panel.setAnswer("config", QJsonObject{{"update", update}});
        QVERIFY(h.wait(h.state()->panel()->loadPanelInfo().future()));
    }

private slots:
    // Forced: no "Later", Escape and back do nothing, "Update now" opens the address and the
    // page stays; withdrawn, it goes and home has the keys again. With OMBRIX_SCREENSHOTS set
    // it is saved over home in Arabic (dark) and English (light).
    void aForcedOfferHoldsTheScreen_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("appearance");
        QTest::newRow("ar") << "ar"
                            << "dark";
        QTest::newRow("en") << "en"
                            << "light";
    }
    void aForcedOfferHoldsTheScreen() {
        QFETCH(QString, language);
        QFETCH(QString, appearance);
        auto h = home(language, appearance);
        QVERIFY(h);
        offer(*h, QJsonObject{{"mode", "force"},
                              {"title", ""},
                              {"text", "Faster channels and a new guide."},
                              {"url", "https://example.com/ombrix"},
                              {"min", "3.0"}});
        QTRY_VERIFY(h->item("updatePage"));
        QTRY_COMPARE(h->focusName(), QString("updateNow"));
        QVERIFY(!h->item("updateLater"));
        QCOMPARE(h->text("updateTitle"), language == "en" ? QString("A new version is available")
                                                          : QString("يتوفر تحديث جديد"));
        QVERIFY(h->text("updateVersions").contains("3.0"));
        QVERIFY(h->text("updateVersions").contains(OMBRIX_VERSION));

        const QString shots = qEnvironmentVariable("OMBRIX_SCREENSHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            QTest::qWait(300);
            QVERIFY(h->view.grabWindow().save(
                QString("%1/update-forced-%2-%3.png").arg(shots, language, appearance)));
        }

        h->key(Qt::Key_Escape);
        h->key(Qt::Key_Back);
        h->key(Qt::Key_Down);
        QCOMPARE(h->focusName(), QString("updateNow"));
        QCOMPARE(h->topName(), QString("startScreen"));
        h->key(Qt::Key_Return);
        QCOMPARE(h->opened, QList<QUrl>{QUrl("https://example.com/ombrix")});
        QVERIFY(h->item("updatePage"));

        offer(*h, QJsonValue::Null);
        QTRY_VERIFY(!h->item("updatePage"));
        QTRY_COMPARE(h->focusName(), QString("cardLive"));
    }

    // Optional without an address: only "Later", focused; back puts it off for the run, and
    // the keys reach home again.
    void anOptionalOfferIsPutOffWithBack() {
        auto h = home();
        QVERIFY(h);
        offer(*h, QJsonObject{{"mode", "optional"}, {"title", "Ombrix 3"}, {"url", ""}});
        QTRY_COMPARE(h->focusName(), QString("updateLater"));
        QVERIFY(!h->item("updateNow"));
        QVERIFY(!h->item("updateText"));
        QCOMPARE(h->text("updateTitle"), QString("Ombrix 3"));
        h->key(Qt::Key_Escape);
        QTRY_VERIFY(!h->item("updatePage"));
        QTRY_COMPARE(h->focusName(), QString("cardLive"));
        h->key(Qt::Key_Down);
        QTRY_VERIFY(h->focusName() != "cardLive");
        offer(*h, QJsonObject{{"mode", "optional"}, {"title", "Ombrix 3"}, {"url", ""}});
        QTest::qWait(50);
        QVERIFY(!h->item("updatePage"));
    }

    // "Update now" hands only web pages to the system: an address of another kind or a local
    // path never reaches the opener. The offer's texts show as written and fetch nothing.
    void anOfferOutsideTheWebOpensNothing() {
        auto h = home();
        QVERIFY(h);
        const QString pixel = QString("<img src=\"%1/pixel.png\">").arg(h->server.address(0));
        for (const QString url : {"file:///etc/passwd", "smb://files.example.com/setup.exe",
                                  "apt:ombrix", "/usr/bin/xterm"}) {
            offer(*h,
                  QJsonObject{
                      {"mode", "force"}, {"title", pixel}, {"text", pixel + url}, {"url", url}});
            QTRY_COMPARE(h->text("updateText"), pixel + url);
            QTRY_COMPARE(h->focusName(), QString("updateNow"));
            QCOMPARE(h->text("updateTitle"), pixel);
            h->key(Qt::Key_Return);
            QVERIFY(h->item("updatePage"));
        }
        QCOMPARE(h->opened, QList<QUrl>{});
        for (const auto& request : h->server.requests())
            QVERIFY2(request.path != "/pixel.png", "a text was read as markup");
    }

    // An offer that comes while a video plays waits for the player to close.
    void anOfferWaitsForThePlayer() {
        auto h = home();
        QVERIFY(h);
        h->startup->updateGate()->playerOpened();
        offer(*h, QJsonObject{{"mode", "force"}, {"title", "Later on"}});
        QTest::qWait(50);
        QVERIFY(!h->item("updatePage"));
        h->startup->updateGate()->playerClosed();
        QTRY_VERIFY(h->item("updatePage"));
        QTRY_COMPARE(h->focusName(), QString("updatePage"));
    }
};

QTEST_MAIN(TestUpdatePage)
#include "tst_update_page.moc"
