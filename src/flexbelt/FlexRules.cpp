/*
 * Attaches the input rules to the flexbelt module: filters on three lookup tables, and change,
 * text and validation handlers on the input record and its layout zone rows. The filters compare
 * rows with cached keys (belt type, series, width), which ApplyFilters recomputes and stores
 * before it refreshes any table whose key changed. A belt-type change runs ApplyFilters, clears
 * the material or sprocket when it no longer fits, then adjusts radii, clamps the width and
 * recalculates, in that order. Validators throw Error with a localized message, and conversions
 * keep the stored values in metric while the checks compare values in the units shown. Zone edits
 * go through ZoneFieldChanged, and zoneRuleDepth_ makes sure only the outermost rule posts the row
 * and recalculates.
 */
#include "flexbelt/d_flexmat.h"

#include "lang/TaalComponent.h"
#include "module/FieldValues.h"
#include "rtl/Format.h"

#include <cmath>

// The rules that fire when single fields of the input record or of its layout rows change.
namespace zrn::flexbelt {

namespace {

// Counts a rule in progress for the length of a scope, however the scope ends.
class DepthScope {
public:
    // Raises the counter on construction and lowers it in the destructor, so an exception leaving
    // the scope still restores the count.
    explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    // A reference to the caller's counter, which must outlive this scope.
    int& depth_;
};

} // namespace

// ---- declaring the rules ----

void Tdm_flexmat::DeclareInvoerRules() {
    // The filters read the cached keys, not the input record, so a new belt type takes effect only
    // after ApplyFilters stores it and refreshes the table.
    cds_flexmat.setFilterHandler(
        [this](ds::Table& t) { return t.fieldByName("mattype").asString() == beltTypeKey_; });
    cds_matserie_tandwiel.setFilterHandler(
        [this](ds::Table& t) { return t.fieldByName("matserie").asString() == seriesKey_; });
    cds_radiusbreedte_verh.setFilterHandler([this](ds::Table& t) {
        // The lower bound is exclusive and the upper inclusive. With rows 0–300 and 300–600, a
        // width of 300 matches only the first.
        return t.fieldByName("matserie").asString() == seriesKey_ &&
               t.fieldByName("breedte_vanaf").asInteger() < widthKey_ &&
               t.fieldByName("breedte_tm").asInteger() >= widthKey_;
    });
    Invoer("mattype").onChange = [this](ds::Field&) { cds_invoermattypeChange(); };
    ds::Field& breedte = Invoer("breedte");
    breedte.onSetText = [this](ds::Field& f, const std::string& text) { BreedteSetText(f, text); };
    breedte.onValidate = [this](ds::Field& f) { BreedteValidate(f); };
    breedte.onChange = [this](ds::Field&) { BreedteChanged(); };
    Invoer("temperatuur").onValidate = [this](ds::Field& f) { TemperatuurValidate(f); };
    // The language and units are written by SaveProject, not by the user.
    WrapFieldRules(cds_invoer, {"taal", "eenheid"});
}

void Tdm_flexmat::DeclareZoneRules() {
    ds::Table& zones = cds_invoer_zones;
    // New zone rows are set up by layout_, and every scroll brings the cells that take input up to
    // date for the row now current.
    zones.onNewRecord = [this](ds::Table&) { layout_.NewRow(); };
    zones.afterScroll = [this](ds::Table&) { UpdateEditableCells(); };
    // The index column shows the row label from layout_ instead of its stored value.
    zones.fieldByName("index").onGetText = [this](const ds::Field&, bool) {
        return layout_.RowLabel();
    };
    zones.fieldByName("ind_lengte").onChange = [this](ds::Field&) { UpdateEditableCells(); };
    zones.fieldByName("hoek").onValidate = [this](ds::Field& f) {
        module::TCurveLayout::CheckAngle(f, Text("S_INCORRECT_ANGLE"));
    };
    zones.fieldByName("radius").onValidate = [this](ds::Field& f) { RadiusValidate(f); };
    // Both percentage fields use one shared text parser, called with 100.
    for (const char* name : {"accumulatie", "bezetting"})
        zones.fieldByName(name).onSetText = [](ds::Field& f, const std::string& text) {
            module::TCurveLayout::SetPercentageText(f, text, 100);
        };
    // All six value fields send their changes to ZoneFieldChanged.
    for (const char* name :
         {"lengte", "hoek", "radius", "accumulatie", "bezetting", "hoogteverschil"}) {
        ds::Field& f = zones.fieldByName(name);
        f.onChange = [this](ds::Field& changed) { ZoneFieldChanged(changed); };
        WrapFieldRules(f);
    }
}

// ---- selected rows and filters ----

bool Tdm_flexmat::Selected(ds::Table& table, const std::string& keyField,
                           const std::string& inputField) const {
    // Checks only the table's current row and does not search. It returns false when the table is
    // inactive, empty or the input is null.
    const ds::Field& input = Invoer(inputField);
    if (!table.isActive() || table.isEmpty() || input.isNull())
        return false;
    return table.fieldByName(keyField).asString() == input.asString();
}

// Succeeds only when the record's type equals beltTypeKey_, that is, when cds_flexmat is filtered
// for this type. It tries the current row first and otherwise calls locate, which moves that
// table's cursor.
bool Tdm_flexmat::LocateBelt() {
    if (!cds_flexmat.isActive() || !cds_invoer.isActive())
        return false;
    const std::string type = Invoer("mattype").asString();
    const std::string material = Invoer("materiaal").asString();
    if (type.empty() || material.empty() || type != beltTypeKey_)
        return false;
    if (Selected(cds_flexmat, "materiaal", "materiaal"))
        return true;
    return cds_flexmat.locate("materiaal", {ds::Value(material)});
}

// Reads the current row of cds_flexmat, so callers get the belt's value only after a successful
// LocateBelt.
double Tdm_flexmat::Belt(const char* name) const {
    return cds_flexmat.fieldByName(name).asFloat();
}

std::optional<double> Tdm_flexmat::BeltValue(const char* name) {
    if (!LocateBelt())
        return std::nullopt;
    return Belt(name);
}

// Finds the series by locating the type in cds_flexmattype, which moves that cursor; the series is
// empty when the type is not found. All keys are stored before any refresh so the filter lambdas
// see the new values, and each table is refreshed only when one of its keys changed.
void Tdm_flexmat::ApplyFilters() {
    if (!cds_invoer.isActive())
        return;
    const std::string type = Invoer("mattype").asString();
    std::string series;
    if (cds_flexmattype.isActive() && !type.empty() &&
        cds_flexmattype.locate("mattype", {ds::Value(type)}))
        series = cds_flexmattype.fieldByName("matserie").asString();
    const long long width = module::Truncate(module::MetricOf(Invoer("breedte")));
    const bool typeChanged = type != beltTypeKey_;
    const bool seriesChanged = series != seriesKey_;
    const bool widthChanged = width != widthKey_;
    beltTypeKey_ = type;
    seriesKey_ = series;
    widthKey_ = width;
    if (typeChanged && cds_flexmat.isActive()) {
        cds_flexmat.setFiltered(true);
        cds_flexmat.refresh();
    }
    if (seriesChanged && cds_matserie_tandwiel.isActive()) {
        cds_matserie_tandwiel.setFiltered(true);
        cds_matserie_tandwiel.refresh();
    }
    if ((seriesChanged || widthChanged) && cds_radiusbreedte_verh.isActive()) {
        cds_radiusbreedte_verh.setFiltered(true);
        cds_radiusbreedte_verh.refresh();
        cds_radiusbreedte_verh.first();
    }
    // A factor of 0 means no minimum radius: RadiusValidate's minimum becomes 0, and
    // ZoneFieldChanged fills no radius.
    radiusFactor_ = 0;
    if (cds_radiusbreedte_verh.isActive() && !cds_radiusbreedte_verh.isEmpty()) {
        ds::RowPeek peek = cds_radiusbreedte_verh.peekRow(0);
        radiusFactor_ = cds_radiusbreedte_verh.fieldByName("factor").asFloat();
    }
}

// Converts to imperial only when a language component exists and it is set to imperial units;
// otherwise the metric value comes back unchanged.
double Tdm_flexmat::Shown(double metric, const std::string& unit) const {
    lang::TTaalComponent* service = TaalComponent();
    if (service && service->Eenheid() == lang::ehImperial)
        return service->ToImperial(unit, metric);
    return metric;
}

// The layout counts as having no curves when the SumHoek aggregate is null, for example when no
// zone row has an angle.
bool Tdm_flexmat::LayoutHasNoCurves() const {
    return cds_invoer_zones.aggregateByName("SumHoek").value().isNull();
}

std::optional<double> Tdm_flexmat::MaxWidth() {
    if (!LocateBelt())
        return std::nullopt;
    // A layout with no curves allows the belt's straight-only maximum width; any curve uses the
    // curve maximum.
    return Belt(LayoutHasNoCurves() ? "max_width_straight" : "max_width_curve");
}

// ---- the belt type ----

void Tdm_flexmat::cds_invoermattypeChange() {
    // Taken before anything changes: the material and sprocket are cleared only while the user is
    // editing and no load is in progress, so a loaded project keeps what it stored.
    const bool editing = cds_invoer.isEditing() && !Loading();
    // The pass of the type change ran before this rule matched material and sprocket to the
    // new type; the pass at the end of the rule is the one that tells.
    ForgetPendingStop();
    ApplyFilters();
    // A material or sprocket of another type or series does not fit the new belt.
    if (cds_flexmat.isActive() && beltTypeKey_ != ruleBeltType_) {
        ruleBeltType_ = beltTypeKey_;
        ds::Field& material = Invoer("materiaal");
        if (editing && !material.isNull() &&
            !cds_flexmat.locate("materiaal", {ds::Value(material.asString())}))
            material.clear();
    }
    // A change of series clears the sprocket size without any lookup.
    if (cds_matserie_tandwiel.isActive() && seriesKey_ != ruleSeries_) {
        ruleSeries_ = seriesKey_;
        if (editing && !Invoer("tandwiel_grootte").isNull())
            Invoer("tandwiel_grootte").clear();
    }
    // The order matters: radii are raised for the new factor first, then the width is clamped to
    // the new belt's limits, then the lookup rows are positioned before the final calculation.
    BreedteChanged();
    ClampWidth();
    PositionLookupRows();
    // The pass of the type change ran before the rows of the new type were chosen.
    cds_invoerCalcFields();
}

// ---- the width ----

void Tdm_flexmat::BreedteSetText(ds::Field& field, const std::string& text) {
    // Text that is empty or only blanks clears the field instead of being parsed.
    if (text.find_first_not_of(" \t") == std::string::npos) {
        field.clear();
        return;
    }
    double value = rtl::StrToFloat(text);
    lang::TTaalComponent* service = TaalComponent();
    if (service && service->Eenheid() == lang::ehImperial)
        value = service->ToMetric("MM", value);
    // The value is clamped in metric into [min_width, max] when a belt is found. For example, with
    // limits 100 and 600, an entry of 50 is stored as 100.
    if (const std::optional<double> max = MaxWidth()) {
        const double min = Belt("min_width");
        if (value < min)
            value = min;
        else if (value > *max)
            value = *max;
    }
    module::SetMetric(field, value);
}

void Tdm_flexmat::BreedteValidate(const ds::Field& field) {
    if (field.isNull())
        return;
    // The check uses the width as shown, so the width module is converted into the same units. For
    // example, with a module shown as 50, an entry of 230 gives 4.6 modules, and the error
    // suggests 200 or 250; an entry of 250.3 gives 5.006 and passes.
    const double w = field.asFloat(); // as shown
    const double p = Shown(kWidthModule, "MM");
    // A module that is not positive, or NaN, skips the check.
    if (!(p > 0))
        return;
    const double modules = w / p;
    const double f = modules - std::floor(modules);
    if (f > 0.01 && f < 0.99) {
        const std::string unit = UnitLabel("MM");
        throw Error(rtl::Format(Text("S_CHANGE_WIDTH"), {std::floor(modules) * p, unit,
                                                         (std::floor(modules) + 1) * p, unit}));
    }
}

void Tdm_flexmat::ClampWidth() {
    ds::Field& breedte = Invoer("breedte");
    if (!cds_invoer.isActive() || breedte.isNull())
        return;
    const std::optional<double> max = MaxWidth();
    if (!max)
        return;
    const double min = Belt("min_width");
    const double width = module::MetricOf(breedte);
    // Compares in metric, and puts the record into edit mode only when the clamped value really
    // differs from the width.
    const double clamped = width < min ? min : (width > *max ? *max : width);
    if (clamped == width)
        return;
    if (!cds_invoer.isEditing())
        cds_invoer.edit();
    module::SetMetric(breedte, clamped);
}

// Refreshes the filters first, because a new width can select another radius factor row. For
// example, with width 300 and factor 2.5, minRadius is 750, and a curve row with radius 600 is
// raised to 750.
void Tdm_flexmat::BreedteChanged() {
    ApplyFilters();
    ds::Table& zones = cds_invoer_zones;
    if (!zones.isActive() || zones.isEmpty())
        return;
    const double minRadius = module::MetricOf(Invoer("breedte")) * radiusFactor_;
    bool raised = false;
    {
        // While the depth is raised, the radius changes below do not make ZoneFieldChanged post
        // and recalculate once per row.
        DepthScope quiet(zoneRuleDepth_);
        const bool wasReadOnly = zones.readOnly();
        zones.setReadOnly(false);
        zones.checkBrowseMode();
        const ds::Bookmark current = zones.bookmark();
        const ds::Field& straight = zones.fieldByName("ind_lengte");
        ds::Field& radius = zones.fieldByName("radius");
        // setRecNo counts from 1, unlike the 0-based peekRow used elsewhere.
        for (int pos = 1; pos <= zones.recordCount(); ++pos) {
            zones.setRecNo(pos);
            // A null straight flag marks an undecided row, which is left alone just like a
            // straight row.
            const bool curve = !straight.isNull() && !straight.asBoolean();
            if (!curve || radius.isNull() || !(module::MetricOf(radius) < minRadius))
                continue;
            // A wider belt needs a wider curve.
            const bool wasRadiusReadOnly = radius.readOnly();
            radius.setReadOnly(false);
            zones.edit();
            module::SetMetric(radius, minRadius);
            zones.post();
            radius.setReadOnly(wasRadiusReadOnly);
            raised = true;
        }
        // The user's row and the table's read-only state are restored after the loop has moved the
        // cursor.
        if (current.isSet() && zones.bookmarkValid(current))
            zones.gotoBookmark(current);
        zones.setReadOnly(wasReadOnly);
    }
    if (raised)
        cds_invoerCalcFields();
}

// ---- the temperature ----

void Tdm_flexmat::TemperatuurValidate(const ds::Field& field) {
    if (field.isNull() || !TaalComponent() || !LocateBelt())
        return;
    // The dry limits apply only when the lubrication is "D"; every other value uses the wet
    // limits. Both limits are converted into the units shown.
    const bool dry = Invoer("smering").asString() == "D";
    const double low = Shown(Belt(dry ? "min_temp_dry" : "min_temp_wet"), "C");
    const double high = Shown(Belt(dry ? "max_temp_dry" : "max_temp_wet"), "C");
    const double t = field.asFloat(); // as shown
    // A hundredth of a degree beyond a limit passes; the margin keeps that true for numbers
    // such as 90.01 that binary fractions hold a hair above it.
    constexpr double kMargin = 0.01 + 1e-9;
    // With a high limit of 90, an entry of 90.01 passes and 90.02 is rejected.
    if (low - t > kMargin)
        throw Error(rtl::Format(Text("S_LOWEST_TEMP"), {low, UnitLabel("C")}));
    if (t - high > kMargin)
        throw Error(rtl::Format(Text("S_HIGHEST_TEMP"), {high, UnitLabel("C")}));
}

// ---- layout rows ----

void Tdm_flexmat::UpdateEditableCells() {
    if (!cds_invoer_zones.isActive())
        return;
    // An undecided row may become a curve only on a belt narrow enough for curves.
    std::optional<bool> curveCells;
    // Stays empty when no belt is found, so layout_ gets no decision about curve cells; otherwise
    // it is true exactly when the metric width is at most max_width_curve.
    if (const std::optional<double> maxCurve = BeltValue("max_width_curve"))
        curveCells = module::MetricOf(Invoer("breedte")) <= *maxCurve;
    layout_.UpdateEditableCells(curveCells);
}

void Tdm_flexmat::RadiusValidate(const ds::Field& field) const {
    if (field.isNull())
        return;
    const double r = field.asFloat(); // as shown
    // Both values are in the units shown, and the factor is a plain ratio. The 0.00005 tolerance
    // lets a radius equal to the minimum pass despite rounding.
    const double minimum = Invoer("breedte").asFloat() * radiusFactor_;
    if (minimum > r + 0.00005)
        throw Error(Text("S_RADIUS_TOO_SMALL"));
}

void Tdm_flexmat::ZoneFieldChanged(ds::Field& field) {
    ds::Table& zones = cds_invoer_zones;
    // Acts only on edits to a zone row; changes made while the table is not in edit mode are
    // ignored.
    if (!zones.isEditing())
        return;
    {
        DepthScope rule(zoneRuleDepth_);
        if (field.name() == "lengte") {
            layout_.LengthChanged();
        } else if (field.name() == "hoek") {
            ds::Field& radius = zones.fieldByName("radius");
            // The radius follows the angle whether or not its cell takes input just now.
            const bool radiusReadOnly = radius.readOnly();
            radius.setReadOnly(false);
            try {
                // Clearing the angle also clears the radius. Setting an angle while the radius is
                // null fills in the minimum radius, but only when that minimum is positive.
                if (field.isNull()) {
                    radius.clear();
                } else if (radius.isNull()) {
                    const double minRadius = module::MetricOf(Invoer("breedte")) * radiusFactor_;
                    if (minRadius > 0)
                        module::SetMetric(radius, minRadius);
                }
            } catch (...) {
                radius.setReadOnly(radiusReadOnly);
                throw;
            }
            radius.setReadOnly(radiusReadOnly);
            layout_.AngleChanged();
        }
    }
    // Only the outermost rule posts the row. A radius change made at 560 or 564 re-enters this
    // method while the depth is 1, and so does not post.
    if (zoneRuleDepth_ == 0)
        PostLayoutRowAndCalculate();
}

} // namespace zrn::flexbelt
