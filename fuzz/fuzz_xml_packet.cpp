// The XML table packet reader (metadata, rows with nested rows, row states, every field type):
// any bytes load or are refused with a message, never crash or hang; what loads writes and
// reads back the same in both packet forms.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zrn::fuzz::FuzzPacketReader(zrn::fuzz::Input(data, size),
                                [](zrn::ds::Table& table, std::string_view bytes) {
                                    zrn::ds::LoadFromXml(table, bytes, "fuzz.xml");
                                });
    return 0;
}
