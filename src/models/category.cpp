/*
 * Builds a category from its JSON object; the adult mark is tried as a boolean, as the number 1
 * and as the text "true", and one match is enough.
 */
#include "models/category.h"

#include "models/json_read.h"

Category Category::fromJson(const QJsonObject& json) {
    return {JsonRead::textOf(json.value(QLatin1String("category_id"))),
            JsonRead::textOf(json.value(QLatin1String("category_name"))),
            adultMark(json.value(QLatin1String("is_adult")))};
}

bool Category::adultMark(const QJsonValue& value) {
    return JsonRead::isTrue(value) || JsonRead::intOf(value) == 1 ||
           JsonRead::textOf(value).trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) ==
               0;
}
