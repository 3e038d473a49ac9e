#pragma once

#include "services/accounts/app_state.h"
#include "services/accounts/personal_library.h"

#include <QObject>

// Moves `receiver` from the library of `from` to that of `to`: every connection from the old
// library to `receiver` goes, and `slot` follows the new one's changes. Answers the new library,
// null without an account state.
template <class Receiver, class Slot>
PersonalLibrary* relinkLibrary(Receiver* receiver, const AppState* from, const AppState* to,
                               Slot slot) {
    if (from)
        QObject::disconnect(from->library(), nullptr, receiver, nullptr);
    PersonalLibrary* library = to ? to->library() : nullptr;
    if (library)
        QObject::connect(library, &PersonalLibrary::changed, receiver, slot);
    return library;
}
