#pragma once

#include "models/match_item.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

// The matches feed as the screen lists it: a header row per league, in the order of the
// league's first match in the feed, followed by its matches in feed order. Names are in the
// interface language.
class MatchListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the matches screen's controller fills it")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)

public:
    enum Roles {
        HeaderRole = Qt::UserRole + 1, // true for a league's header row
        LeagueRole,
        HomeRole,
        AwayRole,
        LiveRole,
        // "live" (the pill), "kickoff" (a time in the accent colour) or "status" (muted text)
        StatusKindRole,
        StatusTextRole,
        HomeGoalsRole, // "" when unknown
        AwayGoalsRole,
        ScoreKnownRole, // both goal counts known
        NoteRole,
    };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    void setMatches(const QList<MatchItem>& matches, const QString& lang);
    // The nearest match row after `row` in the direction of `step` (+1 or -1), skipping the
    // league headers; -1 when there is none.
    Q_INVOKABLE int matchRow(int row, int step) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The time of day in the feed's fixed zone (UTC+3) on a 12-hour clock: "1:13 AM", in
    // Arabic "1:13 ص".
    static QString clockText(const QDateTime& time, const QString& lang);

signals:
    void countChanged();

private:
    struct Row {
        bool header = false;
        MatchItem item; // for a header only `league`
    };
    QList<Row> _rows;
    QString _lang;
};
