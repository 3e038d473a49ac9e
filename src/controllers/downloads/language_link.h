#pragma once

#include "l10n/translator.h"

#include <QObject>
#include <QPointer>

// Points `held` at `to` and has `receiver` follow its language: `setLang` now and at each change.
// Answers false when `to` was already held (nothing to announce).
template <class Receiver>
bool followLanguage(Receiver* receiver, QPointer<Translator>& held, Translator* to) {
    if (to == held)
        return false;
    if (held)
        QObject::disconnect(held, nullptr, receiver, nullptr);
    held = to;
    if (to) {
        QObject::connect(to, &Translator::langChanged, receiver,
                         [receiver, to] { receiver->setLang(to->lang()); });
        receiver->setLang(to->lang());
    }
    return true;
}
