/*
 * Runs one calculation pass for a belt conveyor layout, writing every result back into the input
 * record. PrepareInput clears the computed fields first. Calculate then locates the lookup rows
 * and the belt row and reads the friction values. FlexbeltPull walks the layout to get the pull at
 * the drive, after which Calculate derives the drive figures and sprocket counts and CheckLimits
 * collects warnings and advice. The steps share state through result fields that later steps read
 * back with Invoer, so their order matters: friction before the pull, and the pull before the
 * drive and the limits.
 */
#include "flexbelt/d_flexmat.h"

#include "lang/TaalComponent.h"
#include "module/FieldValues.h"
#include "module/ReportLines.h"
#include "rtl/Format.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The calculation pass: from the input record, the selected reference rows and the layout to
// the result fields, the warnings and the recommendations.
namespace zrn::flexbelt {

namespace {

constexpr double kMotorFactor = 1.33;   // shaft power to motor power
// Dp times this is one sprocket circumference in metres; e.g. Dp 100 gives 0.31416 m.
constexpr double kPiApprox = 0.0031416; // pi / 1000: a sprocket turn in metres per mm of Dp
// Length of the layout in metres (uit_lengte_mat) above which CheckLimits warns.
constexpr double kLongConveyorM = 12.0;
constexpr double kSprocketPitchMm = 34.0; // closest sprocket spacing of the wheel check

// Capstan factor exp(mu · angle in radians), with the angle given in degrees; e.g. mu 0.25 over 90
// degrees gives exp(0.3927) ≈ 1.481.
double CurveFactor(double mu, double angle) {
    return std::exp(mu * angle * 2 * std::numbers::pi / 360);
}

} // namespace

// ---- the hook ----

bool Tdm_flexmat::ReadyToCalculate() const {
    // A pass can only start once both the input table and the friction table are open.
    return cds_invoer.isActive() && cds_wrijving.isActive();
}

void Tdm_flexmat::PrepareInput() {
    // Every pass starts from empty results, so one that stops early shows only what it
    // reached.
    for (int i = 0; i < cds_invoer.fieldCount(); ++i) {
        ds::Field& f = cds_invoer.field(i);
        if (f.fieldKind() == ds::FieldKind::InternalCalc)
            f.clear();
    }
    ApplyFilters();
}

// Returns the first field left empty so the caller can point at it, or nullptr when the zone table
// is closed or every row is complete.
ds::Field* Tdm_flexmat::CheckModuleInput() {
    // Every straight needs its length and every other row its angle.
    ds::Table& zones = cds_invoer_zones;
    if (!zones.isActive())
        return nullptr;
    ds::Field& straight = zones.fieldByName("ind_lengte");
    ds::Field& length = zones.fieldByName("lengte");
    ds::Field& angle = zones.fieldByName("hoek");
    for (int pos = 0; pos < zones.recordCount(); ++pos) {
        ds::RowPeek peek = zones.peekRow(pos);
        // A straight row that lacks its length returns the length field; any other row that lacks
        // its angle returns the angle field.
        if (straight.asBoolean() ? length.isNull() : angle.isNull())
            return straight.asBoolean() ? &length : &angle;
    }
    return nullptr;
}

// ---- reference values ----

void Tdm_flexmat::RequirePositive(double value, const std::string& what) const {
    // Written as !(value > 0) so that zero, negative values and NaN all stop the pass.
    if (!(value > 0))
        StopPass(
            rtl::Format(Text("S_ERR_FLEX_VALUE_NOT_POSITIVE"), {what, rtl::FloatToStr(value)}));
}

void Tdm_flexmat::RequireSpan(double low, double high, const std::string& what) const {
    // Zero or NaN spans stop the pass here, which keeps the divisions in CheckPVLimit's
    // interpolation away from zero.
    if (!(std::abs(high - low) > 0))
        StopPass(rtl::Format(Text("S_ERR_FLEX_NO_SPAN"), {what}));
}

// Leaves cds_drive_type on the chosen row, which FlexbeltPull reads for Y and Calculate reads for
// Amount.
void Tdm_flexmat::SelectDriveType() {
    ds::Table& drives = cds_drive_type;
    const std::string chosen = Invoer("drive_type").asString();
    if (chosen.empty()) {
        // No choice: the drive type the list stands on first, as the report names it.
        if (drives.isActive())
            drives.first();
    } else if (!Selected(drives, "drive_type", "drive_type") &&
               !drives.locate("drive_type", {ds::Value(chosen)})) {
        // A choice that is neither the selected row nor found by locate stops the pass.
        StopPass(rtl::Format(Text("S_ERR_FLEX_NO_DRIVE_TYPE"), {chosen}));
    }
    // Also covers an empty choice against a closed or empty list, so the pass never goes on
    // without a drive type row.
    if (!drives.isActive() || drives.isEmpty())
        StopPass(rtl::Format(Text("S_ERR_FLEX_NO_DRIVE_TYPE"), {chosen}));
}

// Fills the four friction results. A typed value wins over the lookup; otherwise the selected
// material's friction code and the lubrication pick a coefficient from cds_wrijving.
void Tdm_flexmat::ReadFriction() {
    const std::string lubrication = Invoer("smering").asString();
    const std::string lowerColumn = cds_flexmat.fieldByName("wrijvingscode_onder").asString();
    const std::string upperColumn = cds_flexmat.fieldByName("wrijvingscode_boven").asString();
    struct Coefficient {
        const char* result;
        const char* typed;
        ds::Table* material;
        const char* inputField;
        // A reference to lowerColumn or upperColumn, so the table is only valid inside this
        // method.
        const std::string& column;
    };
    // The curve and both guide materials use the lower column, while the product uses the upper
    // column.
    const Coefficient coefficients[] = {
        {"uit_wrijf_curve", "frc_mat_code_curve", &cds_geleiding_materiaal_curve, "c_mat_code",
         lowerColumn},
        {"uit_wrijf_boven", "frc_mat_code_upper", &cds_geleiding_materiaal_upper,
         "g_mat_code_upper", lowerColumn},
        {"uit_wrijf_onder", "frc_mat_code_return", &cds_geleiding_materiaal_return,
         "g_mat_code_return", lowerColumn},
        {"uit_wrijf_product", "frc_mat_code_product", &cds_prod_materiaal, "p_mat_code",
         upperColumn},
    };
    for (const Coefficient& c : coefficients) {
        const ds::Field& typed = Invoer(c.typed);
        if (!typed.isNull()) {
            StoreResult(c.result, typed.asFloat());
            continue;
        }
        // With no material selected, the result stays as PrepareInput cleared it.
        if (!Selected(*c.material, "mat_code", c.inputField))
            continue;
        const std::string code = c.material->fieldByName("mat_wrijvings_code").asString();
        // When no coefficient is found, the result is also left unset.
        if (const std::optional<double> mu = FrictionCoefficient(
                cds_wrijving, lubrication, code, c.column, "S_ERR_NO_FRICTION_COLUMN_BELT"))
            StoreResult(c.result, *mu);
    }
}

// Interpolates the allowed curve load linearly over the belt row's width range; e.g. widths
// 300–600 with loads 100–200 give 150 at B 450.
double Tdm_flexmat::MaxCurveLoad() {
    if (!LocateBelt())
        return 0;
    const double B = module::MetricOf(Invoer("breedte"));
    const double wMin = Belt("LOAD_min_width"), wMax = Belt("LOAD_max_width");
    const double fMin = Belt("LOAD_min_load"), fMax = Belt("LOAD_max_load");
    // Returns 0 when no belt row is found or when the width is below the range, and fMax when the
    // width is above it.
    if (B < wMin)
        return 0;
    if (B > wMax)
        return fMax;
    // A belt row whose line has no width span allows its one width the larger load.
    if (!(wMax > wMin))
        return fMax;
    return (fMax - fMin) / (wMax - wMin) * (B - wMin) + fMin;
}

// ---- the pass ----

void Tdm_flexmat::Calculate() {
    // The lookup rows must be positioned before LocateBelt and the friction reads.
    PositionLookupRows();
    if (!LocateBelt())
        StopPass(rtl::Format(Text("S_ERR_FLEX_NO_BELT_ROW"),
                             {Invoer("mattype").asString(), Invoer("materiaal").asString()}));

    ReadFriction();
    // Both maximum loads are stored before the layout check, so they show even when the pass stops
    // at it.
    StoreResult("uit_max_belasting_curve", MaxCurveLoad());
    StoreResult("uit_max_belasting_recht", Belt("max_wl_straight"));

    // a layout ends with a straight section at the drive
    if (!LastZoneIsStraight()) {
        // With a curve at the drive, the pass ends here with only friction and the maximum loads
        // filled; CheckLimits does not run, so this warning stands alone.
        Invoer("uit_warning").setAsString(Text("S_SECTION_WARNING"));
        return;
    }

    // Stores uit_werk_belasting_recht and uit_lengte_mat, which are read back below, and positions
    // cds_drive_type for Amount.
    FlexbeltPull();

    // the drive
    const std::string teeth = Invoer("tandwiel_grootte").asString();
    // The sprocket row is either the selected one or found by its tooth count; otherwise the pass
    // stops.
    if (!Selected(cds_matserie_tandwiel, "tanden", "tandwiel_grootte") &&
        !(cds_matserie_tandwiel.isActive() &&
          cds_matserie_tandwiel.locate("tanden", {ds::Value(teeth)})))
        StopPass(rtl::Format(Text("S_ERR_FLEX_NO_SPROCKET"), {teeth, seriesKey_}));
    const double Dp = cds_matserie_tandwiel.fieldByName("Dp").asFloat();
    if (!(Dp > 0))
        StopPass(Text("S_ERR_PITCH_DIAMETER_ZERO"));
    const double B = module::MetricOf(Invoer("breedte"));
    const double v = module::MetricOf(Invoer("matsnelheid"));
    const double T = module::MetricOf(Invoer("temperatuur"));
    const double W = module::MetricOf(Invoer("uit_werk_belasting_recht"));
    const double e = Belt("e");
    const double A = cds_drive_type.fieldByName("Amount").asFloat();

    // Width in metres times the load per metre gives the pull; times half of Dp in metres gives
    // the torque.
    StoreResult("uit_draaimoment", B * W * Dp / 2000000);
    // B · W · v / 60000 equals (B/1000) · W · (v/60); e.g. B 600, W 1000, v 30 gives 300, and the
    // motor power is then 399.
    const double shaftPower = B * W * v / 60000;
    StoreResult("uit_vermogen_as", shaftPower);
    StoreResult("uit_motorvermogen", shaftPower * kMotorFactor);
    // Speed divided by the sprocket circumference; e.g. v 30 with Dp 100 gives 30 / 0.31416 ≈
    // 95.5.
    StoreResult("uit_omwentelingen", v / (Dp * kPiApprox));
    // uit_lengte_mat counts the layout once, so it is doubled for the carrying and return runs;
    // Amount and one sprocket circumference are added.
    const double beltLength = module::MetricOf(Invoer("uit_lengte_mat")) * 2 + A + Dp * kPiApprox;
    StoreResult("uit_mat_benodigd", beltLength);
    // Length change relative to 20 degrees, scaled by e; the width change below uses B in metres.
    StoreResult("uit_uitzetting_lengte", beltLength * (T - 20) * e);
    StoreResult("uit_uitzetting_breedte", (T - 20) * (B * 0.001) * e);

    // sprockets on both shafts
    const double maxSpacing = Belt("max_afst_tw");
    RequirePositive(maxSpacing, "max_afst_tw");
    // spacedCount is the fewest sprockets the maximum spacing allows; e.g. B 600 with spacing 150
    // gives 4, and 5 drive sprockets with extra_wielen 1.
    const double spacedCount = std::ceil(B / maxSpacing);
    double drive = std::ceil(B / maxSpacing + Belt("extra_wielen"));
    if (LayoutHasNoCurves()) {
        // On a straight conveyor the load decides, between the spacing limits.
        const double minSpacing = Belt("min_afst_tw");
        RequirePositive(minSpacing, "min_afst_tw");
        const double K = cds_matserie_tandwiel.fieldByName("max_kracht").asFloat();
        RequirePositive(K, "max_kracht");
        // On a straight layout the extra wheels are dropped and the load decides; e.g. W 1000 with
        // K 300 gives 4.
        drive = std::ceil(W / K);
        if (drive < spacedCount)
            drive = spacedCount;
        // The upper limit is applied last, so it wins when it falls below spacedCount.
        if (drive > std::trunc(B / minSpacing))
            drive = std::trunc(B / minSpacing);
    }
    StoreWhole("uit_aandrijf_wielen", drive);
    // Return sprockets are rounded down and take no extra wheels; e.g. B 650 with spacing 150
    // gives 4.
    StoreWhole("uit_retour_wielen", std::trunc(rtl::RoundHalfEven(B) / maxSpacing));

    CheckLimits();
}

void Tdm_flexmat::FlexbeltPull() {
    // Fills pull[0..2N]: the return run takes entries 1..N and the carrying run takes N+1..2N, so
    // pull[2N] is the pull arriving at the drive.
    const std::vector<module::LayoutSection> rows = layout_.Sections();
    const int N = static_cast<int>(rows.size());
    if (N >= kMaxZones)
        StopPass("Maximum zones (250) exceeded.");
    // Selected here so that Y can be read below.
    SelectDriveType();

    const double B = module::MetricOf(Invoer("breedte"));
    // B divides the final load, so it must be positive.
    if (!(B > 0))
        StopPass(Text("S_ERR_FLEX_WIDTH_ZERO"));
    const double q = module::MetricOf(Invoer("product_gewicht"));
    const double m = Belt("massa");
    const double c = Belt("corr_factor");
    const double muCurve = Invoer("uit_wrijf_curve").asFloat();
    const double muUpper = Invoer("uit_wrijf_boven").asFloat();
    const double muReturn = Invoer("uit_wrijf_onder").asFloat();
    const double muProduct = Invoer("uit_wrijf_product").asFloat();
    const double Y = cds_drive_type.fieldByName("Y").asFloat();
    const double wb = B * m * 0.001; // belt weight, kg per metre

    const auto curveRadius = [&](const module::LayoutSection& s) {
        // The curve radius in metres used for the belt weight term, with the width added to the
        // row's radius.
        return s.radius * 0.001 + B * 0.001 - 0.028;
    };
    const auto outerArc = [&](const module::LayoutSection& s) {
        // Outer edge arc in mm; e.g. B 500, radius 500 and 90 degrees give ≈1570.8.
        return (B + s.radius) * s.angle * 2 * std::numbers::pi / 360;
    };
    const auto horizontalLength = [&](const module::LayoutSection& s) {
        const double L = s.length * 0.001, H = s.height * 0.001;
        // A section cannot rise more than it is long.
        if (std::abs(H) > std::abs(L))
            StopPass(rtl::Format(Text("S_ERR_FLEX_RISE_EXCEEDS_LENGTH"),
                                 {rtl::Format("L%d-%d", {s.index - 1, s.index})}));
        // Treats the length as the slope, so the guard above keeps the root real; e.g. L 5 m and H
        // 3 m give 4 m.
        return std::sqrt(L * L - H * H);
    };

    auto& pull = pullTable_;
    pull[0] = 0;
    double Lsum = 0, Csum = 0;
    int k = 1;
    // Return run, from the drive back to the idler.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it, ++k) {
        const module::LayoutSection& s = *it;
        const double P = pull[k - 1];
        if (s.straight) {
            // Return straights add only belt weight times friction; Lsum takes the length in mm.
            pull[k] = wb * c * s.length * 0.001 * muReturn + P;
            Lsum += s.length;
        } else {
            const double f = CurveFactor(muCurve, s.angle);
            // Curves multiply the incoming pull by the capstan factor and add the belt weight
            // term; Csum takes each arc plus 0.2.
            pull[k] = f * P + (f - 1) * c * wb * curveRadius(s);
            const double a = outerArc(s);
            Lsum += a;
            Csum += a + 0.2;
        }
    }
    // Carrying run, from the idler to the drive.
    double curvePull = 0;
    bool firstStraight = true;
    for (const module::LayoutSection& s : rows) {
        const double P = pull[k - 1];
        // Belt weight plus the product load scaled by the occupation percentage.
        const double w = wb * c + q * s.occupation * 0.01;
        if (s.straight) {
            const double Lh = horizontalLength(s);
            const double accumulation =
                s.occupation * q * 0.01 * Lh * muProduct * s.accumulation * 0.01;
            // The product weight over the rise; a negative height lowers the pull.
            const double lift = s.occupation * (s.height * 0.001 * q) * 0.01;
            // The turn over the idler into the carrying run weighs with the drive type.
            pull[k] = (firstStraight ? Y * P : P) + w * Lh * muUpper + accumulation + lift;
            firstStraight = false;
        } else {
            const double f = CurveFactor(muCurve, s.angle);
            const double accumulation = s.angle / 360 * std::numbers::pi *
                                        ((B + s.radius) * 0.002) * q * s.occupation * 0.01 *
                                        muProduct * s.accumulation * 0.01;
            pull[k] = f * P + w * (f - 1) * curveRadius(s) + accumulation;
            // Each curve overwrites this value, so it ends as the pull after the last curve, or 0
            // without curves.
            curvePull = pull[k] * kGravity;
        }
        CheckFinite(pull[k], "the belt pull");
        ++k;
    }

    StoreResult("uit_werk_belasting_curve", curvePull);
    const double maxCurve = MaxCurveLoad();
    // A percentage only with a positive limit; curve pull with no limit stops the pass, and no
    // curve pull stores 0.
    if (maxCurve > 0)
        StoreWhole("uit_belast_curve_perc", curvePull * 100 / maxCurve);
    else if (curvePull > 0)
        StopPass(rtl::Format(Text("S_ERR_FLEX_NO_CURVE_LOAD"),
                             {Invoer("breedte").asFloat(), UnitLabel("MM")}));
    else
        Invoer("uit_belast_curve_perc").setAsInteger(0);

    // The drive pull times kGravity, per metre of width; e.g. pull 100 with B 500 gives 981 / 0.5
    // = 1962.
    const double straightLoad = pull[2 * N] * kGravity / (B * 0.001);
    StoreResult("uit_werk_belasting_recht", straightLoad);
    const double maxStraight = Belt("max_wl_straight");
    RequirePositive(maxStraight, "max_wl_straight");
    StoreWhole("uit_belast_recht_perc", straightLoad * 100 / maxStraight);
    // Lsum covers the return run only, so this is the layout length in metres.
    StoreResult("uit_lengte_mat", Lsum * 0.001);
    StoreResult("uit_curve_benodigd", Csum * 2 * 0.001);
}

// ---- limits ----

bool Tdm_flexmat::CheckPVLimit() {
    // The diagram's line runs from (fMin, sMax) to (fMax, sMin).
    const double sMax = Belt("PV_max_speed"), sMin = Belt("PV_min_speed");
    const double fMax = Belt("PV_max_load"), fMin = Belt("PV_min_load");
    RequireSpan(sMin, sMax, "PV_min_speed / PV_max_speed");
    RequireSpan(fMin, fMax, "PV_min_load / PV_max_load");
    const double F = module::MetricOf(Invoer("uit_werk_belasting_curve"));
    const double v = module::MetricOf(Invoer("matsnelheid"));
    // The allowed speed for a load and the allowed load for a speed, on the diagram's line;
    // a load beyond the diagram allows no speed at all rather than a negative one.
    const auto speedFor = [&](double x) {
        // e.g. sMax 60, sMin 20, fMin 100, fMax 200 and F 150 give 60 + 50 · (−40) / 100 = 40.
        return std::max(0.0, sMax + (x - fMin) * (sMin - sMax) / (fMax - fMin));
    };
    const auto loadFor = [&](double y) {
        // With the same diagram, v 30 gives 200 + 10 · (−100) / 40 = 175.
        return fMax + (y - sMin) * (fMin - fMax) / (sMax - sMin);
    };

    ds::Field& pvField = Invoer("uit_PVwaarde");
    pvField.clear();
    // Above the diagram's top speed no load is allowed.
    const double allowedLoad = v <= sMax ? loadFor(v) : 0.0;
    bool exceeded = false;
    // A load above fMax always counts as exceeded, and a speed is stored only when v ≤ sMax, F ≠
    // fMin and v ≠ sMin.
    if (F > fMax) {
        exceeded = true;
        if (v <= sMax && F != fMin && v != sMin)
            StoreResult("uit_PVwaarde", speedFor(F));
    } else {
        StoreResult("uit_PVwaarde", speedFor(F));
        // Otherwise exceeded when v is above the top speed or above the allowed speed; e.g.
        // allowed 40 passes v 30 and fails v 45.
        exceeded = v > sMax || module::MetricOf(pvField) < v;
    }
    const double allowedSpeed = module::MetricOf(pvField);
    Invoer("uit_PVText")
        .setAsString("With this load  --> max speed : " +
                     rtl::FormatFloat("##0", std::min(rtl::RoundHalfEven(sMax), allowedSpeed)) +
                     "\r\n" + "With this speed --> max load  : " +
                     rtl::FormatFloat("##0", std::min(rtl::RoundHalfEven(fMax), allowedLoad)) +
                     "\r\n");
    return exceeded;
}

void Tdm_flexmat::CheckLimits() {
    std::vector<std::string> warnings, advices;
    const double B = module::MetricOf(Invoer("breedte"));
    const double v = module::MetricOf(Invoer("matsnelheid"));
    const double curvePull = module::MetricOf(Invoer("uit_werk_belasting_curve"));
    const double W = module::MetricOf(Invoer("uit_werk_belasting_recht"));
    const double maxStraight = module::MetricOf(Invoer("uit_max_belasting_recht"));

    // Warns when the curve pull passes the allowed curve load or the straight load passes 60% of
    // its maximum.
    if (MaxCurveLoad() < curvePull || W > 0.6 * maxStraight)
        warnings.push_back(Text("S_LOAD_TOO_HIGH"));
    if (CheckPVLimit()) {
        warnings.push_back(Text("S_PVMINUSLIMIT_EXCEEDED"));
        advices.push_back(Text("S_REDUCE_SPEED"));
    }
    if (v > Belt("PV_max_speed"))
        warnings.push_back(Text("S_SPEED_TOO_HIGH"));
    // Compares the one-way layout length, not the full belt length.
    if (module::MetricOf(Invoer("uit_lengte_mat")) > kLongConveyorM)
        warnings.push_back(Text("S_LONG_CONVEYOR!"));

    const std::vector<module::LayoutSection> rows = layout_.Sections();
    // S-curves: a straight between an earlier curve and the next curve.
    if (cds_flexmat.fieldByName("S_Curve_Possible").asBoolean()) {
        bool curveBefore = false;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].straight) {
                curveBefore = true;
                continue;
            }
            // Adds one entry for each straight that lies between curves.
            if (curveBefore && i + 1 < rows.size() && !rows[i + 1].straight)
                warnings.push_back(Text("S_S_CURVE_WARNING"));
        }
    }
    // The straight run into the drive after the last curve.
    const bool noCurves = LayoutHasNoCurves();
    if (!noCurves) {
        double run = 0;
        // Sums the straights after the last curve, in mm, to compare with B.
        for (auto it = rows.rbegin(); it != rows.rend() && it->straight; ++it)
            run += it->length;
        if (B > run)
            warnings.push_back(Text("S_LENGTH_SMALLER_THAN_WIDTH"));
    }
    if (noCurves) {
        const double K = cds_matserie_tandwiel.fieldByName("max_kracht").asFloat();
        RequirePositive(K, "max_kracht");
        // Warns when the sprockets the load needs exceed those fitting at 34 mm spacing; e.g. B
        // 600 fits 17, while W 6000 with K 300 needs 20.
        if (std::trunc(B / kSprocketPitchMm) < std::ceil(W / K))
            warnings.push_back(Text("S_CALCULATED_WHEELS_EXCEEDS_MAX"));
    }
    // A coefficient of exactly 1 marks a combination the data or the user flags as unsuitable.
    for (const char* name :
         {"uit_wrijf_curve", "uit_wrijf_boven", "uit_wrijf_onder", "uit_wrijf_product"})
        if (Invoer(name).asFloat() == 1.0) {
            warnings.push_back(Text("S_THIS_APPLICATION_IS_NOT_R"));
            // One warning at most, however many coefficients are 1.
            break;
        }

    // Overwrites uit_warning with this pass's list.
    Invoer("uit_warning").setAsString(module::JoinLines(warnings));
    Invoer("uit_aanbeveling").setAsString(module::JoinLines(advices));
}

} // namespace zrn::flexbelt
