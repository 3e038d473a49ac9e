#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

// An account's password could not be read from the credential store: signing in with it would
// only send an empty password. `message` is the store's own text.
class PasswordUnavailable : public QException {
public:
    explicit PasswordUnavailable(const QString& message)
        : _message(message), _what(message.toUtf8()) {}
    const QString& message() const { return _message; }
    const char* what() const noexcept override { return _what.constData(); }
    void raise() const override { throw *this; }
    PasswordUnavailable* clone() const override { return new PasswordUnavailable(*this); }

private:
    QString _message;
    QByteArray _what;
};
