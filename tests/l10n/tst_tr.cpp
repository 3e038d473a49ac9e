/*
 * Checks the Arabic and English text tables, the choice of language, the plural forms and the date
 * and duration formats. The static Tr functions are tested first, then the Translator object that
 * ties them to Settings. The current language has two sources here: Tr::lang reads the default
 * QLocale, while a Translator reads the stored setting and signals when its language changes.
 * Expected values are written out by hand, so a changed text, key or format has to be changed here
 * as well.
 */
#include "l10n/formatters.h"
#include "l10n/plural_forms.h"
#include "l10n/tr.h"
#include "l10n/translator.h"
#include "services/settings/settings.h"

#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The keys of the tables, in table order, as the screens know them.
const QStringList kKeys{
    "matches",
    "matchesCard",
    "matchesCardSub",
    "matchesSub",
    "today",
    "noMatches",
    "matchesError",
    "matchesOff",
    "updatedAt",
    "sort_server",
    "liveSub",
    "moviesSub",
    "seriesSub",
    "appearance",
    "appearance_light",
    "appearance_dark",
    "appearance_system",
    "goodMorning",
    "goodEvening",
    "whatToWatch",
    "recentlyAdded",
    "lastWatched",
    "useServerUrl",
    "useHostCode",
    "useHostCodeC",
    "editOrder",
    "orderDone",
    "resetOrder",
    "epgTitle",
    "epgNow",
    "epgNext",
    "epgNone",
    "searchEverything",
    "searchChannels",
    "searchMovies",
    "searchSeries",
    "categories",
    "channels",
    "items",
    "pressToWatch",
    "loginWelcome",
    "macHint",
    "macAutoHint",
    "loginSubtitleNew",
    "playerSection",
    "results",
    "noResults",
    "downloads",
    "downloadAction",
    "downloading",
    "downloadPaused",
    "downloadQueued",
    "downloaded",
    "downloadFailed",
    "downloadRetry",
    "deleteDownload",
    "noDownloads",
    "downloadsHint",
    "live",
    "autoServer",
    "serverPick",
    "loginSubtitlePanel",
    "cancel",
    "done",
    "home",
    "sort",
    "sort_added",
    "sort_az",
    "sort_za",
    "sort_rating",
    "contactWhatsApp",
    "scanToChat",
    "deviceInfo",
    "content",
    "hidePackages",
    "hidePackagesHint",
    "showAll",
    "hideAll",
    "hiddenCount",
    "hidden",
    "visible",
    "speedTest",
    "speedIdle",
    "speedFailed",
    "speedNoHost",
    "speedTimeout",
    "speedUnreachable",
    "speedBadAnswer",
    "speedNoData",
    "ping",
    "download",
    "upload",
    "startTest",
    "testAgain",
    "speed4k",
    "speedHd",
    "speedSd",
    "speedLow",
    "speedHint",
    "recent",
    "continueWatching",
    "resumeFrom",
    "startOver",
    "addFavorite",
    "removeFavorite",
    "audio",
    "subtitles",
    "subtitleSize",
    "noOtherAudio",
    "noSubtitles",
    "size_0",
    "size_1",
    "size_2",
    "size_3",
    "tracks",
    "auto",
    "off",
    "close",
    "continueEp",
    "activeConnections",
    "daysLeft",
    "days",
    "trial",
    "subscription",
    "movies",
    "series",
    "playlist",
    "settings",
    "reload",
    "exit",
    "exitTitle",
    "exitAsk",
    "yes",
    "no",
    "streamInfo",
    "infoEngine",
    "infoPicture",
    "infoVideo",
    "infoAudio",
    "infoNet",
    "infoBuffer",
    "infoDropped",
    "infoDecoder",
    "infoLoading",
    "infoGood",
    "infoSlowNet",
    "infoSlowServer",
    "audioLang",
    "audioLang_",
    "audioLang_ar",
    "audioLang_en",
    "audioLangHint",
    "subLang",
    "subLang_",
    "subLang_ar",
    "subLang_en",
    "subLang_off",
    "subLangHint",
    "updateTitle",
    "updateNow",
    "updateLater",
    "updateYours",
    "updateNeeded",
    "expires",
    "unlimited",
    "welcome",
    "pairTitle",
    "pairHint",
    "pairOr",
    "pairWait",
    "pairLoading",
    "loginTitle",
    "loginSubtitle",
    "playlistName",
    "server",
    "serverOptional",
    "resellerCode",
    "codeRequired",
    "codeInvalid",
    "codeUnavailable",
    "resellerCodeC",
    "codeRequiredC",
    "codeInvalidC",
    "codeUnavailableC",
    "serverHint",
    "username",
    "password",
    "loginBtn",
    "xtreamTile",
    "m3uTile",
    "loginSubtitleM3u",
    "playlistLink",
    "playlistLinkHint",
    "guideLink",
    "guideLinkHint",
    "playlistUnreachable",
    "playlistInvalid",
    "playlistEmpty",
    "playlistTooLarge",
    "required",
    "invalidLogin",
    "connectionError",
    "search",
    "all",
    "favorites",
    "noItems",
    "retry",
    "play",
    "season",
    "episode",
    "theme",
    "background",
    "bg_sparkle",
    "bg_aurora",
    "bg_waves",
    "bg_plain",
    "bg_custom",
    "customBg",
    "apply",
    "language",
    "liveFormat",
    "player",
    "decoder",
    "engine",
    "frameRate",
    "autoNext",
    "autoNextHint",
    "nextEpisodeIn",
    "playNow",
    "on",
    "frameRate_off",
    "decoderHint",
    "frameRate_auto",
    "frameRate_50",
    "frameRate_60",
    "frameRateHint",
    "engineLive",
    "engineVod",
    "switchToMpv",
    "engine_exo",
    "engine_mpv",
    "engine_external",
    "engine_ios_exo",
    "engine_ios_mpv",
    "engineHint_ios_exo",
    "engineHint_ios_mpv",
    "engineHint_vlc",
    "engineHint_exo",
    "engine_exo2",
    "engineHint_exo2",
    "engineHint_mpv",
    "engineHint_external",
    "externalApp",
    "external_vlc",
    "external_mx",
    "external_ask",
    "externalOpened",
    "externalMissing",
    "decoder_compat",
    "decoder_software",
    "aspect",
    "account",
    "status",
    "maxConnections",
    "managePlaylists",
    "addPlaylist",
    "delete",
    "about",
    "support",
    "version",
    "reloaded",
    "rating",
    "genre",
    "director",
    "cast",
    "playError",
    "perr_expired",
    "perr_banned",
    "perr_limit",
    "perr_stream",
    "perr_server",
    "perr_blocked",
    "perr_offline",
    "reconnecting",
    "live_badge",
    "active",
    "notYetAvailable",
    "crashNotice",
    "crashNoticeTold",
    "otherCategory",
    "removeFromList",
    "keyringUnreadable",
    "editPlaylist",
    "keepPassword",
    "save",
    "fullGuide",
    "guideNow",
    "guideEmpty",
    "watchAgain",
    "catchupMark",
    "programmes",
    "goLive",
    "earlierDay",
    "laterDay",
    "noProgrammes",
    "updatedAgo",
    "updatedJustNow",
    "parentalControl",
    "parentalHint",
    "parentalOn",
    "parentalNoPin",
    "setPin",
    "changePin",
    "parentalSwitchOff",
    "enterPin",
    "enterCurrentPin",
    "enterNewPin",
    "confirmNewPin",
    "wrongPin",
    "pinsDoNotMatch",
    "pinWait",
    "pinSaved",
    "pinChanged",
    "parentalOff",
    "locked",
    "lockCategory",
    "lockedAsAdult",
    "remindMe",
    "cancelReminder",
    "reminderStarting",
    "watch",
    "dismiss",
    "yesterday",
    "tomorrow",
    "previousDay",
    "nextDay",
    "record",
    "stopRecording",
    "recordings",
    "recordProgramme",
    "cancelRecording",
    "recordingNow",
    "recordingPart",
    "recordingScheduledAt",
    "recordingDone",
    "recordingOneConnection",
    "recordingConnections",
    "recordAnyway",
    "recordingDiskFull",
    "recordingNoData",
    "recordingNoAccount",
    "recordingMissed",
    "keepRecordingTitle",
    "keepRecordingBody",
    "keepRecording",
    "recordingMarginBefore",
    "recordingMarginAfter",
};

} // namespace

// A slot whose name ends in _data fills the table for the slot of the same name, which then runs
// once for each row. The types streamed into a row must match the column types, and QFETCH must
// name the same types again.
class TestTr : public QObject {
    Q_OBJECT

private slots:
    // List equality includes order, so a new key has to be put into kKeys at the same position as
    // in the tables, and the count below raised with it. Sorting either side would break the
    // comparison.
    void tablesHoldExactlyTheListedKeys() {
        QCOMPARE(kKeys.size(), 357);
        QCOMPARE(Tr::keys("ar"), kKeys);
        // The English table is the Arabic one without this single key. Working on a copy keeps
        // kKeys whole, and the remaining keys must still follow in the same order.
        QStringList english = kKeys;
        english.removeOne("engineHint_vlc");
        QCOMPARE(Tr::keys("en"), english);
        for (const QString& lang : {QStringLiteral("ar"), QStringLiteral("en")}) {
            // This catches keys with an empty text. A key that is absent would come back as its
            // own name and pass as non-empty, which is why the key lists are compared first.
            for (const QString& key : Tr::keys(lang))
                QVERIFY2(!Tr::text(lang, key).isEmpty(), qPrintable(lang + ":" + key));
        }
    }

    // The rows fix what a lookup gives when it finds nothing: the key itself, never an empty
    // string, so a gap shows up on screen as a readable name.
    void lookup_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        QTest::newRow("english") << "en"
                                 << "loginTitle"
                                 << "Sign in";
        QTest::newRow("arabic") << "ar"
                                << "required"
                                << "هذا الحقل مطلوب";
        QTest::newRow("arabic-only key in arabic")
            << "ar"
            << "engineHint_vlc"
            << "محرك VLC داخل التطبيق. سلس على أجهزة TV Box ويدعم الصوت والترجمة.";
        // English does not borrow the Arabic text for a key that only Arabic has; the result is
        // the same as for an unknown key.
        QTest::newRow("arabic-only key in english: the bare key") << "en"
                                                                  << "engineHint_vlc"
                                                                  << "engineHint_vlc";
        QTest::newRow("missing key, english") << "en"
                                              << "noSuchKey"
                                              << "noSuchKey";
        QTest::newRow("missing key, arabic") << "ar"
                                             << "noSuchKey"
                                             << "noSuchKey";
        // Lookup leaves {url} in place, so filling it in is up to the caller, and a translation
        // must keep the placeholder spelled the same way.
        QTest::newRow("placeholders untouched") << "ar"
                                                << "pairOr"
                                                << "أو افتح {url} واكتب الرمز";
        // Such keys are a prefix plus a setting's value: "appearance_" and "system" give
        // "appearance_system". Renaming a stored value therefore means renaming its key in both
        // tables.
        QTest::newRow("composed key") << "en"
                                      << "appearance_system"
                                      << "Automatic";
        // An empty setting value leaves just the prefix, so "subLang_" with its trailing
        // underscore is a real key and must stay in the tables.
        QTest::newRow("empty setting value") << "en"
                                             << "subLang_"
                                             << "App language";
        // The name of a language is written in that language whatever the interface uses, so the
        // English table holds Arabic script here.
        QTest::newRow("language names fixed") << "en"
                                              << "audioLang_ar"
                                              << "العربية";
        // Tr::text treats every code but "ar" as English, whereas Tr::resolveLanguage turns "fr"
        // into "ar". A stored value therefore has to be resolved before it is used for a lookup,
        // or an unknown language would read English instead of Arabic.
        QTest::newRow("a code other than ar reads english") << "fr"
                                                            << "loginTitle"
                                                            << "Sign in";
    }

    void lookup() {
        QFETCH(QString, lang);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(Tr::text(lang, key), expected);
    }

    // Tr::lang and Tr::tr take no language argument and follow QLocale's default, so changing that
    // default is enough to switch them, with no Settings or Translator involved.
    void currentLanguageComesFromTheLocale() {
        // A default-constructed QLocale is a copy of the current default, so it has to be taken
        // before the first setDefault.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::English));
        QCOMPARE(Tr::lang(), QString("en"));
        QCOMPARE(Tr::tr("exit"), QString("EXIT"));
        QLocale::setDefault(QLocale(QLocale::Arabic));
        QCOMPARE(Tr::lang(), QString("ar"));
        QCOMPARE(Tr::tr("exit"), QString("خروج"));
        // The default locale is shared by the whole process; left on Arabic, it would carry over
        // into the tests that run after this one.
        QLocale::setDefault(saved);
    }

    // Any stored text ends up as one of two codes. A region and capitals do not matter for English
    // ("en_US" and "EN" both give "en"), and whatever is not recognised, the empty string
    // included, becomes Arabic.
    void storedLanguageResolves_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("lang");
        QTest::newRow("ar") << "ar"
                            << "ar";
        QTest::newRow("en") << "en"
                            << "en";
        QTest::newRow("unknown is arabic") << "fr"
                                           << "ar";
        QTest::newRow("empty is arabic") << ""
                                         << "ar";
        QTest::newRow("english with a region") << "en_US"
                                               << "en";
        QTest::newRow("english in capitals") << "EN"
                                             << "en";
        QTest::newRow("arabic with a region") << "ar_SA"
                                              << "ar";
    }

    void storedLanguageResolves() {
        QFETCH(QString, stored);
        QFETCH(QString, lang);
        QCOMPARE(Tr::resolveLanguage(stored), lang);
    }

    // Walks one Translator through fr, en, en again and de. The resolved languages are ar, en, en
    // and ar, so there are two changes to report after the spy is attached.
    void translatorFollowsTheSetting() {
        Settings settings;
        // Set before the Translator exists, which shows that it takes up the value already stored
        // and does not wait for the first change.
        settings.setLanguage("fr");
        Translator translator(&settings);
        QCOMPARE(translator.lang(), QString("ar"));
        QCOMPARE(translator.text("yes"), QString("نعم"));

        // Attached after the first checks, so the counts cover just the changes made below.
        QSignalSpy spy(&translator, &Translator::langChanged);
        settings.setLanguage("en");
        // No event loop runs in between, so the signal has to be emitted within setLanguage
        // itself.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(translator.text("yes"), QString("Yes"));
        settings.setLanguage("en"); // unchanged: nobody is told
        // Another setting changes here; langChanged must stay quiet, or every text bound to it
        // would be evaluated again for nothing.
        settings.setAppearance("dark");
        QCOMPARE(spy.count(), 1);
        // An unknown code still counts as a change, because the resolved language moves from "en"
        // back to "ar".
        settings.setLanguage("de"); // back to Arabic
        QCOMPARE(spy.count(), 2);
        QCOMPARE(translator.lang(), QString("ar"));
    }

    void dates_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        // Day and month are both below ten and differ, so the row proves the padding and the order
        // at once: 5 March gives 05/03, not 03/05.
        QTest::newRow("padded") << QDate(2024, 3, 5) << "05/03/2024";
        QTest::newRow("two digits") << QDate(2031, 12, 25) << "25/12/2031";
    }

    void dates() {
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(formatDate(date), expected);
    }

    void durations_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("expected");
        // Milliseconds per second, minute and hour. Being qint64, they also give the sums below
        // the type the "ms" column asks for.
        const qint64 s = 1000, m = 60 * s, h = 60 * m;
        // Below one hour there is no hour part: 59 minutes and 5 seconds are 3,545,000 ms and give
        // "59:05".
        QTest::newRow("under an hour") << 59 * m + 5 * s << "59:05";
        QTest::newRow("exactly an hour") << h << "1:00:00";
        // With an hour part, minutes and seconds keep two digits while the hour does not:
        // 3,723,000 ms is 3600 + 120 + 3 seconds, so "1:02:03".
        QTest::newRow("hours unpadded") << h + 2 * m + 3 * s << "1:02:03";
        QTest::newRow("many hours") << 12 * h + 9 * s << "12:00:09";
        QTest::newRow("seconds only") << 7 * s << "00:07";
        // 7,199,900 ms is a tenth of a second short of two hours. Rounding would give "2:00:00";
        // dropping the 900 ms keeps "1:59:59".
        QTest::newRow("truncated, not rounded") << h + 59 * m + 59 * s + 900 << "1:59:59";
        // The cast is needed: a plain 0 is an int, which does not match the qint64 column.
        QTest::newRow("zero") << qint64(0) << "00:00";
        // A position or length below zero must not print a minus sign, so it is shown like zero.
        QTest::newRow("negative counts as zero") << -5 * s << "00:00";
    }

    void durations() {
        QFETCH(qint64, ms);
        QFETCH(QString, expected);
        QCOMPARE(formatDuration(ms), expected);
    }

    // Counts take the language's plural form: Arabic's six by the last two digits, English's two.
    void countedWords_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("seasons");
        // Names each row after its language and count, for example "ar 103", and passes the form
        // as an int, the type countedWords compares with.
        const auto row = [](const char* lang, qint64 n, PluralForm form, const char* text) {
            QTest::addRow("%s %lld", lang, static_cast<long long>(n))
                << QString(lang) << n << static_cast<int>(form) << QString::fromUtf8(text);
        };
        // English uses the singular for exactly 1. Zero takes the plural, and so does 101,
        // although it ends in 1.
        row("en", 0, PluralForm::Other, "0 seasons");
        row("en", 1, PluralForm::One, "1 season");
        row("en", 3, PluralForm::Other, "3 seasons");
        row("en", 101, PluralForm::Other, "101 seasons");
        // Arabic has its own texts for exactly 0, 1 and 2, and these carry no digit, so a caller
        // must not put the number in front itself.
        row("ar", 0, PluralForm::Zero, "لا مواسم");
        row("ar", 1, PluralForm::One, "موسم واحد");
        row("ar", 2, PluralForm::Two, "موسمان");
        // From here the last two digits decide: 3 to 10 are Few, and both ends of that range have
        // a row.
        row("ar", 3, PluralForm::Few, "3 مواسم");
        row("ar", 10, PluralForm::Few, "10 مواسم");
        // 11 to 99 are Many, again with a row for each end.
        row("ar", 11, PluralForm::Many, "11 موسمًا");
        row("ar", 99, PluralForm::Many, "99 موسمًا");
        // 100 and 102 leave 0 and 2 as their last two digits, yet they are Other: the Zero and Two
        // forms belong to the exact numbers, not to the remainder.
        row("ar", 100, PluralForm::Other, "100 موسم");
        row("ar", 102, PluralForm::Other, "102 موسم");
        // 103 leaves 3 and is Few; 111 leaves 11 and is Many. Both would come out wrong if the
        // whole number were compared with the ranges.
        row("ar", 103, PluralForm::Few, "103 مواسم");
        row("ar", 111, PluralForm::Many, "111 موسمًا");
    }
    void countedWords() {
        QFETCH(QString, lang);
        QFETCH(qint64, count);
        QFETCH(int, form);
        QFETCH(QString, seasons);
        // The form is checked before the text, so a failure tells a wrong plural rule from a wrong
        // word in the table.
        QCOMPARE(static_cast<int>(pluralForm(lang, count)), form);
        QCOMPARE(countText(lang, "seasons", count), seasons);
        // Every counted word has a text for every form; an unknown word is the bare number.
        for (const char* word :
             {"items", "days", "channels", "seconds", "minutesAgo", "hoursAgo", "daysAgo"}) {
            // A bare number is what an unknown word yields, so a text equal to it would mean that
            // the word, or its form for this count, is not in the table.
            const QString text = countText(lang, word, count);
            QVERIFY(!text.isEmpty() && text != QString::number(count));
        }
        QCOMPARE(countText(lang, "unknown", count), QString::number(count));

        Settings settings;
        Translator translator(&settings);
        // Numbers from QML arrive as doubles, hence the cast. The language is passed in, so the
        // result does not depend on what the Settings object holds.
        QCOMPARE(translator.countIn(lang, "seasons", static_cast<double>(count)), seasons);
    }

    void translatorFormatsForQml() {
        Settings settings;
        Translator translator(&settings);
        // One minute before midnight, so the row would show a day shifted by a time zone
        // conversion or by rounding; the time of day itself is dropped.
        QCOMPARE(translator.formatDate(QDateTime(QDate(2024, 3, 5), QTime(23, 59))),
                 QString("05/03/2024"));
        // The same 3,723 seconds as in the durations table, now as a double, must give the same
        // text.
        QCOMPARE(translator.formatDuration(3723000.0), QString("1:02:03"));
    }
};

QTEST_GUILESS_MAIN(TestTr)
#include "tst_tr.moc"
