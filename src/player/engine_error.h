#pragma once

#include <QException>
#include <QString>

// A command the player refused, or a track that is not (any longer) in its list.
class EngineError : public QException {
public:
    explicit EngineError(QString message)
        : _message(std::move(message)), _what(_message.toUtf8()) {}

    const QString& message() const { return _message; }
    const char* what() const noexcept override { return _what.constData(); }
    void raise() const override { throw *this; }
    EngineError* clone() const override { return new EngineError(*this); }

private:
    QString _message;
    QByteArray _what;
};
