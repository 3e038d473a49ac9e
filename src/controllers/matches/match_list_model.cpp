/*
 * Turns a flat feed of matches into one list of league headers and match rows that a view reads by
 * role. `setMatches` rebuilds all rows inside a model reset and remembers the language, because
 * `data` formats the kickoff time only when a view asks for it. Headers and matches share one row
 * type, so code that moves through the rows has to tell them apart by the header flag, as
 * `matchRow` does.
 */
#include "controllers/matches/match_list_model.h"

#include <QHash>

// The hash collects matches per league but has no order of its own, so `leagues` records the order
// of first appearance. A feed with leagues A, B, A becomes header A, its two matches, header B,
// its one match.
void MatchListModel::setMatches(const QList<MatchItem>& matches, const QString& lang) {
    QList<QString> leagues;
    QHash<QString, QList<MatchItem>> groups;
    for (const MatchItem& match : matches) {
        // Translation comes before grouping, so leagues are grouped by the name the viewer reads.
        const MatchItem shown = MatchItem::inLanguage(match, lang);
        auto group = groups.find(shown.league);
        if (group == groups.end()) {
            leagues << shown.league;
            group = groups.insert(shown.league, {});
        }
        group->append(shown);
    }
    // The old size is taken before the reset, and `countChanged` goes out after it, so listeners
    // read the new count and hear nothing when it stays the same.
    const int before = int(_rows.size());
    beginResetModel();
    _lang = lang;
    _rows.clear();
    for (const QString& league : leagues) {
        MatchItem title;
        title.league = league;
        _rows.append({true, title});
        for (const MatchItem& match : groups.value(league))
            _rows.append({false, match});
    }
    endResetModel();
    if (before != _rows.size())
        emit countChanged();
}

// The starting row itself is not tested, so -1 with step 1 finds the first match: row 0 is a
// header, row 1 is returned. A zero step is refused because the loop would never leave a header
// row.
int MatchListModel::matchRow(int row, int step) const {
    if (step == 0)
        return -1;
    for (row += step; row >= 0 && row < _rows.size(); row += step)
        if (!_rows.at(row).header)
            return row;
    return -1;
}

int MatchListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant MatchListModel::data(const QModelIndex& index, int role) const {
    // Past this check the row is within `_rows`, which `at` requires.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = _rows.at(index.row());
    const MatchItem& m = row.item;
    const auto goals = [](const std::optional<qint64>& n) {
        // An unknown count gives an empty text, while a real zero gives "0".
        return n ? QString::number(*n) : QString();
    };
    switch (role) {
    case HeaderRole:
        return row.header;
    case LeagueRole:
    case Qt::DisplayRole:
        return m.league;
    case HomeRole:
        return m.home;
    case AwayRole:
        return m.away;
    case LiveRole:
        return m.live;
    case StatusKindRole:
        // Live wins over kickoff, and a match that has not started but has no kickoff time falls
        // back to "status". `StatusTextRole` tests in the same order, so the kind and the text
        // agree.
        return m.live                        ? QStringLiteral("live")
               : m.notStarted() && m.kickoff ? QStringLiteral("kickoff")
                                             : QStringLiteral("status");
    case StatusTextRole:
        if (m.live)
            // At half time the minute stays put: the status says more.
            return m.minute && m.st != QLatin1String("HT")
                       ? QString::number(*m.minute) + QLatin1Char('\'')
                       : m.status;
        if (m.notStarted() && m.kickoff)
            return clockText(*m.kickoff, _lang);
        return m.status;
    case HomeGoalsRole:
        return goals(m.homeGoals);
    case AwayGoalsRole:
        return goals(m.awayGoals);
    case ScoreKnownRole:
        return m.homeGoals.has_value() && m.awayGoals.has_value();
    case NoteRole:
        return m.note;
    default:
        return {};
    }
}

QHash<int, QByteArray> MatchListModel::roleNames() const {
    return {{HeaderRole, "header"},
            {LeagueRole, "league"},
            {HomeRole, "home"},
            {AwayRole, "away"},
            {LiveRole, "live"},
            {StatusKindRole, "statusKind"},
            {StatusTextRole, "statusText"},
            {HomeGoalsRole, "homeGoals"},
            {AwayGoalsRole, "awayGoals"},
            {ScoreKnownRole, "scoreKnown"},
            {NoteRole, "note"}};
}

QString MatchListModel::clockText(const QDateTime& time, const QString& lang) {
    // The feed's times are for its viewers' zone, whatever the device's own.
    const QTime t = time.toUTC().addSecs(3 * 3600).time();
    // Hours 0 and 12 both show as 12, and 13 shows as 1. For example, 21:05 UTC becomes 00:05
    // after the three-hour shift and reads "12:05 AM".
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    const bool afternoon = t.hour() >= 12;
    const QString half = lang == QLatin1String("ar")
                             ? (afternoon ? QStringLiteral("م") : QStringLiteral("ص"))
                             : (afternoon ? QStringLiteral("PM") : QStringLiteral("AM"));
    return QStringLiteral("%1:%2 %3")
        .arg(hour12)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(half);
}
