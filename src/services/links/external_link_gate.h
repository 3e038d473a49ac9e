#pragma once

#include <QUrl>

#include <functional>

// The one way from the program to the desktop's opener (the browser, a store, a chat). The
// addresses come from panels and deployment files nobody vets, and the opener would hand any
// scheme or local path to whatever the desktop maps it to: only web pages get through.
class ExternalLinkGate {
public:
    // Opens an address in the system; answers whether it did.
    using Opener = std::function<bool(const QUrl&)>;

    explicit ExternalLinkGate(Opener opener) : _opener(std::move(opener)) {}

    // An http or https address with a host and no user name or password in it (a name before
    // "@" passes off one site as another).
    static bool allows(const QUrl& url);
    // Hands an allowed address to the opener; anything else is refused with a warning that
    // names only its scheme and host.
    bool open(const QUrl& url) const;

private:
    Opener _opener;
};
