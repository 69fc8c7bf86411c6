/*
 * Runs one belt calculation pass of Tdm_mat, from the input record and the positioned reference
 * rows to the result fields, the load-zone rows and a warning text. ReadyToCalculate lets a pass
 * start only when three tables are active. BeginPass and EndPass bracket the pass by switching the
 * two load-zone maximum aggregates on and off. CheckModuleInput returns the first incomplete input
 * field. Calculate fills the shared record matdata_, stops the pass on values the formulas would
 * divide by, runs the formula steps and stores their results; its later steps must keep their
 * order, because each one reads members the step before it set.
 */
#include "belt/d_mat.h"

#include "module/FieldValues.h"
#include "lang/TaalComponent.h"
#include "rtl/DecimalDigits.h"
#include "rtl/Format.h"
#include "rtl/NumberFormat.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

// The calculation pass: from the input record and the selected reference rows to the result
// fields, the load rows and the warnings.
namespace zrn::belt {

using namespace ds::literals;

namespace {

// Largest allowed gap between the conveyor length and the sum of the zone lengths, so a sum within
// 1 mm of the length still passes.
constexpr double kZoneLengthTolerance = 0.001; // m

} // namespace

// ---- the hook ----

bool Tdm_mat::ReadyToCalculate() const {
    // A pass reads the input record, the friction table (through ReadFriction) and the support
    // row, so it waits until all three are active.
    return cds_invoer.isActive() && cds_wrijving.isActive() && cds_support.isActive();
}

void Tdm_mat::BeginPass() {
    // Read only by the limit checks, so they are switched on while a pass runs.
    cds_load_zones.aggregateByName("max_continue").setActive(true);
    cds_load_zones.aggregateByName("max_startup").setActive(true);
}

// Switches the aggregates off again; it pairs with BeginPass and comes after the limit checks have
// read them.
void Tdm_mat::EndPass() {
    cds_load_zones.aggregateByName("max_continue").setActive(false);
    cds_load_zones.aggregateByName("max_startup").setActive(false);
}

// ---- input check ----

std::string Tdm_mat::InputWarningField() const {
    // The input field that CheckModuleInput fills with the zone-length mismatch text.
    return "uit_invoerwarning";
}

// Returns the field to point the user at, or nullptr when the input is complete. The checks run in
// this order: throughput or speed must be given, every zone index from 1 to the number in use must
// have a row with both length and temperature, and the lengths' sum must match the conveyor
// length. For example, a 12.000 m conveyor whose zones sum to 11.998 m is 0.002 m off, which is
// above the tolerance, so the zone length field is returned.
ds::Field* Tdm_mat::CheckModuleInput() {
    if (Invoer("product_per_uur"_field).isNull() && Invoer("matsnelheid"_field).isNull())
        return &Invoer("product_per_uur"_field);

    ds::Table& zones = cds_invoer_zones;
    ds::Field& zoneLength = zones.fieldByName("lengte"_field);
    const ds::Field& zoneTemp = zones.fieldByName("temp"_field);
    const int inUse = ZonesInUse();
    // Rows are read in place: walking the cursor would run the rows' scroll rules.
    for (int index = 1; index <= inUse; ++index) {
        // A negative position means no row carries this index, so a zone in use is missing.
        const int pos = zones.find("index"_field, {ds::Value(static_cast<long long>(index))});
        if (pos < 0)
            return &zoneLength;
        // The field objects are read after peekRow, so they show the peeked row for as long as
        // peek lives.
        ds::RowPeek peek = zones.peekRow(pos);
        if (zoneLength.isNull() || zoneTemp.isNull())
            return &zoneLength;
    }
    const ds::Value sum = zones.aggregateByName("SomLengte").value();
    if (sum.isNull())
        return &zoneLength;
    if (std::fabs(module::MetricOf(Invoer("lengte"_field)) - sum.asFloat()) >
        kZoneLengthTolerance) {
        // The mismatch text is only written while the input record is being edited; the zone
        // length field is returned either way.
        if (cds_invoer.isEditing())
            Invoer("uit_invoerwarning"_field).setAsString(Text("S_THE_BELTLENGTH_ZONE_MISMATCH"));
        return &zoneLength;
    }
    return nullptr;
}

// ---- the pass ----

bool Tdm_mat::FrictionValue(const std::string& code, const std::string& column, ds::Value& value) {
    const std::string lubrication =
        cds_smering.isEmpty() ? std::string() : cds_smering.fieldByName("smering"_field).asString();
    if (!cds_wrijving.locate("smering;mat_wrijvings_code"_field,
                             {ds::Value(lubrication), ds::Value(code)}))
        return false;
    value = cds_wrijving.fieldByName(column).value();
    return true;
}

// Fills the three friction result fields and then copies them into matdata_. A typed product or
// guide coefficient wins over the table; otherwise the product material code is looked up in the
// upper column and the guide material code in the lower one. The return way uses the support's
// code in the lower column; when the support has no code, it copies the carrying-way value
// instead. When a lookup misses, the result field keeps whatever it held before.
void Tdm_mat::ReadFriction() {
    const std::string upper = cds_mat.fieldByName("wrijv_coef_boven"_field).asString();
    const std::string lower = cds_mat.fieldByName("wrijv_coef_onder"_field).asString();
    ds::Value v;
    auto store = [](ds::Field& field, const ds::Value& value) { field.setValue(value); };
    const ds::Field& typedProduct = Invoer("frc_prod_afw"_field);
    if (typedProduct.isNull()) {
        if (FrictionValue(cds_prod_materiaal.fieldByName("mat_wrijvings_code"_field).asString(),
                          upper, v))
            store(Invoer("uit_wrijf_product"_field), v);
    } else {
        store(Invoer("uit_wrijf_product"_field), typedProduct.value());
    }
    const ds::Field& typedGuide = Invoer("frc_geleiding_afw"_field);
    if (typedGuide.isNull()) {
        if (FrictionValue(
                cds_geleiding_materiaal.fieldByName("mat_wrijvings_code"_field).asString(), lower,
                v))
            store(Invoer("uit_wrijf_boven"_field), v);
    } else {
        store(Invoer("uit_wrijf_boven"_field), typedGuide.value());
    }
    const std::string returnCode = cds_support.fieldByName("mat_wrijvings_code"_field).asString();
    if (returnCode.empty()) {
        if (!Invoer("uit_wrijf_boven"_field).isNull())
            store(Invoer("uit_wrijf_onder"_field), Invoer("uit_wrijf_boven"_field).value());
    } else if (FrictionValue(returnCode, lower, v)) {
        store(Invoer("uit_wrijf_onder"_field), v);
    }
    matdata_.wrijf_boven = Invoer("uit_wrijf_boven"_field).asFloat();
    matdata_.wrijf_product = Invoer("uit_wrijf_product"_field).asFloat();
    matdata_.wrijf_onder = Invoer("uit_wrijf_onder"_field).asFloat();
}

// Step order is fixed. Friction must be read before BeltPull uses it. CalculateLoadZones needs the
// pulls and the start-up factor, and it sets the zone strengths that BerekenAantalWielen divides
// by. CheckLimits then reads the wheel count and the load-zone maxima written before it. Each
// StopPass check comes before the step that would divide by the value it guards.
void Tdm_mat::Calculate() {
    PositionLookupRows();
    TMatdata& m = matdata_;
    const ds::Table& belt = cds_mat;
    const ds::Table& bore = cds_matserie_boring;

    // 1. friction
    ReadFriction();

    // 2. rows of products
    m.lengte = module::MetricOf(Invoer("lengte"_field));
    // The metric width is in millimetres, while the formulas take metres.
    m.breedte = module::MetricOf(Invoer("breedte"_field)) / 1000.0;
    m.gewicht = module::MetricOf(Invoer("gewicht"_field));
    m.diameter = module::MetricOf(Invoer("diameter"_field));
    m.bezettingsgraad = Invoer("bezettingsgraad"_field).asFloat();
    // The load per square metre and the shaft figures divide by the width.
    if (!(m.breedte > 0))
        StopPass(Text("S_ERR_FLEX_WIDTH_ZERO"));
    // RowsAcross divides by the diameter.
    if (!(m.diameter > 0))
        StopPass(Text("S_ERR_PRODUCT_DIAMETER_ZERO"));
    m.RowsAcross();
    CheckFinite(m.producten_per_m, "products per metre");

    // 3. speed or throughput
    if (Invoer("product_leading"_field).asBoolean()) {
        // With throughput leading, the speed follows: 6000 products per hour at 20 products per
        // metre gives 6000 / (20 · 60) = 5 m/min.
        m.product_per_uur = Invoer("product_per_uur"_field).asFloat();
        if (m.producten_per_m == 0)
            StopPass(Text("S_ERR_OCCUPATION_ZERO"));
        m.matsnelheid = m.product_per_uur / (m.producten_per_m * 60.0);
        StoreResult("matsnelheid"_field, m.matsnelheid);
    } else {
        m.matsnelheid = module::MetricOf(Invoer("matsnelheid"_field));
        // With speed leading it runs the other way: 5 m/min · 20 per metre · 60 = 6000 products
        // per hour, stored as a whole number.
        m.product_per_uur = m.matsnelheid * m.producten_per_m * 60.0;
        StoreWhole("product_per_uur"_field, m.product_per_uur);
    }

    // 4. product load
    const ds::Field& load = Invoer("belasting"_field);
    // The load is computed from weight and diameter only when both are given and no load was
    // typed. Otherwise a typed load is taken, and an empty one leaves belasting at the previous
    // pass's value.
    if (Invoer("gewicht"_field).isNull() || Invoer("diameter"_field).isNull() || loadTyped_) {
        if (!load.isNull())
            m.belasting = module::MetricOf(load);
    } else {
        m.ProductLoad();
        StoreResult("belasting"_field, m.belasting);
    }

    // 5. allowed load of the belt type
    StoreResult("uit_max_belasting"_field, belt.fieldByName("max_werk_bel"_field).asFloat());

    // 6. conveyor, belt and shaft
    m.stuw = Invoer("stuw"_field).asFloat() / 100.0;
    // The height difference is entered in millimetres and used in metres.
    m.hoogteverschil = module::MetricOf(Invoer("hoogteverschil"_field)) / 1000.0;
    // The slope's horizontal run is √(L² − H²).
    if (std::fabs(m.hoogteverschil) > m.lengte)
        StopPass(Text("S_ERR_RISE_EXCEEDS_LENGTH"));
    m.temp_zones = ZonesInUse();
    m.aslengte = module::MetricOf(Invoer("aslengte"_field)) / 1000.0;
    m.aandrijving_centraal = Invoer("aandrijving_centraal"_field).asBoolean();
    m.massa = belt.fieldByName("massa"_field).asFloat();
    m.lin_uitz_coef = belt.fieldByName("lin_uitz_coef"_field).asFloat();
    // The pitch diameter is entered in millimetres and used in metres.
    m.Dp = bore.fieldByName("Dp"_field).asFloat() / 1000.0;
    m.I = bore.fieldByName("I"_field).asFloat();
    m.Ip = bore.fieldByName("Ip"_field).asFloat();
    m.Dw = bore.fieldByName("Dw"_field).asFloat();
    // The shaft figures divide by these; a bore row without them cannot carry a belt.
    if (!(m.I > 0) || !(m.Ip > 0) || !(m.Dp > 0))
        StopPass("The bore '" + bore.fieldByName("boring"_field).asString() +
                 "' has no valid shaft data (Dp, I, Ip).");

    // 7. start-up factor of the speed band
    const long long speed = module::Truncate(m.matsnelheid);
    cds_opstart.setFilter("(:0 >= v1) and (:0 < v2)", {ds::Value(speed)});
    cds_opstart.setFiltered(true);
    m.opstartfactor = cds_opstart.isEmpty() ? 0.0 : cds_opstart.fieldByName("SF"_field).asFloat();
    if (!(m.opstartfactor > 0)) {
        const std::string shown = Invoer("matsnelheid"_field).text() + " " + UnitLabel("M/MIN");
        StopPass(rtl::Format(Text("S_ERR_NO_STARTUP_ROW"), {shown}));
    }

    // 8. zone lengths and temperatures by index
    m.zone_lengte.fill(0);
    m.zone_temp.fill(0);
    {
        ds::Table& zones = cds_invoer_zones;
        const ds::Field& index = zones.fieldByName("index"_field);
        const ds::Field& zoneLength = zones.fieldByName("lengte"_field);
        const ds::Field& zoneTemp = zones.fieldByName("temp"_field);
        for (int pos = 0; pos < zones.recordCount(); ++pos) {
            ds::RowPeek peek = zones.peekRow(pos);
            const long long i = index.asInteger();
            // Only indices 1 to 10 are stored; slot 0 of the arrays stays unused.
            if (i < 1 || i > 10)
                continue;
            m.zone_lengte[i] = module::MetricOf(zoneLength);
            m.zone_temp[i] = module::MetricOf(zoneTemp);
        }
    }

    // 9. the formula steps
    m.BeltPull();
    // The pulls feed every later step, so they are checked here before the shaft steps use them.
    CheckFinite(m.werk_belasting, "uit_werk_belasting");
    CheckFinite(m.retour_belasting, "the return pull");
    m.ShaftTorque();
    m.ShaftSpeed();
    m.DrivePower();
    m.ThermalExpansion();
    // False means a shaft would need more than kMaxShaftBearings bearings, and its figures then
    // mean nothing.
    if (!m.ShaftDeflection())
        StopPass(rtl::Format(Text("S_ERR_TOO_MANY_BEARINGS"), {kMaxShaftBearings}));
    m.ShaftTorsion();

    // 10. load per zone
    CalculateLoadZones();

    // 11. pull, drive and lengths
    StoreResult("uit_werk_belasting"_field, m.werk_belasting);
    StoreResult("uit_ond_belasting"_field, m.ond_belasting);
    StoreResult("uit_draaimoment"_field, m.draaimoment);
    StoreResult("uit_omwentelingen"_field, m.omwentelingen);
    StoreResult("uit_vermogen_as"_field, m.vermogen_as);
    StoreResult("uit_motorvermogen"_field, m.motorvermogen);
    StoreResult("uit_matgewicht"_field, m.massa);
    StoreResult("uit_uitzetting_lengte"_field, m.uitzetting_lengte);
    StoreResult("uit_uitzetting_breedte"_field, m.uitzetting_breedte);
    StoreResult("uit_lengte_mat"_field, m.lengte_mat);
    // Products on the conveyor are products per metre times the conveyor length.
    StoreResult("uit_product_op_baan"_field, m.producten_per_m * m.lengte);

    // 12. wheels
    BerekenAantalWielen();

    // 13. shafts, start-up factor and friction
    Invoer("uit_lagers_aandrijfas"_field).setAsInteger(m.lagers_aandrijfas);
    Invoer("uit_lagers_retouras"_field).setAsInteger(m.lagers_retouras);
    StoreResult("uit_doorbuiging_aandrijfas"_field, m.doorbuiging_aandrijfas);
    StoreResult("uit_doorbuiging_retouras"_field, m.doorbuiging_retouras);
    StoreResult("uit_hoekverdraaiing"_field, m.hoekverdraaiing);
    StoreResult("uit_opstartfactor"_field, m.opstartfactor);
    // Both shafts share one allowed deflection.
    StoreResult("uit_max_doorbuiging_aandrijfas"_field, kMaxShaftDeflection);
    StoreResult("uit_max_doorbuiging_retouras"_field, kMaxShaftDeflection);
    StoreResult("uit_max_hoekverdraaiing"_field, m.max_hoekverdraaiing);
    // Stores the coefficients as the formulas used them, overwriting the friction fields
    // ReadFriction filled.
    StoreResult("uit_wrijf_boven"_field, m.wrijf_boven);
    StoreResult("uit_wrijf_product"_field, m.wrijf_product);
    StoreResult("uit_wrijf_onder"_field, m.wrijf_onder);

    // 14. warnings
    CheckLimits();
}

// Fills one load row per zone in use, walking the zones in their stored order. For each zone it
// adds the zone's length to a running length and looks up the temperature correction for the
// zone's temperature and belt code. It then sets strength = allowed load · tcf, start-up pull = Fi
// + slope · running length, continuous pull = start-up / SF, and both pulls as percentages of the
// strength. With Fi 100, W 400 and L 10, zones of 4 m and 6 m give start-up pulls of 220 and 400;
// at SF 2 and strength 900 the first zone reads 24.4 % and 12.2 %.
void Tdm_mat::CalculateLoadZones() {
    const TMatdata& m = matdata_;
    ds::Table& zones = cds_invoer_zones;
    ds::Table& load = cds_load_zones;
    const int inUse = ZonesInUse();
    const double W = m.werk_belasting;
    const double Fi = m.retour_belasting;
    const double SF = m.opstartfactor;
    // The pull grows linearly from the idler to the drive; a conveyor of no length has no
    // slope to speak of.
    const double slope = m.lengte != 0 ? (W - Fi) / m.lengte : 0.0;
    const double maxLoad = module::MetricOf(Invoer("uit_max_belasting"_field));
    const std::string matcode = cds_mat.fieldByName("matcode"_field).asString();
    const std::string beltType = cds_mat.fieldByName("mattype"_field).asString();

    // The load cursor is moved by locate and setRecNo. Restore puts it back on its row whenever
    // the method is left, including by an exception. It swallows any error, because a destructor
    // that throws during unwinding ends the program.
    const ds::Bookmark loadRow = load.bookmark();
    struct Restore {
        ds::Table& t;
        ds::Bookmark b;
        ~Restore() {
            try {
                if (b.isSet() && t.bookmarkValid(b))
                    t.gotoBookmark(b);
            } catch (...) {
            }
        }
    } restore{load, loadRow};

    // Read the zones first: writing the load rows must not disturb the rows being read.
    struct Zone {
        long long index;
        double length;
        double temp;
    };
    std::vector<Zone> zoneRows;
    zoneRows.reserve(static_cast<size_t>(zones.recordCount()));
    {
        const ds::Field& index = zones.fieldByName("index"_field);
        const ds::Field& zoneLength = zones.fieldByName("lengte"_field);
        const ds::Field& zoneTemp = zones.fieldByName("temp"_field);
        for (int pos = 0; pos < zones.recordCount(); ++pos) {
            ds::RowPeek peek = zones.peekRow(pos);
            zoneRows.push_back(
                {index.asInteger(), module::MetricOf(zoneLength), module::MetricOf(zoneTemp)});
        }
    }

    double running = 0;
    long long lastWritten = 0;
    ds::Field& strength = load.fieldByName("strength"_field);
    ds::Field& startup = load.fieldByName("startup"_field);
    ds::Field& startupPerc = load.fieldByName("startup_perc"_field);
    ds::Field& cont = load.fieldByName("continue"_field);
    ds::Field& contPerc = load.fieldByName("continue_perc"_field);
    for (const Zone& z : zoneRows) {
        // A zone beyond the number in use, or one with no load row, is skipped and adds nothing to
        // the running length.
        if (z.index > inUse || !load.locate("index"_field, {ds::Value(z.index)}))
            continue;
        running += z.length;
        // The filter takes the zone temperature as a whole number and the belt code; the band is
        // temp_vanaf ≤ temperature < temp_tot.
        cds_temp_corr.setFilter("(:0 >= temp_vanaf) and (:0 < temp_tot) and (matcode = :1)",
                                {ds::Value(module::Truncate(z.temp)), ds::Value(matcode)});
        cds_temp_corr.setFiltered(true);
        const double tcf =
            cds_temp_corr.isEmpty() ? 0.0 : cds_temp_corr.fieldByName("tcf"_field).asFloat();
        // A missing factor would give a strength of 0 and divide the percentages by zero, so it
        // stops the pass.
        if (!(tcf > 0))
            StopPass(rtl::Format(Text("S_ERR_NO_TEMP_CORRECTION"), {beltType}));
        const double zoneStrength = maxLoad * tcf;
        const double zoneStartup = Fi + slope * running;
        const double zoneContinue = zoneStartup / SF;
        const double startupPercent = zoneStartup * 100.0 / zoneStrength;
        const double continuePercent = zoneContinue * 100.0 / zoneStrength;
        CheckFinite(startupPercent, "startup_perc");
        CheckFinite(continuePercent, "continue_perc");
        load.edit();
        module::SetMetric(strength, zoneStrength);
        module::SetMetric(startup, zoneStartup);
        startupPerc.setAsFloat(startupPercent);
        module::SetMetric(cont, zoneContinue);
        contPerc.setAsFloat(continuePercent);
        load.post();
        // BerekenAantalWielen divides the pulls by these first and last zone strengths.
        if (z.index == 1)
            strengthFirst_ = zoneStrength;
        if (z.index == inUse)
            strengthLast_ = zoneStrength;
        // Holds the index of the last zone written, which need not be the largest; rows above it
        // are cleared below.
        lastWritten = z.index;
    }
    // Rows beyond the zones in use must not show the figures of an earlier layout.
    const ds::Field& loadIndex = load.fieldByName("index"_field);
    // Only rows above lastWritten that still hold a figure are edited, so rows that are already
    // empty are left alone.
    for (int pos = 0; pos < load.recordCount(); ++pos) {
        {
            ds::RowPeek peek = load.peekRow(pos);
            if (loadIndex.asInteger() <= lastWritten)
                continue;
            if (strength.isNull() && startup.isNull() && startupPerc.isNull() && cont.isNull() &&
                contPerc.isNull())
                continue;
        }
        // Record numbers count from 1, while peek positions count from 0.
        load.setRecNo(pos + 1);
        load.edit();
        for (ds::Field* f : {&strength, &cont, &contPerc, &startup, &startupPerc})
            f->clear();
        load.post();
    }
}

namespace {

// The wheel spacing filter as text, for the message that names it.
std::string UsedSpacingFilter(int series, double ratio) {
    // Builds the same filter as the lookup, with the ratio written out to six decimals, for the
    // fallback message.
    rtl::FileNumberFormat dotDecimals;
    return rtl::Format("(matserie = %d) and (afst_vanaf < %.6f) and (afst_tm >= %.6f)",
                       {static_cast<long long>(series), ratio, ratio});
}

} // namespace

// Returns a wheel count for a belt series and load ratio. The spacing row with afst_vanaf < ratio
// ≤ afst_tm gives a width per wheel; the width divided by it is cut to whole wheels, and one is
// added unless the row is zaagbaar. For example, a width of 610 at 150 per wheel gives 4.07, so 4
// wheels, or 5 when the row is not zaagbaar. A missing row or a zero per-wheel value stops the
// pass; when no translated text is available, a fixed message naming the filter is used.
int Tdm_mat::ZoekAantalWielenperAfstand(int series, double ratio) {
    // The ratio is compared as it reads with six decimals.
    const double shown = std::strtod(rtl::FixedText(ratio, 6, '.', 0).c_str(), nullptr);
    cds_matafstand.setFilter("(matserie = :0) and (afst_vanaf < :1) and (afst_tm >= :1)",
                             {ds::Value(static_cast<long long>(series)), ds::Value(shown)});
    cds_matafstand.setFiltered(true);
    const double perWheel = cds_matafstand.isEmpty()
                                ? 0.0
                                : cds_matafstand.fieldByName("aantal_wielen"_field).asFloat();
    if (perWheel == 0) {
        lang::TTaalComponent* service = TaalComponent();
        std::string message = service ? Text("S_ERR_NO_WHEEL_SPACING") : std::string();
        if (message.empty())
            message = "Mat afstand tabel niet correct. Gebruikt filter: " +
                      UsedSpacingFilter(series, ratio);
        StopPass(message);
    }
    const double width = module::MetricOf(Invoer("breedte"_field));
    const double wheels = width / perWheel;
    CheckFinite(wheels, "the wheel count");
    // Counted in whole wheels; a count no field can hold stops the pass.
    const double count =
        std::trunc(wheels) + (cds_matafstand.fieldByName("zaagbaar"_field).asBoolean() ? 0 : 1);
    // Converting a double beyond int's range to int is undefined, so such a count stops the pass
    // before the cast.
    if (count > std::numeric_limits<int>::max())
        StopPass(Text("S_ERR_VALUE_BEYOND_REACH"));
    return static_cast<int>(count);
}

// Sets the drive and idler wheel counts. The drive count X comes from the sprocket load formula.
// The idler count Y is the width over the largest wheel spacing, plus the minimum wheel count less
// one, and never below that minimum. Both are then raised to the spacing-table counts for the load
// ratio at the last zone (drive) and the first zone (idler). It reads strengthFirst_ and
// strengthLast_, so it must run after CalculateLoadZones; the counts it keeps are read by
// CheckLimits.
void Tdm_mat::BerekenAantalWielen() {
    const TMatdata& m = matdata_;
    const ds::Table& belt = cds_mat;
    const ds::Table& bore = cds_matserie_boring;
    const double width = module::MetricOf(Invoer("breedte"_field));
    const double W = m.werk_belasting;
    const double teeth = cds_matserie_tandwiel.fieldByName("tanden"_field).asFloat();
    const double minWheels = belt.fieldByName("min_aant_wiel"_field).asFloat();

    double X = width * W * 0.001 * belt.fieldByName("steek"_field).asFloat() /
               ((bore.fieldByName("SH"_field).asFloat() - bore.fieldByName("SD"_field).asFloat()) *
                bore.fieldByName("Bb"_field).asFloat()) /
               (bore.fieldByName("boormaat"_field).asFloat() * 20.0 *
                bore.fieldByName("aantal_spie"_field).asFloat()) /
               std::sin(std::numbers::pi / teeth);
    CheckFinite(X, "the drive sprocket count");
    // For example, width 600, largest spacing 150 and a minimum of 3 wheels give 600 / 150 + 3 − 1
    // = 6.
    const double spacing =
        width / belt.fieldByName("max_afst_tw"_field).asFloat() + minWheels - 1.0;
    CheckFinite(spacing, "the idler wheel count");
    double Y = static_cast<double>(module::Truncate(spacing));
    if (minWheels > Y)
        Y = minWheels;
    // With X at 7.3 and a minimum of 3, the drive gets the whole part of 3 + 7.3 − 1, which is 9;
    // with X at 2.4 against Y of 6, it simply takes 6.
    if (X >= Y)
        X = static_cast<double>(module::Truncate(minWheels + X - 1.0));
    else
        X = Y;

    const int series =
        static_cast<int>(module::StrToInt(belt.fieldByName("matserie"_field).asString()));
    // Pull over zone strength at each end, taken as a positive ratio for the spacing lookup.
    const double driveRatio = std::fabs(W / strengthLast_);
    const double idlerRatio = std::fabs(m.retour_belasting / strengthFirst_);
    CheckFinite(driveRatio, "the load ratio of the last zone");
    CheckFinite(idlerRatio, "the load ratio of the first zone");
    const int A1 = ZoekAantalWielenperAfstand(series, driveRatio);
    const int A2 = ZoekAantalWielenperAfstand(series, idlerRatio);
    if (A1 > X)
        X = A1;
    if (A2 > Y)
        Y = A2;
    StoreWhole("uit_aandrijf_wielen"_field, X);
    StoreWhole("uit_retour_wielen"_field, Y);
    driveWheels_ = static_cast<int>(X);
    idlerWheels_ = static_cast<int>(Y);
}

// Collects warning keys, translates each one and writes them one per line into uit_warning. The
// field is written on every pass, so an empty text clears the warnings of an earlier pass.
void Tdm_mat::CheckLimits() {
    const TMatdata& m = matdata_;
    const ds::Table& belt = cds_mat;
    std::vector<std::string> keys;
    if (m.rijen == 1)
        keys.push_back("S_ONE_ROW_OF_PRODUCTS_ASSUM");
    // An empty longest length means the belt type has no such limit.
    const ds::Field& longest = belt.fieldByName("max_asafstand"_field);
    // The limit passes through RoundHalfEven before the comparison.
    if (!longest.isNull() && m.lengte > rtl::RoundHalfEven(longest.asFloat()))
        keys.push_back("S_LONG_CONVEYOR!");
    const std::string matcode = belt.fieldByName("matcode"_field).asString();
    if (cds_mat_snelheid.locate("matcode"_field, {ds::Value(matcode)})) {
        // The speed limit column is chosen by the lubrication named in the input record.
        const ds::Field& limit = cds_mat_snelheid.fieldByName(Invoer("smering"_field).asString());
        if (!limit.isNull() && m.matsnelheid >= limit.asFloat())
            keys.push_back("S_HIGH_BELTSPEED!");
    }
    const ds::Value maxContinue = cds_load_zones.aggregateByName("max_continue").value();
    const ds::Value maxStartup = cds_load_zones.aggregateByName("max_startup").value();
    auto above = [](const ds::Value& v, double limit) {
        return !v.isNull() && v.asFloat() > limit;
    };
    // Only one load warning is given. Continuous load above 60 % or start-up above 80 % gives the
    // stronger warning; otherwise, above 50 % or 60 % gives the milder one. Maxima of 55 % and 70
    // % get the milder warning, and a null maximum never counts as above.
    if (above(maxContinue, 60) || above(maxStartup, 80))
        keys.push_back("S_BELTLOAD_TOO_HIGH_DO_NOT");
    else if (above(maxContinue, 50) || above(maxStartup, 60))
        keys.push_back("S_HIGH_BELTLOAD,_CONSULT_ZRN");
    if (Invoer("uit_hoekverdraaiing"_field).asFloat() >
        Invoer("uit_max_hoekverdraaiing"_field).asFloat())
        keys.push_back("S_ACTUAL_TORSION_GT_MAXIMUM");
    const double width = module::MetricOf(Invoer("breedte"_field));
    // Warns when the drive wheel count exceeds what fits across the width at the smallest spacing:
    // 600 / 50 = 12, which is less than 13 wheels, so it warns.
    if (width / belt.fieldByName("min_afst_tw"_field).asFloat() < driveWheels_)
        keys.push_back("S_CALCULATED_NUMBER_OF_SPRO");
    // A coefficient of exactly 1 marks a combination that is not recommended.
    if (m.wrijf_boven == 1 || m.wrijf_product == 1 || m.wrijf_onder == 1)
        keys.push_back("S_THIS_APPLICATION_IS_NOT_R");
    std::string warning;
    for (const std::string& key : keys)
        warning += Text(key) + "\r\n";
    Invoer("uit_warning"_field).setAsString(warning);
}

} // namespace zrn::belt
