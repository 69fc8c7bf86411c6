// The RTF reader (report files and clipboard text): any bytes give their plain text or are
// refused with a message, never crash or hang. The text read writes as a report document
// that reads back as the same text.

#include "FuzzSupport.h"

#include "common/RtfReader.h"
#include "common/RtfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    try {
        text = zrn::common::RtfToText(zrn::fuzz::Input(data, size), "fuzz.rtf");
    } catch (const zrn::Error& e) {
        zrn::fuzz::CheckMessage(e, "reading an RTF document");
        return 0;
    }
    if (zrn::common::RtfToText(zrn::common::TextToRtf(text)) != text)
        zrn::fuzz::Fault("the text read does not survive writing and reading");
    return 0;
}
