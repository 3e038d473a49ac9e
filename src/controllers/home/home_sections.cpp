/*
 * Tracks the shown section as an index into sectionIds(), which also indexes _visited, so both
 * lists must keep the same order and length.
 */
#include "controllers/home/home_sections.h"

const QStringList& HomeSections::sectionIds() {
    static const QStringList ids{QStringLiteral("home"),      QStringLiteral("live"),
                                 QStringLiteral("movie"),     QStringLiteral("series"),
                                 QStringLiteral("downloads"), QStringLiteral("settings")};
    return ids;
}

void HomeSections::go(const QString& id) {
    const int index = int(sectionIds().indexOf(id));
    if (index < 0)
        return;
    // Must run before _current changes: the comparison tells a return to live from a press on the
    // section already shown. A first visit is left out.
    if (id == QLatin1String("live") && index != _current && _visited.at(index))
        emit liveReentered();
    if (index != _current) {
        _current = index;
        emit currentChanged();
    }
    if (!_visited.at(index)) {
        _visited[index] = true;
        emit visitedChanged();
    }
}

bool HomeSections::back() {
    if (_current == 0)
        return false;
    _current = 0;
    emit currentChanged();
    return true;
}
