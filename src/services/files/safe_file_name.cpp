#include "services/files/safe_file_name.h"

#include <QCryptographicHash>
#include <QList>
#include <QSet>

bool SafeFileName::knownExtension(const QString& ext) {
    static const QSet<QString> known{
        QStringLiteral("3gp"),  QStringLiteral("avi"), QStringLiteral("flv"),
        QStringLiteral("m2ts"), QStringLiteral("m4a"), QStringLiteral("m4v"),
        QStringLiteral("mka"),  QStringLiteral("mkv"), QStringLiteral("mov"),
        QStringLiteral("mp3"),  QStringLiteral("mp4"), QStringLiteral("mpeg"),
        QStringLiteral("mpg"),  QStringLiteral("mts"), QStringLiteral("ogg"),
        QStringLiteral("ogv"),  QStringLiteral("ts"),  QStringLiteral("vob"),
        QStringLiteral("webm"), QStringLiteral("wmv"),
    };
    return known.contains(ext);
}

QString SafeFileName::extension(const QString& ext) {
    // Lower-casing first: "MP4" is a container, "mp4/../x" never is.
    const QString lower = ext.trimmed().toLower();
    return knownExtension(lower) ? lower : kDefaultExt;
}

QString SafeFileName::fromId(const QString& id) {
    if (id.isEmpty())
        return QStringLiteral("-empty"); // no escape starts "-e": no id gives it
    QString name;
    QList<qsizetype> tokenEnds; // where each character or escape ends, to cut between them
    auto hex = [](uint value, int digits) {
        return QString::number(value, 16).toUpper().rightJustified(digits, u'0');
    };
    // By UTF-16 unit, so that even a string that is no valid text has a name of its own.
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
            name += c;
        else if (u == u':')
            name += QLatin1Char('_');
        else if (u < 0x80)
            name += QLatin1Char('-') + hex(u, 2);
        else
            name += QStringLiteral("-u") + hex(u, 4);
        tokenEnds << name.size();
    }
    if (name.size() <= kMaxName)
        return name;
    qsizetype cut = 0;
    for (const qsizetype end : std::as_const(tokenEnds)) {
        if (end > kMaxStem)
            break;
        cut = end;
    }
    const QByteArray units(reinterpret_cast<const char*>(id.utf16()), id.size() * 2);
    const QByteArray hash =
        QCryptographicHash::hash(units, QCryptographicHash::Sha256).toHex().left(16);
    return name.left(cut) + QStringLiteral("-h") + QString::fromLatin1(hash);
}
