// The sign-in answer: its account status as read, then as kept between runs and read back.
#include "fuzz_input.h"
#include "models/json_read.h"
#include "models/user_info.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto answer = XtreamDecoder::json(answerBody(data, size));
    if (!answer)
        return 0;
    const QJsonObject object = JsonRead::objectOf(*answer);
    const UserInfo info = UserInfo::fromJson(JsonRead::objectOf(object.value("user_info")),
                                             JsonRead::objectOf(object.value("server_info")));
    const QByteArray stored = QJsonDocument(info.toJson()).toJson(QJsonDocument::Compact);
    const UserInfo again = UserInfo::fromJson(JsonRead::documentOf(stored).object());
    if (!(again == info))
        __builtin_trap(); // what is kept must read back as it was
    return 0;
}
