// The catalogue lists (channels, films, series) and the category lists, read by the fast decoder
// and indexed as the program does with them.
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body = answerBody(data, size);
    for (XtreamParser parser : {XtreamParser::Categories, XtreamParser::LiveStreams,
                                XtreamParser::VodStreams, XtreamParser::Series})
        (void)XtreamDecodeJob{body, parser}.run();
    return 0;
}
