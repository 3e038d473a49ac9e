// The short guide of a channel: programmes with times as numbers or texts and titles that may be
// Base64.
#include "fuzz_input.h"
#include "models/epg_entry.h"
#include "models/json_read.h"

#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto answer = XtreamDecoder::json(answerBody(data, size));
    if (!answer)
        return 0;
    const QJsonObject object = JsonRead::objectOf(*answer);
    for (const QJsonValue& element : JsonRead::listOf(object.value("epg_listings"))) {
        if (const auto entry = EpgEntry::fromJson(JsonRead::objectOf(element)))
            (void)entry->progress(QDateTime::currentDateTime());
        (void)EpgEntry::decodeTitle(element);
    }
    return 0;
}
