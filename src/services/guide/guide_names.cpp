/*
 * Builds the comparison key in two passes: the shared search folding, then removal of what is
 * neither letter nor number.
 */
#include "services/guide/guide_names.h"

#include "services/catalogue/folded_names.h"

namespace GuideNames {

QString fold(QStringView name) {
    QString folded = FoldedNames::searchKey(name);
    folded.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
    return folded;
}

} // namespace GuideNames
