/*
 * Keeps a pending flag that raise() sets and dismiss() clears, and builds the text on each read,
 * so a language change only has to signal textChanged.
 */
#include "app/crash_notice.h"

#include "l10n/translator.h"

CrashNotice::CrashNotice(Translator* translator, std::chrono::milliseconds duration,
                         QObject* parent)
    : QObject(parent), _translator(translator), _duration(duration) {
    connect(_translator, &Translator::langChanged, this, &CrashNotice::textChanged);
}

QString CrashNotice::text() const {
    QString text = _translator->text(QStringLiteral("crashNotice"));
    if (_told)
        text += QLatin1Char(' ') + _translator->text(QStringLiteral("crashNoticeTold"));
    return text;
}

void CrashNotice::raise(bool told) {
    if (_pending)
        return;
    // Both fields are set before the signals, so a binding that rereads at once sees the new
    // state.
    _told = told;
    _pending = true;
    emit pendingChanged();
    emit textChanged();
}

void CrashNotice::dismiss() {
    if (!_pending)
        return;
    _pending = false;
    emit pendingChanged();
    emit textChanged();
}
