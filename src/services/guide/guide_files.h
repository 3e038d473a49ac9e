#pragma once

#include <QString>

// Where the guide store keeps its database in the folder it is given.
namespace GuideFiles {

inline QString databaseIn(const QString& folder) {
    return folder + QLatin1String("/guide.sqlite");
}

} // namespace GuideFiles
