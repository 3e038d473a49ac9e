/*
 * Turns a diagnosed playback failure into the text and support number for the error view; a reason
 * that the errors do not show gets the general text and no number.
 */
#include "l10n/play_error_message.h"

#include "l10n/tr.h"

namespace PlayError {

Message message(const PlayDiagnosis& diagnosis, const PlayErrors& errors, const QString& language,
                const QString& supportNumber) {
    const QString& reason = diagnosis.reason;
    if (!errors.shows(reason))
        return {Tr::text(language, QStringLiteral("playError")), QString()};
    const QString builtIn = Tr::text(language, QLatin1String("perr_") + reason);
    return {text(reason, builtIn, errors, language, diagnosis.info),
            reason == QLatin1String("offline") ? QString() : supportNumber};
}

} // namespace PlayError
