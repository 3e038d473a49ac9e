/*
 * Runs the pair controller against a fake panel through the real transport, with its timers
 * shortened, and checks the link's QR image at the end. requestCode sends pair_start; the code
 * that comes back is counted down while pair_poll asks whether the phone is done. A ready answer
 * emits paired and fetches a new code, an expired answer or a finished countdown fetches a new one
 * too, and a failed start is retried. The tests steer this by changing the panel's answers between
 * events, so the next offer has to be in place before the event that asks for it.
 */
#include "controllers/pair_controller.h"
#include "fakes/fake_panel.h"
#include "services/panel/device_identity.h"
#include "services/panel/panel_api.h"
#include "services/panel/panel_transport.h"
#include "services/settings/preferences.h"
#include "ui/qr_code_item.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Used for both the fake panel and the transport's configuration, so the two ends cannot drift
// apart.
const char* kAppKey = "pair-test-key";

// A pair controller on a fake panel with its durations scaled down: a "second" of the countdown
// lasts 20 ms, polls come every 30 ms, a failed start is retried after 60 ms.
struct PairFixture {
    // The order of the members matters, as they are built from top to bottom. The preferences need
    // the directory's path, and the transport needs the panel's address and pointers to the
    // preferences and the network manager. Destruction runs in reverse, so the controller goes
    // before the transport it uses.
    QTemporaryDir dir;
    FakePanel panel{kAppKey};
    Preferences prefs{dir.filePath("ombrix.ini")};
    QNetworkAccessManager network;
    PanelTransport transport{[this] {
                                 PanelTransportConfig config;
                                 config.panelUrls = {panel.base(0)};
                                 config.panelAppKey = kAppKey;
                                 // A request without an answer is given up after 300 ms, ten polls
                                 // of 30 ms. The slow-panel test waits 200 ms and relies on that
                                 // being shorter.
                                 config.singleBaseLimitMs = 300;
                                 return config;
                             }(),
                             &prefs, &network};
    PairController pair;

    PairFixture() {
        pair.setPanel(PanelApi(&transport, DeviceIdentity::fromId("pair-test-device")));
        pair.setProperty("tickInterval", 20);
        pair.setProperty("pollInterval", 30);
        pair.setProperty("retryInterval", 60);
    }
    int count(const QString& action) const {
        int n = 0;
        for (const auto& request : panel.requests())
            n += request.field("action") == action;
        return n;
    }
    // Sets what the next pair_start returns; a code already on show is not affected. With a
    // "second" of 20 ms, expires 5 lasts about 100 ms and 600 about 12 s. The latter outlasts a
    // default QTRY wait, so such a code is replaced because of a poll's answer and not by its
    // countdown.
    void offer(const QString& code, int expires) {
        panel.setAnswer("pair_start",
                        QJsonObject{{"code", code},
                                    {"page", "https://panel.example.com/pair"},
                                    {"expires", expires},
                                    {"url", "https://panel.example.com/p?c=" + code}});
    }
};

} // namespace

class TestPairController : public QObject {
    Q_OBJECT

private slots:
    void remainingTimeReadsAsMinutesAndSeconds_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // 125 is 2 * 60 + 5. The seconds are padded to two digits and the minutes are not.
        QTest::newRow("125") << 125 << "2:05";
        QTest::newRow("600") << 600 << "10:00";
        QTest::newRow("5") << 5 << "0:05";
        QTest::newRow("0") << 0 << "0:00";
    }
    void remainingTimeReadsAsMinutesAndSeconds() {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(PairController::formatRemaining(seconds), text);
    }

    void showsTheCodeAndReplacesItWhenItRunsOut() {
        PairFixture f;
        f.offer("111111", 5);
        // The signal can arrive without the text having changed, so a line equal to the last one
        // is dropped, as are moments with no code.
        QStringList shown; // what the card showed, in order
        connect(&f.pair, &PairController::changed, this, [&] {
            const QString line = f.pair.code() + " " + f.pair.remaining();
            if (!f.pair.code().isEmpty() && (shown.isEmpty() || shown.last() != line))
                shown << line;
        });
        f.pair.requestCode();
        QTRY_COMPARE(f.pair.code(), QString("111111"));
        QCOMPARE(f.pair.url(), QString("https://panel.example.com/p?c=111111"));
        QCOMPARE(f.pair.page(), QString("panel.example.com/pair")); // scheme dropped for display
        // Set while 111111 is still counting down, so the request made at its end already gets the
        // new code.
        f.offer("222222", 600);
        QTRY_COMPARE(f.pair.code(), QString("222222"));
        // Counting from 5 down to 0 inclusive gives six lines, so index 6 is the first line of the
        // second code.
        QCOMPARE(shown.mid(0, 6), (QStringList{"111111 0:05", "111111 0:04", "111111 0:03",
                                               "111111 0:02", "111111 0:01", "111111 0:00"}));
        QCOMPARE(shown.at(6), QString("222222 10:00"));
        QCOMPARE(f.count("pair_start"), 2);
    }

    void aReadyPollHandsOverTheDetailsAndStartsAFreshCode() {
        PairFixture f;
        f.offer("333333", 600);
        QSignalSpy paired(&f.pair, &PairController::paired);
        f.pair.requestCode();
        QTRY_COMPARE(f.pair.code(), QString("333333"));
        QTRY_VERIFY(f.count("pair_poll") >= 1); // waiting answers change nothing
        QCOMPARE(paired.count(), 0);
        const auto poll = f.panel.requests().last();
        QCOMPARE(poll.field("code"), QString("333333"));

        // The new offer goes in ahead of the ready answer, because the controller asks for a fresh
        // code as soon as it has handed over the details and could otherwise get 333333 again.
        f.offer("444444", 600);
        f.panel.setAnswer("pair_poll", QJsonObject{{"status", "ready"},
                                                   {"username", "bob"},
                                                   {"password", "pw"},
                                                   {"code", 915}}); // a number still reads as text
        QTRY_COMPARE(paired.count(), 1);
        QCOMPARE(paired.first(), (QVariantList{"bob", "pw", "915"}));
        QTRY_COMPARE(f.pair.code(), QString("444444"));
    }

    void anExpiredAnswerStartsAgain() {
        PairFixture f;
        f.offer("555555", 600);
        f.pair.requestCode();
        QTRY_COMPARE(f.pair.code(), QString("555555"));
        f.offer("666666", 600);
        f.panel.setAnswer("pair_poll", QJsonObject{{"status", "expired"}});
        QTRY_COMPARE(f.pair.code(), QString("666666"));
    }

    void aSlowPanelNeverHasTwoPollsInFlight() {
        PairFixture f;
        f.offer("777777", 600);
        f.pair.requestCode();
        QTRY_COMPARE(f.pair.code(), QString("777777"));
        // Waits for the first poll to start and then to finish. The panel is made to hang only
        // while no poll is under way, so the one counted below is wholly unanswered.
        QTRY_VERIFY(f.pair.polling() || f.count("pair_poll") > 0);
        QTRY_VERIFY(!f.pair.polling());
        // The panel now takes ten poll periods to give up on a request.
        f.panel.setBehaviour(0, FakePanel::Behaviour::Hang);
        f.panel.clearRequests();
        QTRY_COMPARE(f.count("pair_poll"), 1);
        QVERIFY(f.pair.polling());
        // 200 ms covers six poll periods, so the count would grow here if a new poll did not wait
        // for the old one.
        QTest::qWait(200);
        QCOMPARE(f.count("pair_poll"), 1);
        // The unanswered poll ends at the transport's time limit and the next tick polls again.
        QTRY_VERIFY(f.count("pair_poll") >= 2);
    }

    void anUnreachablePanelKeepsLoadingAndRetries() {
        PairFixture f;
        f.panel.setBehaviour(0, FakePanel::Behaviour::Refuse);
        QSignalSpy changed(&f.pair, &PairController::changed);
        f.pair.requestCode();
        // Every attempt ends without an answer, leaves the card loading and is tried again.
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 3, 5000);
        QVERIFY(f.pair.code().isEmpty());

        // requestCode is not called again, so the code can only come from the controller's own
        // retry. No offer was made either, which leaves the fake panel's default code.
        f.panel.setBehaviour(0, FakePanel::Behaviour::Answer);
        QTRY_COMPARE_WITH_TIMEOUT(f.pair.code(), QString("482913"), 5000);
    }

    void theQrCodeEncodesTheLink() {
        const QImage image = QrCodeItem::render("https://panel.example.com/p?c=482913");
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), image.height());
        // A finder pattern's dark corner just inside the quiet zone, light quiet zone around it.
        QCOMPARE(qGray(image.pixel(2, 2)), 0);
        QCOMPARE(qGray(image.pixel(0, 0)), 255);
        // An empty link must give a null image, not a code that holds nothing.
        QVERIFY(QrCodeItem::render(QString()).isNull());
    }
};

QTEST_MAIN(TestPairController)
#include "tst_pair_controller.moc"
