#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

// The provider's support chat: the click-to-chat address of a support number on the
// deployment's chat service, opened in the system browser.
class SupportChat : public QObject {
    Q_OBJECT

public:
    using Opener = std::function<bool(const QUrl&)>;
    // Without an opener nothing is opened.
    SupportChat(const QString& service, Opener opener, QObject* parent = nullptr);

    // The service's address followed by the number's digits: spaces, dashes, brackets and a
    // leading "+" or "00" are dropped, as the chat service wants the bare international number.
    // Empty when there is no service or no digit.
    Q_INVOKABLE QUrl chatUrl(const QString& number) const;
    Q_INVOKABLE bool offered(const QString& number) const { return !chatUrl(number).isEmpty(); }
    // Whether the system took the address; nothing is shown when it did not.
    Q_INVOKABLE bool open(const QString& number) const;

private:
    QString _service;
    Opener _opener;
};
