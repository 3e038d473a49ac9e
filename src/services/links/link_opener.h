#pragma once

#include "services/links/external_link_gate.h"

#include <QObject>
#include <QUrl>

// The program's opener of outside addresses (the browser, a chat, a store) as a service the
// screens are handed; only what ExternalLinkGate allows reaches the system.
class LinkOpener : public QObject {
    Q_OBJECT

public:
    explicit LinkOpener(ExternalLinkGate::Opener opener, QObject* parent = nullptr)
        : QObject(parent), _gate(std::move(opener)) {}

    // Whether the system took the address.
    Q_INVOKABLE bool open(const QUrl& url) const { return _gate.open(url); }

private:
    ExternalLinkGate _gate;
};
