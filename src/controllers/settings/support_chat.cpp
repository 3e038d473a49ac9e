/*
 * Builds a chat address from a support number and passes it to the opener given at construction.
 * Both offered and open go through chatUrl, so they agree on which numbers are usable.
 */
#include "controllers/settings/support_chat.h"

SupportChat::SupportChat(const QString& service, Opener opener, QObject* parent)
    : QObject(parent), _opener(std::move(opener)) {
    _service = service.trimmed();
    while (_service.endsWith('/'))
        _service.chop(1);
}

QUrl SupportChat::chatUrl(const QString& number) const {
    QString digits;
    for (const QChar c : number)
        if (c.isDigit())
            digits += QChar('0' + c.digitValue()); // Arabic-Indic digits too
    // "0049 (30) 12" has become "00493012" and leaves as "493012".
    if (number.trimmed().startsWith(QLatin1String("00")) && digits.startsWith(QLatin1String("00")))
        digits.remove(0, 2);
    if (_service.isEmpty() || digits.isEmpty())
        return {};
    const QUrl url(_service + '/' + digits);
    return url.isValid() ? url : QUrl();
}

bool SupportChat::open(const QString& number) const {
    const QUrl url = chatUrl(number);
    return url.isValid() && !url.isEmpty() && _opener && _opener(url);
}
