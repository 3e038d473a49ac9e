#include "services/links/external_link_gate.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLinks, "ombrix.links")

bool ExternalLinkGate::allows(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
           !url.host().isEmpty() && url.userInfo().isEmpty();
}

bool ExternalLinkGate::open(const QUrl& url) const {
    if (!allows(url)) {
        qCWarning(lcLinks).noquote()
            << "refused to open an address outside the program: scheme"
            << (url.scheme().isEmpty() ? QStringLiteral("(none)") : url.scheme()) << "host"
            << (url.host().isEmpty() ? QStringLiteral("(none)") : url.host());
        return false;
    }
    return _opener && _opener(url);
}
