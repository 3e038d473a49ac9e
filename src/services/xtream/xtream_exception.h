#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

// The one error of the IPTV server client (and of the panel's host-code lookup). `code` is also
// the translation key of the text shown to the viewer. Derives from QException so that it
// travels through QFuture/QPromise and is rethrown as itself.
class XtreamException : public QException {
public:
    // No answer in time, a transport failure, an HTTP status other than 200/401/403, or a body
    // that is not JSON.
    static inline const QString connectionError = QStringLiteral("connectionError");
    // HTTP 401 or 403, or a sign-in answer that does not accept the account.
    static inline const QString invalidLogin = QStringLiteral("invalidLogin");
    // Codes of the panel's host-code lookup.
    static inline const QString codeRequired = QStringLiteral("codeRequired");
    static inline const QString codeInvalid = QStringLiteral("codeInvalid");
    static inline const QString codeUnavailable = QStringLiteral("codeUnavailable");

    explicit XtreamException(const QString& code) : _code(code), _what(code.toUtf8()) {}

    const QString& code() const { return _code; }
    const char* what() const noexcept override { return _what.constData(); }

    void raise() const override { throw *this; }
    XtreamException* clone() const override { return new XtreamException(*this); }

private:
    QString _code;
    QByteArray _what;
};
