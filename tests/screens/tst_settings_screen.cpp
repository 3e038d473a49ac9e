#include "controllers/settings/support_chat.h"
#include "screen_harness.h"

#include <QDir>

// The settings section of the real program: every choice changes what is marked and what is
// stored (and so what the next start reads), the language flips the page, the layout follows
// the width, and the support chat follows the provider's number.
class TestSettingsScreen : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ScreenHarness> _settings(const QString& language = "en",
                                             const QString& appearance = "light") {
        auto h = std::make_unique<ScreenHarness>();
        h->server.setCatalogue(FakeXtreamCatalogue::sample());
        h->deploymentExtra.insert("supportUrl", "https://chat.example.com/");
        h->seed({h->account("a1")}, "a1");
        h->start(false, language);
        h->startup->settings()->setAppearance(appearance);
        if (!h->showApp() || !QTest::qWaitFor([&] { return h->item("tab_settings"); }))
            return nullptr;
        h->click(h->item("tab_settings"));
        if (!QTest::qWaitFor([&] { return h->focusName() == "choice_language_ar"; }))
            return nullptr;
        return h;
    }
    static bool selected(ScreenHarness& h, const QString& name) {
        QQuickItem* tile = h.anywhere(name);
        return tile && tile->property("selected").toBool();
    }
    // The focus goes to the control and the remote's OK activates it.
    static void activate(ScreenHarness& h, const QString& name) {
        QQuickItem* tile = h.anywhere(name);
        QVERIFY2(tile, qPrintable(name));
        tile->forceActiveFocus();
        QTRY_COMPARE(h.focusName(), name);
        h.key(Qt::Key_Return);
    }
    static QString label(QQuickItem* tile) {
        return tile ? tile->property("label").toString() : QString();
    }

private slots:

    // Each group: the new choice is marked alone, Settings holds it, the store holds it, and a
    // fresh Settings loading that store (the next start) reads it back.
    void eachChoiceIsShownStoredAndKept_data() {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("language") << "choice_language_ar"
                                  << "choice_language_en"
                                  << "language"
                                  << "language" << QVariant("ar");
        QTest::newRow("appearance") << "choice_appearance_dark"
                                    << "choice_appearance_light"
                                    << "appearance"
                                    << "appearance" << QVariant("dark");
        QTest::newRow("palette") << "swatch_blue"
                                 << "swatch_gold"
                                 << "paletteId"
                                 << "palette" << QVariant("blue");
        QTest::newRow("live format") << "choice_liveFormat_m3u8"
                                     << "choice_liveFormat_ts"
                                     << "liveFormat"
                                     << "liveFormat" << QVariant("m3u8");
        QTest::newRow("decoder") << "choice_decoder_software"
                                 << "choice_decoder_compat"
                                 << "decoder"
                                 << "decoder" << QVariant("software");
        QTest::newRow("audio") << "choice_audioLang_en"
                               << "choice_audioLang_none"
                               << "audioLang"
                               << "audioLang" << QVariant("en");
        QTest::newRow("subtitles off") << "choice_subLang_off"
                                       << "choice_subLang_none"
                                       << "subLang"
                                       << "subLang" << QVariant("off");
        QTest::newRow("subtitle size") << "subtitleSize_3"
                                       << "subtitleSize_1"
                                       << "subtitleScale"
                                       << "subtitleScale" << QVariant(1.6);
    }
    void eachChoiceIsShownStoredAndKept() {
        QFETCH(QString, tile);
        QFETCH(QString, before);
        QFETCH(QString, property);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        auto h = _settings("en");
        QVERIFY(h);
        QVERIFY(selected(*h, before));
        QVERIFY(!selected(*h, tile));
        activate(*h, tile);
        QTRY_VERIFY(selected(*h, tile));
        QVERIFY(!selected(*h, before));
        Settings* settings = h->startup->settings();
        QCOMPARE(settings->property(qPrintable(property)), value);
        h->startup->preferences()->flush();
        Preferences reopened(h->dir.filePath("ombrix.ini"));
        QCOMPARE(reopened.value(key).toString(), value.toString());
        Settings next;
        next.load(&reopened);
        QCOMPARE(next.property(qPrintable(property)), value);
    }

    // Arabic turns the page right to left with Arabic texts; the language choices keep their
    // own names; the identity line stays left to right with the MAC and the version.
    void languageFlipsThePageAtOnce() {
        auto h = _settings("en");
        QVERIFY(h);
        QCOMPARE(h->text("settingsTitle"), QString("Settings"));
        const QString identity = h->text("identityLine");
        QVERIFY(identity.contains("MAC: " + h->state()->panel()->mac()));
        QVERIFY(identity.contains("Version 2.9.5"));
        activate(*h, "choice_language_ar");
        QTRY_COMPARE(h->text("settingsTitle"), QString("الإعدادات"));
        QCOMPARE(label(h->anywhere("choice_language_ar")), QString("العربية"));
        QCOMPARE(label(h->anywhere("choice_language_en")), QString("English"));
        QCOMPARE(label(h->anywhere("choice_audioLang_en")), QString("English"));
        // Mirrored: the account button is now on the left of the title.
        QQuickItem* account = h->item("accountButton");
        QQuickItem* title = h->item("settingsTitle");
        QVERIFY(account->mapToScene({0, 0}).x() < title->mapToScene({0, 0}).x());
    }

    // Values outside the lists mark nothing; the empty values have their own texts.
    void unlistedValuesMarkNothing() {
        auto h = _settings("en");
        QVERIFY(h);
        QCOMPARE(label(h->anywhere("choice_audioLang_none")), QString("As in the file"));
        QCOMPARE(label(h->anywhere("choice_subLang_none")), QString("App language"));
        QVERIFY(selected(*h, "subtitleSize_1"));
        h->startup->settings()->setSubtitleScale(1.25);
        h->startup->settings()->setPalette("pink");
        for (int i = 0; i < 4; ++i)
            QTRY_VERIFY(!selected(*h, QString("subtitleSize_%1").arg(i)));
        for (const char* id : {"gold", "blue", "ruby", "emerald", "purple", "silver"})
            QVERIFY(!selected(*h, QString("swatch_") + id));
    }

    // Two columns above 760 wide, one at 760; without a support number the support card is
    // gone and the right column ends with the player card.
    void columnsFollowTheWidth() {
        auto h = _settings("en");
        QVERIFY(h);
        QQuickItem* screen = h->item("settingsScreen");
        h->view.resize(761, 700);
        QTRY_COMPARE(screen->width(), 761.0);
        QTRY_VERIFY(h->item("endColumn"));
        QVERIFY(h->item("playerCard"));
        QVERIFY(!h->item("supportCard"));
        QCOMPARE(h->item("playerCard")->mapToScene({0, 0}).y(),
                 h->item("appearanceCard")->mapToScene({0, 0}).y());
        h->view.resize(760, 700);
        QTRY_VERIFY(!h->item("endColumn"));
        QTRY_VERIFY(h->item("playerCard"));
        QVERIFY(h->item("playerCard")->mapToScene({0, 0}).y() >
                h->item("appearanceCard")->mapToScene({0, 0}).y());
    }

    // The chat address carries the bare international number; no number, no chat.
    void supportChatAddresses_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("url");
        QTest::newRow("spaces and plus") << "https://chat.example.com/"
                                         << "+966 50 123 4567"
                                         << "https://chat.example.com/966501234567";
        QTest::newRow("dashes and brackets") << "https://chat.example.com"
                                             << "(971) 50-12-34"
                                             << "https://chat.example.com/971501234";
        QTest::newRow("international 00") << "https://chat.example.com"
                                          << "00966501234567"
                                          << "https://chat.example.com/966501234567";
        QTest::newRow("Arabic-Indic digits") << "https://chat.example.com"
                                             << "٩٦٦٥٠"
                                             << "https://chat.example.com/96650";
        QTest::newRow("empty number") << "https://chat.example.com"
                                      << ""
                                      << "";
        QTest::newRow("no digit") << "https://chat.example.com"
                                  << "support"
                                  << "";
        QTest::newRow("no chat service") << ""
                                         << "+966501234567"
                                         << "";
    }
    void supportChatAddresses() {
        QFETCH(QString, service);
        QFETCH(QString, number);
        QFETCH(QString, url);
        const SupportChat chat(service, {});
        QCOMPARE(chat.chatUrl(number).toString(), url);
        QCOMPARE(chat.offered(number), !url.isEmpty());
    }

    // The button opens the chat in the system browser; an empty number shows no button.
    void whatsAppButtonOpensTheChat() {
        auto h = std::make_unique<ScreenHarness>();
        h->deploymentExtra.insert("supportUrl", "https://chat.example.com");
        h->start(false, "en");
        QVERIFY(h->showScene(
            "import QtQuick\nimport Ombrix\nColumn {\n"
            "  WhatsAppButton { objectName: 'withNumber'; number: '+966 50 123 4567' }\n"
            "  WhatsAppButton { objectName: 'empty'; number: '' }\n}\n"));
        QVERIFY(!h->item("empty"));
        QQuickItem* button = h->item("withNumber");
        QVERIFY(button);
        button->forceActiveFocus();
        h->key(Qt::Key_Return);
        QCOMPARE(h->opened, QList<QUrl>{QUrl("https://chat.example.com/966501234567")});
    }

    // The links push the speed-test and hidden-categories screens; back returns to the link.
    void linksOpenTheirScreens() {
        auto h = _settings("en");
        QVERIFY(h);
        for (const QString& link : {"speedTestLink", "hidePackagesLink"}) {
            activate(*h, link);
            QTRY_COMPARE(h->topName(), link == "speedTestLink" ? QString("speedTestScreen")
                                                               : QString("hiddenCategoriesScreen"));
            // Back once the push has ended, as a viewer would.
            QTRY_VERIFY(!h->item("navigator")->property("busy").toBool());
            h->key(Qt::Key_Escape);
            QTRY_COMPARE(h->topName(), QString("startScreen"));
            QTRY_COMPARE(h->focusName(), link);
        }
    }

    // With OMBRIX_SCREENSHOTS set, the section is saved there in Arabic (dark) and English
    // (light).
    void settingsArePictured() {
        const QString shots = qEnvironmentVariable("OMBRIX_SCREENSHOTS");
        if (shots.isEmpty())
            QSKIP("OMBRIX_SCREENSHOTS is not set");
        QDir().mkpath(shots);
        for (const auto& [language, appearance] :
             {std::pair{"ar", "dark"}, std::pair{"en", "light"}}) {
            auto h = _settings(language, appearance);
            QVERIFY(h);
            QTest::qWait(300);
            QVERIFY(h->view.grabWindow().save(
                QString("%1/settings-%2-%3.png").arg(shots, language, appearance)));
        }
    }
};

QTEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
