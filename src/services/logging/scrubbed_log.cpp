/*
 * Passes each Qt log message through the scrubber and on to the handler that was in place before,
 * or to stderr when there was none.
 */
#include "services/logging/scrubbed_log.h"

#include "services/logging/log_scrubber.h"

#include <QtGlobal>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<QtMessageHandler> previous{nullptr};
std::atomic<bool> installed{false};

void scrubbing(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString clean = LogScrubber::scrub(message);
    if (const QtMessageHandler next = previous.load()) {
        next(type, context, clean);
        return;
    }
    const QByteArray line = qFormatLogMessage(type, context, clean).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
}

} // namespace

namespace ScrubbedLog {

void install() {
    // A second installation could store scrubbing as its own previous handler, which would then
    // call itself without end.
    if (installed.exchange(true))
        return;
    previous.store(qInstallMessageHandler(scrubbing));
}

} // namespace ScrubbedLog
