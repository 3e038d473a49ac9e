#include "services/parental/adult_category.h"

#include "models/category.h"

#include <QRegularExpression>

bool AdultCategory::matches(const Category& category) {
    static const QRegularExpression adult(QStringLiteral("adult|xxx|\\+18|18\\+|للكبار"),
                                          QRegularExpression::CaseInsensitiveOption);
    return adult.match(category.name).hasMatch();
}
