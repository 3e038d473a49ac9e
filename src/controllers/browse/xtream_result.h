#pragma once

#include "services/xtream/xtream_exception.h"

#include <QFuture>
#include <QString>

#include <optional>

// The answer of a finished request, or none with what the viewer is told: the client's own
// code (a translation key), else "no connection".
template <typename T> std::optional<T> xtreamResult(QFuture<T> future, QString* error) {
    try {
        future.waitForFinished(); // rethrows a stored failure
        if (future.resultCount() > 0)
            return future.result();
    } catch (const XtreamException& e) {
        *error = e.code();
        return std::nullopt;
    } catch (...) {
    }
    *error = XtreamException::connectionError;
    return std::nullopt;
}
