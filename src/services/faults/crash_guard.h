#pragma once

#include <QString>

// Catches the crashes no exception handler sees (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and
// std::terminate) and leaves a crash file in a folder for the next start to report: the signal
// name, one message line and the backtrace. The process then dies as it would have without it.
//
// The signal handler only opens, writes and closes the file, takes the backtrace and raises the
// signal again: everything else (the file's path, the alternate stack, loading the unwinder)
// is prepared by install().
class CrashGuard {
public:
    // Installs the handlers once per process; the crash file of this run will be
    // folder + "/crash-<pid>-<epoch ms>.txt". False when the folder cannot be made or its path
    // is too long, and nothing is installed.
    static bool install(const QString& folder);
    // Gives the calling thread an alternate signal stack of its own, once per thread and freed
    // when the thread ends, so that a stack overflow there still leaves the crash file: a
    // signal is handled on the stack of the thread it hits, and an overflowed one has no room.
    // The main thread has one from install(); worker threads call this before running our code.
    static void guardThisThread();
    // The file this run would leave; empty before install().
    static QString filePath();
    // The message line of a crash that is about to happen (a fatal log message, an uncaught
    // exception); line breaks become spaces and it is cut to fit a fixed buffer.
    static void setMessage(const QByteArray& message);
    // Crashes this process the way named ("segv", "abort" or "terminate", which throws
    // `reason` uncaught), so the whole crash path can be seen end to end; any other word does
    // nothing.
    static void crashOnPurpose(const QByteArray& how, const char* reason);
};
