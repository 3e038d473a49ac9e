/*
 * Reads the panel's error texts and silenced codes, keeping only those whose code is in the fixed
 * list, and writes them back under the same keys.
 */
#include "models/play_errors.h"

#include "models/json_read.h"

#include <QJsonArray>

// Codes are matched exactly, including case, so "Expired" would be ignored.
const QStringList PlayErrors::codes = {"expired", "banned",  "limit",  "stream",
                                       "server",  "blocked", "offline"};

PlayErrors PlayErrors::fromJson(const QJsonValue& value) {
    PlayErrors e;
    if (!value.isObject())
        return e;
    const QJsonObject o = value.toObject();
    // Texts and silenced codes are read even when this is false; shows() applies the switch.
    e.on = JsonRead::isTrue(o.value("on"));
    const QJsonObject texts = o.value("texts").toObject();
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        const QString text = JsonRead::textOf(it.value()).trimmed();
        if (codes.contains(it.key()) && !text.isEmpty())
            e.texts.insert(it.key(), text);
    }
    for (const QJsonValue& code : o.value("off").toArray()) {
        const QString c = JsonRead::textOf(code);
        // For example, "limit", "other", "limit" leaves just one "limit".
        if (codes.contains(c) && !e.off.contains(c))
            e.off << c;
    }
    return e;
}

QJsonObject PlayErrors::toJson() const {
    QJsonObject texts;
    // The local JSON object hides the field of the same name, hence this->.
    for (auto it = this->texts.begin(); it != this->texts.end(); ++it)
        texts.insert(it.key(), it.value());
    return {{"on", on}, {"texts", texts}, {"off", QJsonArray::fromStringList(off)}};
}
