#include "app/error_hooks.h"

#include "services/faults/crash_guard.h"

#include <QMetaObject>
#include <QThread>

#include <cstdio>

namespace {
std::atomic<ErrorHooks*> g_active{nullptr};
QtMessageHandler g_previous = nullptr;
// A message logged while this thread is already inside the handler (by the previous handler,
// say) only goes on, it is not looked at again.
thread_local bool t_inHandler = false;
} // namespace

ErrorHooks::ErrorHooks(Reporter reporter, QObject* parent)
    : QObject(parent), _reporter(std::move(reporter)) {}

ErrorHooks::~ErrorHooks() {
    if (!_installed)
        return;
    ErrorHooks* self = this;
    if (g_active.compare_exchange_strong(self, nullptr)) {
        qInstallMessageHandler(g_previous);
        g_previous = nullptr;
    }
}

void ErrorHooks::install() {
    _installed = true;
    if (g_active.exchange(this) == nullptr)
        g_previous = qInstallMessageHandler(&ErrorHooks::_handle);
}

void ErrorHooks::report(const FaultReport::Error& error, const QString& stackTrace,
                        const QString& library) {
    if (_reporting.exchange(true))
        return;
    _reporter(error, stackTrace, library);
    _reporting = false;
}

void ErrorHooks::_handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!t_inHandler) {
        t_inHandler = true;
        if (type == QtFatalMsg) {
            // Qt aborts once the handlers have run; the crash file carries the text.
            CrashGuard::setMessage(text.toUtf8());
        } else if (ErrorHooks* hooks = g_active.load();
                   type == QtCriticalMsg && hooks &&
                   !(hooks->_reporting && QThread::currentThread() == hooks->thread())) {
            // Release builds of Qt leave the place out unless QT_MESSAGELOGCONTEXT is set.
            const QString stack = context.file ? QStringLiteral("%1:%2 %3")
                                                     .arg(QString::fromUtf8(context.file))
                                                     .arg(context.line)
                                                     .arg(QString::fromUtf8(context.function))
                                               : QString();
            const QString library = QString::fromUtf8(context.category);
            // Messages come from any thread and any depth; the state is the UI thread's.
            QMetaObject::invokeMethod(
                hooks,
                [hooks, text, stack, library] {
                    hooks->report({"QtCritical", text}, stack, library);
                },
                Qt::QueuedConnection);
        }
        t_inHandler = false;
    }
    if (g_previous) {
        g_previous(type, context, text);
    } else {
        const QString line = qFormatLogMessage(type, context, text);
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    }
}
