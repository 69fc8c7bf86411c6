/*
 * Declares and carries out the rules that react when single fields of the input record or of its
 * layout rows change. DeclareInvoerRules and DeclareZoneRules hook lambdas onto table and field
 * events, and each lambda calls one of the rule methods below. These rules keep dependent fields
 * in step. The sprocket and bore lists are filtered by the chosen belt series, the first zone's
 * length follows the conveyor length and the shaft length follows the width. Load and product
 * weight exclude each other, and zone temperatures stay within the belt's limits. The flags
 * zonesPosting_ and clamping_ stop a rule from running again inside its own edits.
 */
#include "belt/d_mat.h"

#include "module/FieldValues.h"
#include "rtl/Format.h"
#include "rtl/ScopedFlag.h"

#include <algorithm>

// The rules that fire when single fields of the input record or of its layout rows change.
namespace zrn::belt {

namespace {

constexpr double kShaftBeyondBeltMm = 100.0;
constexpr double kDefaultZoneTemp = 20.0;

} // namespace

int Tdm_mat::ZonesInUse() const {
    const ds::Field& f = Invoer("temp_zones");
    // An emptied count means the one zone a conveyor always has.
    if (f.isNull())
        return 1;
    // Counts stay between 1 and 10, the number of layout rows made per record: 12 gives 10 and 0
    // gives 1.
    return static_cast<int>(std::clamp<long long>(f.asInteger(), 1, 10));
}

// ---- declaring the rules ----

void Tdm_mat::DeclareInvoerRules() {
    cds_invoer.onNewRecord = [this](ds::Table&) {
        ds::Table& zones = cds_invoer_zones;
        // UpdateZoneReadOnly may have left the layout table read-only, so it is opened here before
        // the ten rows are appended.
        zones.setReadOnly(false);
        for (int i = 1; i <= 10; ++i) {
            zones.append();
            zones.fieldByName("index").setAsInteger(i);
            zones.post();
        }
    };
    Invoer("mattype").onChange = [this](ds::Field&) { MattypeChanged(); };
    Invoer("tandwiel_grootte").onChange = [this](ds::Field&) { TandwielGrootteChanged(); };
    Invoer("lengte").onChange = [this](ds::Field&) { LengteChanged(); };
    Invoer("breedte").onChange = [this](ds::Field&) { BreedteChanged(); };
    // Load, product weight and diameter share one rule that keeps load and weight exclusive.
    for (const char* name : {"belasting", "gewicht", "diameter"})
        Invoer(name).onChange = [this](ds::Field& f) { LoadFieldChanged(f); };
    // Validation runs before the calculation, so the pass started by typing a load uses it.
    Invoer("belasting").onValidate = [this](ds::Field&) { loadTyped_ = true; };
    Invoer("product_per_uur").onValidate = [this](ds::Field&) {
        // Only a value the user types outside a calculation sets product_leading: true after
        // product per hour, false after belt speed.
        if (cds_invoer.isEditing() && !Calculating())
            Invoer("product_leading").setAsBoolean(true);
    };
    Invoer("matsnelheid").onValidate = [this](ds::Field&) {
        if (cds_invoer.isEditing() && !Calculating())
            Invoer("product_leading").setAsBoolean(false);
    };
    const auto percentage = [](ds::Field& f, const std::string& text) {
        // Typed text becomes an integer kept between 0 and 100, so 150 stores 100.
        f.setAsInteger(std::clamp<long long>(module::StrToInt(text), 0, 100));
    };
    Invoer("bezettingsgraad").onSetText = percentage;
    Invoer("stuw").onSetText = percentage;
    // Changing lubrication switches between the dry and the lubricated limits, so the current zone
    // is clamped again.
    Invoer("smering").onChange = [this](ds::Field&) { ClampZoneTemperature(); };
    Invoer("temp_zones").onChange = [this](ds::Field&) { TempZonesChanged(); };

    // The language and units are written by SaveProject, not by the user.
    WrapFieldRules(cds_invoer, {"taal", "eenheid"});
}

void Tdm_mat::DeclareZoneRules() {
    ds::Table& zones = cds_invoer_zones;
    zones.afterScroll = [this](ds::Table&) { ZonesAfterScroll(); };
    // Every posted layout row gets the default and the clamp of ClampZoneTemperature.
    zones.beforePost = [this](ds::Table&) { ClampZoneTemperature(); };
    for (const char* name : {"lengte", "temp"}) {
        ds::Field& f = zones.fieldByName(name);
        f.onChange = [this](ds::Field&) { ZoneValueChanged(); };
        WrapFieldRules(f);
    }
}

// ---- field rules ----

void Tdm_mat::MattypeChanged() {
    const std::string type = Invoer("mattype").asString();
    // Moves the belt table to the chosen type, so its series is the one used below.
    if (cds_mat.isActive() && !type.empty())
        cds_mat.locate("mattype", {ds::Value(type)});
    if (!cds_mat.isActive() || !cds_matserie_tandwiel.isActive() || cds_mat.isEmpty())
        return;
    const std::string series = cds_mat.fieldByName("matserie").asString();
    if (series.empty())
        return;
    ds::Table& sprockets = cds_matserie_tandwiel;
    const std::string oldFilter = sprockets.filter();
    const bool wasFiltering = sprockets.filtered();
    const std::string filter = rtl::Format("matserie = %s", {series});
    sprockets.setFilter(filter);
    sprockets.setFiltered(true);
    // The sprocket size is cleared only when the series filter really changed, during an edit, on
    // a list that was already filtered, and not while loading. A loaded project therefore keeps
    // its sprocket.
    if (filter != oldFilter && cds_invoer.isEditing() && wasFiltering && !Loading())
        Invoer("tandwiel_grootte").clear();
}

void Tdm_mat::TandwielGrootteChanged() {
    ds::Table& bores = cds_matserie_boring;
    ds::Table& sprockets = cds_matserie_tandwiel;
    if (!bores.isActive() || !cds_mat.isActive() || !sprockets.isActive() || cds_mat.isEmpty())
        return;
    const std::string series = cds_mat.fieldByName("matserie").asString();
    if (series.empty())
        return;
    const std::string sprocket = Invoer("tandwiel_grootte").asString();
    if (!sprocket.empty())
        sprockets.locate("tanden", {ds::Value(sprocket)});
    const std::string oldFilter = bores.filter();
    const std::string bore = Invoer("asdiameter").asString();
    // With no sprocket row, teeth and diameter enter the filter as 0.
    const long long teeth = sprockets.isEmpty() ? 0 : sprockets.fieldByName("tanden").asInteger();
    const double dp = sprockets.isEmpty() ? 0.0 : sprockets.fieldByName("Dp").asFloat();
    const std::string filter =
        rtl::Format("matserie = %s and tanden = %d and dp = %f", {series, teeth, dp});
    bores.setFilter(filter);
    bores.setFiltered(true);
    // An unchanged filter, or an input record not in edit, leaves the stored bore as it is.
    if (filter == oldFilter || !cds_invoer.isEditing())
        return;
    // Locating the bore also makes it the row the calculation reads.
    if (!bore.empty() && bores.locate("boring", {ds::Value(bore)}))
        Invoer("asdiameter").setAsString(bore);
    else
        Invoer("asdiameter").clear();
}

void Tdm_mat::LengteChanged() {
    // Only with one zone in use is the whole conveyor length the first zone's length.
    if (!cds_invoer.isActive() || ZonesInUse() != 1)
        return;
    ds::Table& zones = cds_invoer_zones;
    if (zones.isEmpty())
        return;
    zones.first();
    zones.edit();
    ds::Field& zoneLength = zones.fieldByName("lengte");
    const ds::Field& length = Invoer("lengte");
    if (length.isNull())
        zoneLength.clear();
    else
        module::SetMetric(zoneLength, module::MetricOf(length));
    zones.post();
}

void Tdm_mat::BreedteChanged() {
    const ds::Field& width = Invoer("breedte");
    // The shaft is the belt width plus 100 mm, so a 600 mm belt gives a 700 mm shaft.
    if (cds_invoer.isEditing() && !width.isNull())
        module::SetMetric(Invoer("aslengte"), module::MetricOf(width) + kShaftBeyondBeltMm);
}

void Tdm_mat::LoadFieldChanged(ds::Field& field) {
    loadTyped_ = false;
    if (!cds_invoer.isEditing() || Calculating())
        return;
    ds::Field& load = Invoer("belasting");
    ds::Field& weight = Invoer("gewicht");
    // Typing a load makes it the required value. Typing a weight, or a diameter while a weight is
    // set, clears the load and makes the weight required.
    if (&field == &load) {
        if (!load.isNull()) {
            weight.setRequired(false);
            load.setRequired(true);
        }
    } else if (!weight.isNull()) {
        load.clear();
        load.setRequired(false);
        weight.setRequired(true);
    }
}

void Tdm_mat::TempZonesChanged() {
    if (!cds_invoer.isEditing())
        return;
    ds::Field& centre = Invoer("aandrijving_centraal");
    // A centre drive is possible only with one temperature zone.
    if (ZonesInUse() >= 2) {
        // With two or more zones the centre drive is switched off, also when it is empty, and then
        // locked. Read-only is lifted first so the value can be written.
        if (centre.isNull() || centre.asBoolean()) {
            centre.setReadOnly(false);
            centre.setAsBoolean(false);
        }
        centre.setReadOnly(true);
    } else {
        centre.setReadOnly(false);
    }
    // The zone the grid stands on may have come into use or gone out of it.
    UpdateZoneReadOnly();
}

// ---- layout-row rules ----

void Tdm_mat::ZonesAfterScroll() {
    ds::Table& zones = cds_invoer_zones;
    if (!zones.isActive() || zones.isEmpty())
        return;
    const long long index = zones.fieldByName("index").asInteger();
    const int inUse = ZonesInUse();
    UpdateZoneReadOnly();
    ds::Field& zoneLength = zones.fieldByName("lengte");
    const ds::Value sum = zones.aggregateByName("SomLengte").value();
    const ds::Field& length = Invoer("lengte");
    // The last zone in use takes the rest of the conveyor length.
    if (index != inUse || !zoneLength.isNull() || sum.isNull() || length.isNull())
        return;
    // A conveyor length of 50 m with SomLengte at 35 m gives this row 15 m.
    AsOneChange([&] {
        zones.edit();
        module::SetMetric(zoneLength, module::MetricOf(length) - sum.asFloat());
        zones.post();
    });
}

void Tdm_mat::UpdateZoneReadOnly() {
    ds::Table& zones = cds_invoer_zones;
    // Nothing changes until both tables hold data. After that, with 3 zones in use, standing on
    // rows 4 to 10 makes the table read-only.
    if (!zones.isActive() || zones.isEmpty() || !cds_invoer.isActive())
        return;
    // Only the zones in use take input.
    zones.setReadOnly(zones.fieldByName("index").asInteger() > ZonesInUse());
}

void Tdm_mat::ZoneValueChanged() {
    ds::Table& zones = cds_invoer_zones;
    if (!zones.isEditing() || zonesPosting_)
        return;
    // The flag makes any nested call that arrives during the post return at once.
    rtl::ScopedFlag flag(zonesPosting_);
    // Posting first lets the calculated fields see the new value; the row is then reopened for
    // further typing.
    zones.post();
    cds_invoerCalcFields();
    zones.edit();
}

void Tdm_mat::ClampZoneTemperature() {
    ds::Table& zones = cds_invoer_zones;
    if (!zones.isEditing() || clamping_)
        return;
    rtl::ScopedFlag flag(clamping_);
    ds::Field& temp = zones.fieldByName("temp");
    const long long index = zones.fieldByName("index").asInteger();
    // An empty zone in use gets 20 degrees, while zones beyond the count keep their empty
    // temperature.
    if (temp.isNull() && ZonesInUse() >= index)
        module::SetMetric(temp, kDefaultZoneTemp);
    // The belt row must match the record's type before its limits are read.
    SyncBeltRow();
    if (!cds_mat.isActive() || cds_mat.isEmpty())
        return;
    const bool dry = Invoer("smering").asString() == "D";
    // Lubrication D takes the dry limits and anything else the lubricated ones. With limits -20
    // and 60, 80 becomes 60 and -30 becomes -20.
    const double lowest =
        cds_mat.fieldByName(dry ? "min_temp_droog" : "min_temp_smering").asFloat();
    const double highest =
        cds_mat.fieldByName(dry ? "max_temp_droog" : "max_temp_smering").asFloat();
    const double current = module::MetricOf(temp); // an empty zone not in use counts as 0 °C
    if (current < lowest)
        module::SetMetric(temp, lowest);
    else if (current > highest)
        module::SetMetric(temp, highest);
}

// ---- lookup rows ----

void Tdm_mat::SyncBeltRow() {
    if (!cds_invoer.isActive() || !cds_mat.isActive())
        return;
    const std::string type = Invoer("mattype").asString();
    // No locate happens when no type is set or the belt row already matches.
    if (type.empty() || (!cds_mat.isEmpty() && cds_mat.fieldByName("mattype").asString() == type))
        return;
    cds_mat.locate("mattype", {ds::Value(type)});
}

} // namespace zrn::belt
