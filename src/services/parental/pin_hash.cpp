#include "services/parental/pin_hash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {

QByteArray derive(const QString& pin, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, pin.toUtf8(), salt,
                                              iterations, PinHash::kHashBytes);
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

bool PinHash::isWellFormed(const QString& pin) {
    if (pin.size() != 4)
        return false;
    for (const QChar c : pin)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

PinHash PinHash::of(const QString& pin, int iterations) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return {salt, derive(pin, salt, iterations), iterations};
}

bool PinHash::matches(const QString& pin) const {
    return isValid() && sameBytes(derive(pin, salt, iterations), hash);
}
