#pragma once

#include "services/faults/fault_report.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The crash files that earlier runs left (CrashGuard), read once at start and removed, so that
// no crash is reported twice.
class CrashFiles {
public:
    struct Crash {
        FaultReport::Error error; // the signal name and the message line
        QString stackTrace;       // the backtrace, one frame a line
    };

    explicit CrashFiles(QString folder);

    // The application data folder, where the program's own run keeps them.
    static QString defaultFolder();

    // Every crash file of the folder, oldest first, each deleted once read. A file that is not
    // a crash file's shape is deleted too and left out.
    QList<Crash> takeAll();

    // A file's text as (signal, message, stack); nothing when it is not a crash file.
    static std::optional<Crash> parse(const QByteArray& content);

private:
    QString _folder;
};
