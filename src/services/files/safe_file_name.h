#pragma once

#include <QString>

// The one way a name that came from outside (a server's id or container extension, a guide's
// channel id, a picture's address) becomes part of a file name. Every feature that keeps files
// of outside things (downloads, cached pictures, guide files, recordings) builds its names here
// and checks the resulting path with FolderGuard before touching the disk:
//
//   SafeFileName::of(id, extension)  "<fromId(id)>.<extension(extension)>"
//   SafeFileName::fromId(id)         [A-Za-z0-9_-] only, never empty, never "." or "..", at most
//                                    kMaxName characters; two different ids never give the same
//                                    name. Letters and digits stay, ":" becomes "_" (so the
//                                    usual "acc:movie:7" reads "acc_movie_7"), any other ASCII
//                                    character becomes "-" and two upper-case hex digits, any
//                                    other UTF-16 unit "-u" and four. A longer result keeps its
//                                    first kMaxStem characters and ends in "-h" and 16 hex digits
//                                    of the id's SHA-256 ("-h" never appears otherwise).
//   SafeFileName::extension(ext)     a known media container in lower case, else kDefaultExt
class SafeFileName {
public:
    static inline const QString kDefaultExt = QStringLiteral("mp4");
    static constexpr int kMaxName = 64;
    // The readable part kept of a long id; the hash that follows keeps the name unique.
    static constexpr int kMaxStem = 46;

    static QString extension(const QString& ext);
    static QString fromId(const QString& id);
    static QString of(const QString& id, const QString& ext) {
        return fromId(id) + QLatin1Char('.') + extension(ext);
    }
    // True for a container extension this keeps as it is (after lower-casing).
    static bool knownExtension(const QString& ext);
};
