/*
 * Runs the chain module's calculation pass. It gates on the input record and the friction table
 * being active. It clears the computed results and fills the chain width and material from the
 * located chain row. Friction comes from typed values or from the material rows. The pass then
 * finds the start-up factor for the speed band and sums the chain pull over the layout. From that
 * it derives load ratios, torque, power and revolutions. CheckLimits turns the results into
 * warnings, material advice and PV lines. passSpeed_ carries the speed from Calculate into
 * ChainPull, and ChainPull records bottleneckIndex_ for the row with the smallest occupation.
 */
#include "chain/d_ketting.h"

#include "lang/MetricField.h"
#include "module/FieldValues.h"
#include "module/ReportLines.h"
#include "rtl/Format.h"

#include <cmath>
#include <numbers>

// The calculation pass: from the input record, the selected reference rows and the layout to
// the result fields, the warnings and the recommendations.
namespace zrn::chain {

namespace {

// Acceleration due to gravity in m/s², used to turn the summed pull into force.
constexpr double kGravity = 9.81;
constexpr double kIdlerFactor = 1.1; // the turn over the idler sprocket
// Added to the chain width for each track beyond the first when the mean curve radius is computed.
constexpr double kTrackGapMm = 2.0;  // between parallel tracks
// Shaft power is divided by this to give motor power, so 500 W at the shaft needs about 667 W at
// the motor.
constexpr double kMotorEfficiency = 0.75;

} // namespace

// ---- the hook ----

bool Tdm_ketting::ReadyToCalculate() const {
    return cds_invoer.isActive() && cds_wrijving.isActive();
}

void Tdm_ketting::PrepareInput() {
    // Every pass starts from empty results, so one that stops early shows only what it
    // reached.
    for (int i = 0; i < cds_invoer.fieldCount(); ++i) {
        // Only InternalCalc fields are cleared; typed input keeps its value.
        ds::Field& f = cds_invoer.field(i);
        if (f.fieldKind() == ds::FieldKind::InternalCalc)
            f.clear();
    }
    // Without a located chain row the width and material stay as they were.
    if (!LocateChain())
        return;
    module::SetMetric(Invoer("breedte"), cds_ketting.fieldByName("breedte").asFloat());
    const std::string materialCode = cds_ketting.fieldByName("materiaal_code").asString();
    if (cds_ketting_materiaal.isActive() &&
        cds_ketting_materiaal.locate("materiaal_code", {ds::Value(materialCode)}))
        Invoer("materiaal")
            .setAsString(Text(cds_ketting_materiaal.fieldByName("mat_code").asString()));
}

void Tdm_ketting::InputBlocked(ds::Field& missing) {
    // The record is being edited for the module's whole life; a check right after the
    // template was read starts that.
    if (cds_invoer.isActive() && !cds_invoer.isEditing() && !cds_invoer.isEmpty())
        cds_invoer.edit();
    // The warning is written only once the record is in edit mode, since setAsString needs an
    // editable record.
    if (cds_invoer.isEditing())
        Invoer("invoer_warning").setAsString(missing.displayLabel() + " niet gezet.");
    // The layout waits until the record is complete.
    if (cds_invoer_zones.isActive()) {
        // A pending edit of a layout row is first ended by checkBrowseMode before the table
        // becomes read-only.
        cds_invoer_zones.checkBrowseMode();
        cds_invoer_zones.setReadOnly(true);
    }
}

// ---- selected rows ----

bool Tdm_ketting::Selected(ds::Table& table, const std::string& keyField,
                           const std::string& inputField) {
    // False for an inactive or empty table or a null input. Otherwise the current row's key is
    // compared as text, so an integer tanden 24 matches the input "24".
    const ds::Field& input = Invoer(inputField);
    if (!table.isActive() || table.isEmpty() || input.isNull())
        return false;
    return table.fieldByName(keyField).asString() == input.asString();
}

void Tdm_ketting::ReadFriction() {
    const std::string lubrication = Invoer("smering").asString();
    const std::string upperColumn = cds_ketting.fieldByName("wrijv_coef_boven").asString();
    const std::string lowerColumn = cds_ketting.fieldByName("wrijv_coef_onder").asString();
    struct Coefficient {
        const char* result;
        const char* typed;
        ds::Table* material;
        const char* inputField;
        const std::string& column;
    };
    // The curve and upper runs read the upper coefficient column of the chain row; the return run
    // and the product read the lower one.
    const Coefficient coefficients[] = {
        {"uit_wrijf_curve", "frc_mat_code_curve", &cds_geleiding_materiaal_curve, "c_mat_code",
         upperColumn},
        {"uit_wrijf_boven", "frc_mat_code_upper", &cds_geleiding_materiaal_upper,
         "g_mat_code_upper", upperColumn},
        {"uit_wrijf_onder", "frc_mat_code_return", &cds_geleiding_materiaal_return,
         "g_mat_code_return", lowerColumn},
        {"uit_wrijf_product", "frc_mat_code_product", &cds_prod_materiaal, "p_mat_code",
         lowerColumn},
    };
    for (const Coefficient& c : coefficients) {
        const ds::Field& typed = Invoer(c.typed);
        // A typed coefficient takes precedence over the material lookup.
        if (!typed.isNull()) {
            StoreResult(c.result, typed.asFloat());
            continue;
        }
        if (!Selected(*c.material, "mat_code", c.inputField))
            continue;
        const std::string code = c.material->fieldByName("mat_wrijvings_code").asString();
        // If no coefficient is found the result stays as PrepareInput left it.
        if (const std::optional<double> mu =
                FrictionCoefficient(cds_wrijving, lubrication, code, c.column))
            StoreResult(c.result, *mu);
    }
}

// ---- the pass ----

void Tdm_ketting::Calculate() {
    PositionLookupRows();
    // The input check has found the chain (its material is filled from the chain row).
    if (!LocateChain())
        return;
    // Undoes the read-only state InputBlocked sets on the layout rows.
    cds_invoer_zones.setReadOnly(false);

    // friction
    ReadFriction();

    // a layout ends with a straight section at the drive
    if (!layout_.LastRowIsStraight()) {
        // The pass ends with only the friction results filled.
        Invoer("uit_warning").setAsString(Text("S_SECTION_WARNING"));
        return;
    }

    // start-up factor of the speed band
    passSpeed_ = module::MetricOf(Invoer("matsnelheid"));
    CheckFinite(passSpeed_, "matsnelheid");
    // Example: a speed of 25.7 is truncated to 25 and selects the row with v1 <= 25 < v2. When no
    // row matches, the factor is 0.
    const long long band = module::Truncate(passSpeed_);
    cds_opstart.setFilter("(:0 >= v1) and (:0 < v2)", {ds::Value(band)});
    cds_opstart.setFiltered(true);
    cds_opstart.first();
    StoreResult("uit_opstartfactor",
                cds_opstart.isEmpty() ? 0.0 : cds_opstart.fieldByName("SF").asFloat());

    // ChainPull needs the friction results and the start-up factor stored above.
    ChainPull();

    const double maxLoad = cds_ketting.fieldByName("max_werk_bel").asFloat();
    // The negated comparison is also true for NaN, so zero, negative and undefined values all
    // reach StopPass before maxLoad divides below.
    if (!(maxLoad > 0))
        StopPass(Text("S_ERR_MAX_WORKING_LOAD_ZERO"));
    StoreResult("uit_max_belasting_recht", maxLoad);
    const double pull = module::MetricOf(Invoer("uit_werk_belasting_recht"));
    const double SF = Invoer("uit_opstartfactor").asFloat();
    const double startup = pull * SF;
    // Example: a pull of 600 with maxLoad 1200 and factor 1.2 gives 50 percent working and 60
    // percent at start-up.
    StoreWhole("uit_belast_recht_perc", pull * 100 / maxLoad);
    StoreResult("uit_werk_belasting_startup", startup);
    StoreWhole("uit_belast_startup_perc", startup * 100 / maxLoad);

    if (!Selected(cds_kettype_tandwiel, "tanden", "tandwiel_grootte"))
        StopPass(Text("S_ERR_PITCH_DIAMETER_ZERO"));
    const double Dp = cds_kettype_tandwiel.fieldByName("Dp").asFloat();
    if (!(Dp > 0))
        StopPass(Text("S_ERR_PITCH_DIAMETER_ZERO"));
    // The row count is rounded half to even, so 2.5 becomes 2.
    const double n = rtl::RoundHalfEven(Invoer("aantal_rijen").asFloat());
    const double v = module::MetricOf(Invoer("matsnelheid"));
    const double shaftPower = n * pull * v / 60;
    // Dp is in millimetres, so half of Dp/1000 is the sprocket radius in metres. Example: pull
    // 500, 2 rows, Dp 100 gives 50.
    StoreResult("uit_draaimoment", pull * 0.5 * n * Dp / 1000);
    // The speed is divided by 60 to turn it from per minute into per second. Example: 2 rows, pull
    // 500, speed 30 gives 500.
    StoreResult("uit_vermogen_as", shaftPower);
    StoreResult("uit_motorvermogen", shaftPower / kMotorEfficiency);
    // Speed over circumference: speed 30 with Dp 100 gives 30 / 0.314, about 95.5 turns.
    StoreResult("uit_omwentelingen", v / (Dp * std::numbers::pi / 1000));

    CheckLimits();
}

void Tdm_ketting::ChainPull() {
    const double n = rtl::RoundHalfEven(Invoer("aantal_rijen").asFloat());
    const double b = module::MetricOf(Invoer("breedte"));
    const double m = cds_ketting.fieldByName("massa").asFloat();
    const double CM = cds_ketting.fieldByName("CM").asFloat();
    const double G = module::MetricOf(Invoer("product_gewicht"));
    const double D = module::MetricOf(Invoer("product_diameter"));
    const double H = module::MetricOf(Invoer("hoogteverschil"));
    const double v = passSpeed_;
    const double muCurve = Invoer("uit_wrijf_curve").asFloat();
    const double muUpper = Invoer("uit_wrijf_boven").asFloat();
    const double muReturn = Invoer("uit_wrijf_onder").asFloat();
    const double muProduct = Invoer("uit_wrijf_product").asFloat();
    const double SF = Invoer("uit_opstartfactor").asFloat();
    // The product diameter divides below, so zero is rejected first.
    if (!(D > 0))
        StopPass(Text("S_ERR_PRODUCT_DIAMETER_ZERO"));
    const bool km4625 = Selected(cds_geleiding_materiaal_curve, "mat_code", "c_mat_code") &&
                        cds_geleiding_materiaal_curve.fieldByName("ind_KM4625").asBoolean();

    const std::vector<module::LayoutSection> rows = layout_.Sections();
    const auto meanRadius = [&](const module::LayoutSection& s) {
        // Example: 3 rows, width 82.5 and radius 500 give (2 × 0.5 × 84.5 + 500) × 0.001 = 0.5845
        // m.
        return ((n - 1) * 0.5 * (b + kTrackGapMm) + s.radius) * 0.001;
    };
    const auto curveFactor = [&](const module::LayoutSection& s) {
        // Exponential of friction times the angle in radians. Example: μ 0.25 over 90° gives
        // exp(0.393), about 1.48.
        return std::exp(muCurve * s.angle * 2 * std::numbers::pi / 360);
    };
    const auto arc = [](const module::LayoutSection& s) {
        return s.angle / 180 * std::numbers::pi;
    };
    // The small extra pull of a KM4625 rolling through its own guide.
    const auto rollingCurve = [](const module::LayoutSection& s, double P) {
        // Each 90° adds 0.05 percent of the current pull, so 100 becomes 100.05.
        return P + s.angle * 0.05 / 90 * (P / 100);
    };

    StoreResult("uit_werk_belasting_curve", 0);
    double curvePull = 0;
    // minOcc starts at 1000, so the first row with a positive occupation always replaces it. Rows
    // with zero occupation never become the bottleneck.
    double P = 0, Lsum = 0, Nsum = 0, minOcc = 1000, Nmin = 0, Lmin = 0;
    bottleneckIndex_ = 0;

    // Return run, from the drive back to the idler.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const module::LayoutSection& s = *it;
        double Lr = 0, Nr = 0;
        if (s.straight) {
            // Lengths are in millimetres and become metres through the factor 0.001.
            P += s.length * m * 0.001 * muReturn;
            Lr = s.length;
            // Products on the row: metres times occupation fraction times rows times products per
            // metre (1000 / D).
            Nr = s.length * 0.001 * s.occupation * 0.01 * n * (1000 / D);
        } else {
            const double cf = curveFactor(s);
            // A curve on a KM4625 guide adds only the small rolling term. Any other curve
            // multiplies the running pull and adds the chain's own weight around the mean radius.
            P = km4625 ? rollingCurve(s, P) : cf * P + (cf - 1) * m * meanRadius(s);
            Lr = arc(s) * meanRadius(s) * 1000;
            Nr = arc(s) * meanRadius(s) * s.occupation * 0.01 * n * (1000 / D);
        }
        Lsum += Lr;
        Nsum += Nr;
        // Among equal smallest occupations the row nearest the drive, met first, stays.
        if (s.occupation < minOcc && s.occupation > 0) {
            minOcc = s.occupation;
            Nmin = Nr;
            Lmin = Lr;
            bottleneckIndex_ = s.index;
        }
    }
    // The return-run pull is raised by 10 percent for the turn over the idler before the carrying
    // run adds to it.
    P *= kIdlerFactor;

    // Carrying run, from the idler to the drive.
    for (const module::LayoutSection& s : rows) {
        // Occupation fraction times G/D. Example: occupation 50, G 400 and D 80 give 2.5.
        const double q = s.occupation / 100 * G / D;
        if (s.straight) {
            P += (q + m) * s.length * 0.001 * muUpper +
                 q * s.length * 0.001 * muProduct * s.accumulation * 0.01;
        } else if (km4625) {
            P = rollingCurve(s, P);
        } else {
            const double cf = curveFactor(s);
            const double R = meanRadius(s);
            P = (q + m + CM) * (cf - 1) * R + cf * P +
                q * arc(s) * R * muProduct * s.accumulation * 0.01;
            // Each non-KM4625 curve overwrites curvePull, so the last such curve along the
            // carrying run is the one stored. On a KM4625 guide it stays 0, which makes the PV
            // value 0.
            curvePull = (q * H / 1000 + P) * kGravity * SF;
            StoreResult("uit_werk_belasting_curve", curvePull);
        }
    }
    CheckFinite(P, "the chain pull");
    // A layout with zero total length leaves the pull and every later result empty.
    if (Lsum == 0)
        return;

    const double pull =
        P * kGravity * 2 + (G / 1000) * (Nsum * H / 1000) / (Lsum / 1000) * kGravity;
    StoreResult("uit_werk_belasting_recht", pull);
    StoreResult("uit_lengte_mat", Lsum);
    StoreResult("uit_mat_benodigd", n * (Lsum + 500) * 2 * 0.001);
    // The speed is divided by 60 and squared, as v²/3600.
    StoreResult("uit_PVwaarde", v * v * curvePull / 3600);
    // Without a bottleneck row neither the speed nor the products per hour are derived.
    if (Nmin == 0)
        return;

    // The row with the smallest occupation is the bottleneck that sets the flow.
    if (Invoer("product_leading").asBoolean()) {
        // Example: 6000 products per hour, Lmin 1000 mm and Nmin 10 give 6000 × 1000 / 600000 =
        // 10.
        const double speed = Invoer("product_per_uur").asFloat() * Lmin / (Nmin * 60000);
        StoreResult("matsnelheid", speed);
    } else {
        // The reverse of the formula above: the speed fixes the products per hour through the
        // bottleneck row.
        const double perHour = v * (Nmin * 60000) / Lmin;
        CheckFinite(perHour, "product_per_uur");
        Invoer("product_per_uur").setAsFloat(perHour);
    }
    StoreResult("uit_product_op_baan", Nsum);
}

// ---- limits ----

std::string Tdm_ketting::LoadWarningKey(double r, double rs, bool drySteelChain) {
    // Example: r 55 with rs 50 is below the top limits but at or above 50, so it gives the consult
    // key. rs 80 alone gives the too-high key.
    if (r >= 60 || rs >= 80)
        return "S_CHAINLOAD_TOO_HIGH_DO_NO";
    if (r >= 50 || rs >= 60 || (drySteelChain && r >= 40))
        return "S_HIGH_CHAINLOAD,_CONSULT_ZRN";
    return {};
}

std::string Tdm_ketting::PvWarningKey(double pv, double maxPv) {
    // Example: with maxPv 100, 95 is approached and 101 is exceeded.
    if (pv > maxPv)
        return "S_PVMINUSLIMIT_EXCEEDED";
    if (pv > 0.9 * maxPv)
        return "S_PVMINUSLIMIT_APPROACHED";
    return {};
}

bool Tdm_ketting::TryCurveMaterial(const std::string& code, const std::string& advice, double pv,
                                   std::vector<std::string>& advices) {
    ds::Table& limits = cds_pv_limiet;
    // The current row is restored after the search, because CheckLimits reads max_pv of the row
    // located for c_mat_code for its PV-grens line.
    const ds::Bookmark current = limits.bookmark();
    const std::string ketcode = cds_ketting.fieldByName("ketcode").asString();
    bool fits = false;
    // Limit rows store material codes with an "S_" prefix, so the prefix is added to the code from
    // the advice text.
    if (limits.locate("matcode;ketcode", {ds::Value("S_" + code), ds::Value(ketcode)}) &&
        limits.fieldByName("max_pv").asFloat() >= pv) {
        advices.push_back(Text("S_CURVE_MATERIAL") + advice);
        fits = true;
    }
    if (current.isSet() && limits.bookmarkValid(current))
        limits.gotoBookmark(current);
    return fits;
}

void Tdm_ketting::CheckLimits() {
    std::vector<std::string> warnings, advices, pvLines;
    const std::string lubrication = Invoer("smering").asString();
    const std::string ketcode = cds_ketting.fieldByName("ketcode").asString();
    const bool dry = lubrication == "D";
    const double v = module::MetricOf(Invoer("matsnelheid"));

    // speed limit of the chain for its lubrication
    if (cds_snelheid.isActive()) {
        // The speed table has one column per lubrication code. A code with no column stops the
        // pass, and an empty cell gives no warning.
        const ds::Field* limit = cds_snelheid.findField(lubrication);
        if (!limit)
            StopPass(rtl::Format(Text("S_ERR_NO_SPEED_COLUMN"), {lubrication}));
        if (cds_snelheid.locate("ketcode", {ds::Value(ketcode)}) && !limit->isNull() &&
            v > limit->asFloat())
            warnings.push_back(Text("S_HIGH_CHAINSPEED!"));
    }

    // load
    const double pull = module::MetricOf(Invoer("uit_werk_belasting_recht"));
    const double maxLoad = module::MetricOf(Invoer("uit_max_belasting_recht"));
    const double SF = Invoer("uit_opstartfactor").asFloat();
    const double r = pull / maxLoad * 100;
    const double rs = pull * SF / maxLoad * 100;
    // The third argument is true only for dry lubrication "D" with a ketcode starting with 'S'.
    // The empty check keeps ketcode[0] in range.
    if (const std::string key = LoadWarningKey(r, rs, dry && !ketcode.empty() && ketcode[0] == 'S');
        !key.empty())
        warnings.push_back(Text(key));

    // PV of the curves, which only a dry chain has to watch
    const double pv = Invoer("uit_PVwaarde").asFloat();
    if (dry && cds_pv_limiet.isActive() &&
        cds_pv_limiet.locate("matcode;ketcode",
                             {ds::Value(Invoer("c_mat_code").asString()), ds::Value(ketcode)})) {
        const double maxPv = cds_pv_limiet.fieldByName("max_pv").asFloat();
        const std::string advice = cds_pv_limiet.fieldByName("advies").asString();
        if (const std::string key = PvWarningKey(pv, maxPv); !key.empty())
            warnings.push_back(Text(key));
        if (pv > maxPv) {
            const std::size_t comma = advice.find(',');
            bool advised = false;
            // "OTHER" tries no alternative and leads straight to the consult line.
            if (advice == "OTHER")
                advised = false;
            else if (comma == std::string::npos)
                advised = TryCurveMaterial(advice, advice, pv, advices);
            else
                advised = TryCurveMaterial(advice.substr(0, comma), advice, pv, advices) ||
                          TryCurveMaterial(advice.substr(comma + 1), advice, pv, advices);
            if (!advised)
                advices.push_back(Text("S_CONSULT_ZRN"));
        }
    }
    // A reference dynamic_cast throws std::bad_cast if the field is not a TMetricField.
    const auto& curveLoad =
        dynamic_cast<const lang::TMetricField&>(Invoer("uit_werk_belasting_curve"));
    pvLines.push_back("LastF     : " + rtl::FormatFloat("##0", curveLoad.asFloat()));
    pvLines.push_back("PV-waarde : " + rtl::FormatFloat("##0", pv));
    pvLines.push_back("PV-grens  : " + (cds_pv_limiet.isActive() && !cds_pv_limiet.isEmpty()
                                            ? cds_pv_limiet.fieldByName("max_pv").asString()
                                            : std::string()));

    if (cds_ketting.fieldByName("kettype").asString() == "45" && !dry)
        warnings.push_back(Text("S_45_SERIE_CHAINS_SHOULD_RU"));
    if (Invoer("c_mat_code").asString() == "S_ZRN6800" && !dry)
        warnings.push_back(Text("S_ZRN6800_MATERIAL_IN_DRY"));
    // A coefficient of exactly 1 marks a combination the data or the user flags as unsuitable.
    for (const char* name :
         {"uit_wrijf_curve", "uit_wrijf_boven", "uit_wrijf_onder", "uit_wrijf_product"})
        if (Invoer(name).asFloat() == 1.0) {
            // The break adds this warning once, however many coefficients equal 1.
            warnings.push_back(Text("S_THIS_APPLICATION_IS_NOT_R"));
            break;
        }

    // All three texts are written even when empty, replacing whatever the previous pass left.
    Invoer("uit_warning").setAsString(module::JoinLines(warnings));
    Invoer("uit_aanbeveling").setAsString(module::JoinLines(advices));
    Invoer("uit_PVText").setAsString(module::JoinLines(pvLines));
}

} // namespace zrn::chain
