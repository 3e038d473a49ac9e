/*
 * Turns a download's state into the words, figures and icon names a screen shows. stateKey picks
 * the translation key that statusLine puts first, percent and sizeText supply the figures, and
 * leftToRight wraps those before they are joined into Arabic text. rowIcon and button read the
 * status on their own, in a test order that differs from stateKey's. No state is kept between
 * calls.
 */
#include "controllers/downloads/download_look.h"

#include "l10n/tr.h"

#include <cmath>

namespace {

// Numbers read left to right in a right-to-left line too: marks keep "700 MB" and "42%" whole.
QString leftToRight(const QString& text, const QString& lang) {
    if (lang != QLatin1String("ar") || text.isEmpty())
        return text;
    return QChar(0x200E) + text + QChar(0x200E);
}

} // namespace

namespace DownloadLook {

QString stateKey(const Download& d) {
    if (d.status == DownloadState::Complete)
        return QStringLiteral("downloaded");
    // Tested before the paused and failed states, so a download with waiting set reads as queued
    // whatever those say.
    if (d.waiting)
        return QStringLiteral("downloadQueued");
    if (d.status == DownloadState::Paused)
        return QStringLiteral("downloadPaused");
    if (DownloadStates::isFailedGroup(d.status))
        return QStringLiteral("downloadFailed");
    return QStringLiteral("downloading");
}

int percent(const Download& d) {
    // Rounds to the nearest whole number, so 0.424 gives 42 and 0.996 already gives 100 while the
    // download is unfinished.
    return int(std::lround(d.progress * 100));
}

QString sizeText(qint64 bytes) {
    constexpr qint64 kGiB = 1'073'741'824;
    constexpr qint64 kMiB = 1'048'576;
    if (bytes <= 0)
        return {};
    // The unit is chosen before rounding: 1,610,612,736 bytes give "1.5 GB", while one byte under
    // 1 GiB gives "1024 MB".
    if (bytes >= kGiB)
        return QString::number(double(bytes) / double(kGiB), 'f', 1) + QStringLiteral(" GB");
    return QString::number(std::lround(double(bytes) / double(kMiB))) + QStringLiteral(" MB");
}

QString statusLine(const Download& d, const QString& lang) {
    QStringList parts{Tr::text(lang, stateKey(d))};
    if (d.status != DownloadState::Complete)
        parts << leftToRight(QString::number(percent(d)) + QLatin1Char('%'), lang);
    const QString size = sizeText(d.expectedSize);
    if (!size.isEmpty())
        parts << leftToRight(size, lang);
    // Right-to-left marks keep the separators, and so the order of the parts, right to left.
    const QString rtl = lang == QLatin1String("ar") ? QString(QChar(0x200F)) : QString();
    return parts.join(rtl + QStringLiteral("  ·  ") + rtl);
}

QString rowIcon(const Download& d) {
    if (d.status == DownloadState::Complete)
        return QStringLiteral("play_arrow");
    if (d.status == DownloadState::Paused || DownloadStates::isFailedGroup(d.status))
        return QStringLiteral("refresh");
    return QStringLiteral("pause");
}

Button button(const std::optional<Download>& d, const QString& lang) {
    using A = Button::Action;
    if (!d)
        return {Tr::text(lang, QStringLiteral("downloadAction")), QStringLiteral("download"),
                A::Start};
    // Failure is tested before waiting here, so a failed download offers Start even with waiting
    // set.
    if (DownloadStates::isFailedGroup(d->status))
        return {Tr::text(lang, QStringLiteral("downloadRetry")), QStringLiteral("refresh"),
                A::Start};
    if (d->status == DownloadState::Complete)
        return {Tr::text(lang, QStringLiteral("downloaded")), QStringLiteral("download_done"),
                A::None};
    if (d->waiting)
        return {Tr::text(lang, QStringLiteral("downloadQueued")), QStringLiteral("schedule"),
                A::None};
    // Reached only by a download that is neither failed, complete nor waiting, so both labels
    // below end in the percentage, such as " 42%".
    const QString share =
        QLatin1Char(' ') + leftToRight(QString::number(percent(*d)) + QLatin1Char('%'), lang);
    if (d->status == DownloadState::Paused)
        return {Tr::text(lang, QStringLiteral("downloadPaused")) + share,
                QStringLiteral("play_arrow"), A::Resume};
    return {Tr::text(lang, QStringLiteral("downloading")) + share, QStringLiteral("pause"),
            A::Pause};
}

} // namespace DownloadLook
