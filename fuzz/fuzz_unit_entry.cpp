// The number parsing of the unit layer: the text a user types into a field, in either unit
// system, with either decimal separator and in any of the seven languages. The first byte
// chooses the language (low three bits), the unit system (bit 3) and the decimal separator
// (bit 4); the second the unit code of the quantity; the rest is typed into a quantity, a
// whole number and a yes/no field. An entry is stored or refused with a message that leaves
// the field as it was; a stored quantity is a finite number.

#include "FuzzSupport.h"

#include "lang/MetricField.h"
#include "lang/TaalComponent.h"
#include "rtl/NumberFormat.h"
#include "rtl/Paths.h"

#include <cmath>

namespace {

const char* const kLanguages[] = {"nederlands", "engels",    "duits",    "frans",
                                  "spaans",     "italiaans", "portugees"};
const char* const kCodes[] = {"MM",   "M",    "M/MIN", "N",  "N/M", "NM",
                              "WATT", "KG/M", "KG/M2", "GR", "C"};

struct Entry {
    zrn::lang::TTaalComponent taal;

    Entry() {
        taal.SetLoading(true);
        taal.SetTaal("engels");
        taal.SetLoading(false);
        taal.SetTaalDirectory(zrn::rtl::ExeDirectory() + "taal/");
    }
};

std::string Text(zrn::lang::TTaalComponent& taal, const char* key) {
    std::string text;
    taal.GetText(key, text);
    return text;
}

void Type(zrn::ds::Table& t, zrn::ds::Field& f, const std::string& text) {
    const zrn::ds::Value before = f.value();
    t.edit();
    try {
        f.setText(text);
    } catch (const zrn::Error& e) {
        zrn::fuzz::CheckMessage(e, "typing into a field");
        if (!(f.value() == before))
            zrn::fuzz::Fault("a refused entry changed the field " + f.name());
    }
    t.post();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Entry entry;
    if (size < 2)
        return 0;
    zrn::lang::TTaalComponent& taal = entry.taal;
    const char* language = kLanguages[(data[0] & 7) % 7];
    if (taal.Taal() != language)
        taal.SetTaal(language);
    const auto eenheid = (data[0] & 8) ? zrn::lang::ehImperial : zrn::lang::ehMetrisch;
    if (taal.Eenheid() != eenheid)
        taal.SetEenheid(eenheid);
    zrn::rtl::NumberFormat& format = zrn::rtl::FormatSettings();
    format.decimalSeparator = (data[0] & 16) ? ',' : '.';
    format.thousandSeparator = (data[0] & 16) ? '.' : ',';
    const std::string text(zrn::fuzz::Input(data + 2, size - 2));

    zrn::ds::Table t("invoer");
    auto& quantity = t.add<zrn::lang::TMetricField>("lengte", kCodes[data[1] % 11]);
    quantity.SetTaalComponent(&taal);
    zrn::ds::Field& whole = t.addIntegerField("aantal");
    zrn::ds::Field& yesNo = t.addBooleanField("aandrijving");
    yesNo.setDisplayValues(Text(taal, "S_YES") + ";" + Text(taal, "S_NO"));
    t.open();
    t.append();
    t.post();
    Type(t, quantity, text);
    if (!quantity.isNull() && !std::isfinite(quantity.MetricValue()))
        zrn::fuzz::Fault("the typed quantity is stored as " +
                         std::to_string(quantity.MetricValue()));
    Type(t, whole, text);
    Type(t, yesNo, text);
    // What the field shows reads back; a quantity shown in the current unit system too.
    quantity.text();
    quantity.editText();
    return 0;
}
