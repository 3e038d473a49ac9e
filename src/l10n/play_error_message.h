#pragma once

#include "services/faults/play_error.h"

#include <QString>

namespace PlayError {

// What the error view shows: the text, and the support number its chat button is for (empty:
// no button). A class is named only when the panel has switched its texts on; "offline" offers
// no chat, which could not be reached anyway.
struct Message {
    QString text;
    QString support;
};
Message message(const PlayDiagnosis& diagnosis, const PlayErrors& errors, const QString& language,
                const QString& supportNumber);

} // namespace PlayError
