/*
 * Turns one JSON record into a Category, both fields read as tolerant text.
 */
#include "models/category.h"

#include "models/json_read.h"

Category Category::fromJson(const QJsonObject& json) {
    return {JsonRead::textOf(json.value(QLatin1String("category_id"))),
            JsonRead::textOf(json.value(QLatin1String("category_name")))};
}
