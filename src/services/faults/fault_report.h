#pragma once

#include <QSet>
#include <QString>

// What fault and crash reports carry. Stream addresses hold the account's user name and
// password and crash texts may hold addresses too: everything here makes sure neither leaves
// the device.
class FaultReport {
public:
    // An error as the hooks catch it: its type name ("SIGSEGV", "QmlError"…) and its message.
    struct Error {
        QString type;
        QString text;
    };

    // What a stream address names without its credentials. Both empty when it cannot say.
    struct StreamRef {
        QString sid;
        QString type; // "live", "movie", "series" or empty
        bool operator==(const StreamRef&) const = default;
    };

    static constexpr int kMaxCrashes = 3;
    static constexpr int kMaxText = 480;

    static StreamRef streamRef(const QString& address);
    // One line: type, message and the first four lines of the stack, with addresses and
    // credentials taken out, at most kMaxText characters.
    static QString clean(const Error& error, const QString& stackTrace);
    // Network failures and broken pictures are not the program's faults.
    static bool isCrash(const Error& error, const QString& library = QString());

    // True the first time a text is met, for at most kMaxCrashes texts in this run.
    bool crashOnce(const QString& text);

private:
    QSet<QString> _sent;
    int _count = 0;
};
