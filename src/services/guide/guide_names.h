#pragma once

#include <QString>
#include <QStringView>

// Channel names as they are compared between a playlist and a guide: folded as search folds
// them, with everything but letters and digits left out ("BBC One", "bbc-one" and "BBC  ONE"
// are one name).
namespace GuideNames {

QString fold(QStringView name);

} // namespace GuideNames
