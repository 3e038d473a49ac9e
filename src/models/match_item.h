#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include <optional>

// One football match of the panel's matches feed. The plain names are Arabic; the *En ones
// English (possibly empty).
struct MatchItem {
    QString league;
    QString home;
    QString away;
    QString status; // status wording
    QString st;     // short status code: "NS", "TBD", "HT", …
    QString leagueEn;
    QString homeEn;
    QString awayEn;
    QString statusEn;
    QString note; // free note, such as where it is broadcast; trimmed
    std::optional<qint64> homeGoals;
    std::optional<qint64> awayGoals;
    std::optional<qint64> minute;
    bool live = false;
    std::optional<QDateTime> kickoff; // UTC

    bool notStarted() const { return st == QLatin1String("NS") || st == QLatin1String("TBD"); }

    static MatchItem fromJson(const QJsonObject& json);
    // For "ar" the item itself; otherwise the English names in the plain fields (each falling
    // back to the Arabic one when empty) and the English fields emptied.
    static MatchItem inLanguage(const MatchItem& item, const QString& lang);
    // Seconds since 1970 as a number or numeric text; absent when not whole or below 1.
    static std::optional<QDateTime> timeOf(const QJsonValue& value);

    bool operator==(const MatchItem&) const = default;
};

Q_DECLARE_METATYPE(MatchItem)
