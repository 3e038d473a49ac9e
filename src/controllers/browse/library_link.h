#pragma once

#include "services/accounts/account_session.h"
#include "services/accounts/personal_library.h"

#include <QObject>

// Moves `receiver` from library `from` to library `to`: every connection from the old library
// to `receiver` goes, and `slot` follows the new one's changes.
template <class Receiver, class Slot>
void relinkLibrary(Receiver* receiver, PersonalLibrary* from, PersonalLibrary* to, Slot slot) {
    if (from)
        QObject::disconnect(from, nullptr, receiver, nullptr);
    if (to)
        QObject::connect(to, &PersonalLibrary::changed, receiver, slot);
}

// The same between the libraries of two sessions. Answers the new library, null without
// a session.
template <class Receiver, class Slot>
PersonalLibrary* relinkLibrary(Receiver* receiver, const AccountSession* from,
                               const AccountSession* to, Slot slot) {
    PersonalLibrary* library = to ? to->library() : nullptr;
    relinkLibrary(receiver, from ? from->library() : nullptr, library, slot);
    return library;
}
