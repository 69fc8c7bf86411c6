// The expression evaluator of filters: the input is the text of a filter over a small fixed
// table (every field type, nulls, a text that reads as a number, a calculated field). A filter
// is taken or refused with a message that leaves the previous one in force; a filter taken
// shows no more rows than the table has, the same rows every time.

#include "FuzzSupport.h"

#include <optional>

namespace {

using zrn::ds::Table;

void Fill(Table& t) {
    t.addIntegerField("matserie");
    t.addFloatField("afst_tm");
    t.addStringField("naam", 20);
    t.addBooleanField("actief");
    t.addFloatField("dubbel").setFieldKind(zrn::ds::FieldKind::Calculated);
    t.onCalcFields = [](Table& table) {
        const zrn::ds::Field& afst = table.fieldByName("afst_tm");
        if (!afst.isNull())
            table.fieldByName("dubbel").setAsFloat(afst.asFloat() * 2);
    };
    t.open();
    struct Row {
        const char* matserie;
        const char* afst;
        const char* naam;
        const char* actief;
    };
    const Row rows[] = {{"12", "0.5", "ZRN 250", "true"},
                        {"", "", "", ""},
                        {"-3", "1e300", "12.5", "false"},
                        {"2147483647", "-0", "it's", "true"},
                        {"0", "0.1", "NULL", ""}};
    for (const Row& r : rows) {
        t.append();
        t.fieldByName("matserie").setAsString(r.matserie);
        t.fieldByName("afst_tm").setAsString(r.afst);
        t.fieldByName("naam").setAsString(r.naam);
        t.fieldByName("actief").setAsString(r.actief);
        t.post();
    }
}

// The rows the filter shows, or nothing when it is refused.
std::optional<int> Visible(Table& t, const std::string& filter) {
    const std::string previous = "matserie = 12";
    t.setFiltered(false);
    t.setFilter(previous);
    try {
        t.setFilter(filter);
    } catch (const zrn::Error& e) {
        zrn::fuzz::CheckMessage(e, "setting a filter");
        if (t.filter() != previous)
            zrn::fuzz::Fault("a refused filter replaced the previous one");
        return std::nullopt;
    }
    try {
        t.setFiltered(true);
    } catch (const zrn::Error& e) {
        zrn::fuzz::CheckMessage(e, "filtering");
        return std::nullopt;
    }
    int count = 0;
    for (t.first(); !t.eof(); t.next())
        ++count;
    if (count != t.recordCount() || count > 5)
        zrn::fuzz::Fault("the filter shows more rows than the table has");
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string filter(zrn::fuzz::Input(data, size));
    Table t("fuzz");
    Fill(t);
    const std::optional<int> shown = Visible(t, filter);
    if (!shown)
        return 0;
    if (Visible(t, filter) != shown)
        zrn::fuzz::Fault("the same filter shows other rows the second time");
    return 0;
}
