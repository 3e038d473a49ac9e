#pragma once

#include "models/play_errors.h"
#include "models/user_info.h"
#include "services/xtream/xtream_api.h"

#include <QString>
#include <optional>

// Why a stream would not play, as far as the account's server and the network can tell.
struct PlayDiagnosis {
    std::optional<UserInfo> info; // the account status from the last check
    QString reason;               // one of PlayErrors::codes, or empty: nothing could be found out
};

// The error classes of a failed stream and the text the error view shows for one.
namespace PlayError {

// online is the connectivity answer, asked only when the server did not answer.
QString classify(const XtreamCheck& check, std::optional<bool> online,
                 const QDateTime& now = QDateTime::currentDateTime());

// The class's text: the panel's own in Arabic when it sent one, else builtIn (the translated
// "perr_" text), with "{active}" and "{max}" filled in from info (empty without it).
QString text(const QString& reason, const QString& builtIn, const PlayErrors& errors,
             const QString& language, const std::optional<UserInfo>& info);

} // namespace PlayError
