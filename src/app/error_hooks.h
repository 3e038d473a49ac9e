#pragma once

#include "services/faults/fault_report.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>

// The toolkit's error hook: critical log messages from any thread are reported on this
// object's thread, fatal ones leave their text for the crash file (CrashGuard), and every
// message still goes on to the handler that was installed before. Warnings and below are
// silent, and so are the QML engine's warnings: they are not crashes.
class ErrorHooks : public QObject {
    Q_OBJECT
public:
    using Reporter = std::function<void(const FaultReport::Error& error, const QString& stackTrace,
                                        const QString& library)>;

    explicit ErrorHooks(Reporter reporter, QObject* parent = nullptr);
    // Gives the message handler back to the one before, when it is still this one's.
    ~ErrorHooks() override;

    // Becomes the process's message handler; the latest ErrorHooks installed receives.
    void install();
    // Reports now, on the calling thread; what the report itself logs is not reported again.
    void report(const FaultReport::Error& error, const QString& stackTrace, const QString& library);

private:
    static void _handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    Reporter _reporter;
    std::atomic_bool _reporting{false};
    bool _installed = false;
};
