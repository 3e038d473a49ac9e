#include "services/faults/crash_guard.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <typeinfo>
#include <unistd.h>

namespace {

// Everything the handler reads is fixed before a crash can happen: it may not allocate.
char g_path[4096];
char g_message[1024];
// Room for the handler when the crash is a stack overflow on the main thread.
alignas(16) char g_altStack[64 * 1024];

// Enough for the handler's backtrace and writes, whatever the platform's minimum.
constexpr size_t kThreadAltStack = 64 * 1024;

// A worker thread's alternate stack: mapped on the first guard, given back when the thread ends.
struct ThreadAltStack {
    void* memory = nullptr;
    size_t size = 0;
    ~ThreadAltStack() {
        if (!memory)
            return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
        ::munmap(memory, size);
    }
};
thread_local ThreadAltStack t_altStack;

constexpr std::array kSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "SIGNAL";
    }
}

void writeAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, text, length);
        if (n <= 0)
            return;
        text += n;
        length -= size_t(n);
    }
}

void writeText(int fd, const char* text) {
    writeAll(fd, text, std::strlen(text));
}

void onCrash(int sig) {
    // SA_RESETHAND has already put the default action back, so a fault in here ends the
    // process instead of looping.
    const int fd = ::open(g_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        writeText(fd, signalName(sig));
        writeText(fd, "\n");
        writeText(fd, g_message);
        writeText(fd, "\n");
        void* frames[64];
        const int count = ::backtrace(frames, int(std::size(frames)));
        // The first two frames are this handler and the kernel's return trampoline.
        constexpr int kOwn = 2;
        if (count > kOwn)
            ::backtrace_symbols_fd(frames + kOwn, count - kOwn, fd);
        ::close(fd);
    }
    // Pending until the handler returns, then the default action: the same death and core.
    ::raise(sig);
}

void onTerminate() {
    QByteArray message = "std::terminate";
    if (const std::exception_ptr current = std::current_exception()) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        QByteArray typeName = type ? QByteArray(type->name()) : QByteArray("unknown");
        int status = 0;
        if (char* readable = abi::__cxa_demangle(typeName.constData(), nullptr, nullptr, &status)) {
            typeName = readable;
            std::free(readable);
        }
        message = typeName;
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            message += QByteArray(": ") + error.what();
        } catch (...) {
        }
    }
    CrashGuard::setMessage(message);
    std::abort();
}

} // namespace

bool CrashGuard::install(const QString& folder) {
    static bool installed = false;
    if (installed)
        return true;
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray path = QFile::encodeName(
        QDir(folder).absoluteFilePath(QStringLiteral("crash-%1-%2.txt")
                                          .arg(QCoreApplication::applicationPid())
                                          .arg(QDateTime::currentMSecsSinceEpoch())));
    if (path.size() >= qsizetype(sizeof(g_path)))
        return false;
    std::memcpy(g_path, path.constData(), size_t(path.size()) + 1);

    // The first backtrace loads the unwinder, which would allocate inside the handler.
    void* frame[1];
    ::backtrace(frame, 1);

    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof(g_altStack);
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = onCrash;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int sig : kSignals)
        ::sigaction(sig, &action, nullptr);
    std::set_terminate(onTerminate);
    installed = true;
    return true;
}

void CrashGuard::guardThisThread() {
    if (t_altStack.memory)
        return;
    stack_t current{};
    // The main thread's, or one a library gave its own thread: kept.
    if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
        return;
    const size_t size = std::max<size_t>(kThreadAltStack, size_t(SIGSTKSZ));
    void* memory =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = size;
    if (::sigaltstack(&stack, nullptr) != 0) {
        ::munmap(memory, size);
        return;
    }
    t_altStack.memory = memory;
    t_altStack.size = size;
}

QString CrashGuard::filePath() {
    return QFile::decodeName(g_path);
}

void CrashGuard::setMessage(const QByteArray& message) {
    const size_t length = std::min(size_t(message.size()), sizeof(g_message) - 1);
    for (size_t i = 0; i < length; ++i) {
        const char c = message[qsizetype(i)];
        g_message[i] = (c == '\n' || c == '\r') ? ' ' : c;
    }
    g_message[length] = '\0';
}

void CrashGuard::crashOnPurpose(const QByteArray& how, const char* reason) {
    if (how == "segv") {
        // An unmapped page rather than null: the compiler cannot see it coming and turn the
        // fault into a trap, nor can the undefined-behaviour checks stop it first.
        volatile std::uintptr_t unmapped = 16;
        *reinterpret_cast<volatile int*>(unmapped) = 1;
    } else if (how == "abort") {
        std::abort();
    } else if (how == "terminate") {
        try {
            throw std::runtime_error(reason);
        } catch (...) {
            std::terminate();
        }
    }
}
