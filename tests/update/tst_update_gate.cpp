#include "../accounts/app_state_fixture.h"
#include "services/update/update_gate.h"

#include <QSignalSpy>

// The gate on a real AppState whose panel sends update offers.
class TestUpdateGate : public QObject {
    Q_OBJECT

    struct Gate {
        AppStateFixture f;
        UpdateGate gate;
        QList<QUrl> opened;
        QSet<QString> opens; // addresses the system can open

        Gate() {
            gate.setPanel(f.state->panel());
            gate.setOpener([this](const QUrl& url) {
                opened << url;
                return opens.contains(url.toString());
            });
        }
        // The panel's configuration now carries `update` (null: no offer).
        void offer(const QJsonValue& update) {
            f.panel.setAnswer("config", QJsonObject{{"update", update}});
            f.wait(f.state->panel()->loadPanelInfo().future());
        }
        QString shownTitle() {
            QCoreApplication::processEvents();
            return gate.offer().value("title", "<none>").toString();
        }
    };

    static QJsonObject update(const QString& mode, const QString& title,
                              const QString& url = "https://example.com/get") {
        return {{"mode", mode}, {"title", title}, {"text", ""}, {"url", url}, {"min", "3.0"}};
    }

private slots:
    void anOptionalOfferPutOffStaysAwayUntilItChangesOrTheNextStart() {
        Gate g;
        QCOMPARE(g.shownTitle(), QString("<none>"));
        g.offer(update("optional", "New"));
        QTRY_COMPARE(g.shownTitle(), QString("New"));
        QCOMPARE(g.gate.offer().value("force").toBool(), false);
        g.gate.putOff();
        QCOMPARE(g.shownTitle(), QString("<none>"));

        // The same offer again is still put off; any changed field brings it back.
        g.offer(update("optional", "New"));
        QCOMPARE(g.shownTitle(), QString("<none>"));
        g.offer(update("optional", "New", "https://example.com/other"));
        QTRY_COMPARE(g.shownTitle(), QString("New"));

        // Putting off lasts for this run: a new gate (the next start) shows it again.
        g.gate.putOff();
        UpdateGate next;
        next.setPanel(g.f.state->panel());
        QTRY_COMPARE(next.offer().value("title").toString(), QString("New"));
    }

    void aForcedOfferCannotBePutOffAndLeavesWhenWithdrawn() {
        Gate g;
        g.offer(update("force", "Must"));
        QTRY_COMPARE(g.shownTitle(), QString("Must"));
        g.gate.putOff();
        QCOMPARE(g.shownTitle(), QString("Must"));
        g.offer(QJsonValue::Null);
        QTRY_COMPARE(g.shownTitle(), QString("<none>"));
    }

    void aChangedOfferReplacesTheShownOne() {
        Gate g;
        g.offer(update("optional", "First"));
        QTRY_COMPARE(g.shownTitle(), QString("First"));
        g.offer(update("force", "Second"));
        QTRY_COMPARE(g.shownTitle(), QString("Second"));
    }

    // The offer waits while any player is open and comes once the last one closes, also when
    // the panel changed it meanwhile.
    void noOfferWhileAPlayerIsOpen() {
        Gate g;
        g.gate.playerOpened();
        g.gate.playerOpened();
        g.offer(update("optional", "New"));
        QCOMPARE(g.shownTitle(), QString("<none>"));
        g.gate.playerClosed();
        QCOMPARE(g.shownTitle(), QString("<none>"));
        g.offer(update("optional", "Newer"));
        g.gate.playerClosed();
        QTRY_COMPARE(g.shownTitle(), QString("Newer"));
        // A stray close does not count below zero.
        g.gate.playerClosed();
        QCOMPARE(g.gate.playerOpen(), 0);
    }

    // Every field empty is still an optional offer; the page fills in the title.
    void anEmptyOfferIsOptional() {
        Gate g;
        g.offer(QJsonObject{});
        QTRY_COMPARE(g.shownTitle(), QString(""));
        QCOMPARE(g.gate.offer().value("force").toBool(), false);
        QVERIFY(!g.gate.openOffer());
        QVERIFY(g.opened.isEmpty());
    }

    void storeLinksFallBackToTheirWebPages_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("tried");
        QTest::newRow("opens at once")
            << "https://example.com/get" << QStringList{"https://example.com/get"};
        QTest::newRow("play store")
            << "market://details?id=x"
            << QStringList{"market://details?id=x",
                           "https://play.google.com/store/apps/details?id=x"};
        QTest::newRow("amazon store")
            << "amzn://apps/android?p=x"
            << QStringList{"amzn://apps/android?p=x",
                           "https://www.amazon.com/gp/mas/dl/android?p=x"};
        QTest::newRow("other address not retried")
            << "ftp://example.com/app" << QStringList{"ftp://example.com/app"};
    }
    void storeLinksFallBackToTheirWebPages() {
        QFETCH(QString, url);
        QFETCH(QStringList, tried);
        Gate g;
        g.opens = {"https://example.com/get"};
        g.offer(update("optional", "New", url));
        QTRY_COMPARE(g.shownTitle(), QString("New"));
        g.gate.openOffer();
        QStringList asked;
        for (const QUrl& u : g.opened)
            asked << u.toString();
        QCOMPARE(asked, tried);
        // Opening never closes the page.
        QCOMPARE(g.shownTitle(), QString("New"));
    }
};

QTEST_MAIN(TestUpdateGate)
#include "tst_update_gate.moc"
