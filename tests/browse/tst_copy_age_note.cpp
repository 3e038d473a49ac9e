/*
 * Checks copyAgeNote() from a table: each row holds a language, an age in seconds and the exact
 * note expected. The test turns the age into two moments, the copy's and the present one, and
 * passes both in, so the real clock plays no part.
 */
#include "controllers/browse/copy_age_note.h"

#include <QTest>

// How old the kept lists read: the unit changes at the hour and at the day, Arabic's counted
// forms after "ago", and a clock set back reads as just now.
class TestCopyAgeNote : public QObject {
    Q_OBJECT

private slots:
    void ageReadsInTheLanguage_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("note");
        const auto row = [](const char* lang, qint64 seconds, const char* note) {
            QTest::addRow("%s %lld s", lang, static_cast<long long>(seconds))
                << QString(lang) << seconds << QString::fromUtf8(note);
        };
        row("en", 59, "Updated just now");
        row("en", -600, "Updated just now");
        row("en", 60, "Updated 1 min ago");
        // This is 3599 seconds, the last age told in minutes: units are cut down, not rounded up
        // to an hour.
        row("en", 59 * 60 + 59, "Updated 59 min ago");
        row("en", 60 * 60, "Updated 1 hour ago");
        row("en", 24 * 3600 - 1, "Updated 23 hours ago");
        row("en", 24 * 3600, "Updated 1 day ago");
        row("ar", 30, "آخر تحديث قبل لحظات");
        row("ar", 60, "آخر تحديث قبل دقيقة");
        row("ar", 2 * 60, "آخر تحديث قبل دقيقتين");
        row("ar", 5 * 60, "آخر تحديث قبل 5 دقائق");
        row("ar", 11 * 60, "آخر تحديث قبل 11 دقيقة");
        row("ar", 2 * 3600, "آخر تحديث قبل ساعتين");
        row("ar", 3 * 24 * 3600, "آخر تحديث قبل 3 أيام");
    }
    void ageReadsInTheLanguage() {
        QFETCH(QString, lang);
        QFETCH(qint64, seconds);
        QFETCH(QString, note);
        // A fixed present gives the same result on any day. Subtracting -600 puts the copy ten
        // minutes ahead of it, the clock set back.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
        QCOMPARE(copyAgeNote(lang, now.addSecs(-seconds), now), note);
    }
};

QTEST_MAIN(TestCopyAgeNote)
#include "tst_copy_age_note.moc"
