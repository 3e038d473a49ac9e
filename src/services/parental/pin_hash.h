#pragma once

#include <QByteArray>
#include <QString>

// A PIN as it is kept: PBKDF2-HMAC-SHA256 of the PIN with a random salt. The iteration count
// is kept beside it, so that a later, larger count still reads older hashes.
struct PinHash {
    static constexpr int kSaltBytes = 16;
    static constexpr int kHashBytes = 32;

    QByteArray salt;
    QByteArray hash;
    int iterations = 0;

    // Exactly four ASCII digits.
    static bool isWellFormed(const QString& pin);
    // A fresh salt from the system's random source.
    static PinHash of(const QString& pin, int iterations);

    bool isValid() const {
        return salt.size() == kSaltBytes && hash.size() == kHashBytes && iterations > 0;
    }
    // Compares in time independent of where the hashes differ.
    bool matches(const QString& pin) const;
};
