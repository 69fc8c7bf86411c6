/*
 * Wires the field and table event handlers of the chain module and holds the rules they run. A
 * chain change refilters the sprocket list and can strip curve rows from the layout. A track-count
 * change rewrites the occupation of every layout row. A layout-field change fills in defaults and
 * then posts the row and recalculates. The shared counter zoneRuleDepth_ is raised through
 * DepthScope around work that edits zone rows itself. Nested zone changes then skip the
 * post-and-calculate step, which runs only when the counter is back at zero.
 */
#include "chain/d_ketting.h"

#include "module/FieldValues.h"
#include "rtl/Format.h"

#include <cmath>

// The rules that fire when single fields of the input record or of its layout rows change.
namespace zrn::chain {

namespace {

// Suspends a counter for the length of a scope, however the scope ends.
class DepthScope {
public:
    // Raising the counter in the constructor and lowering it in the destructor keeps it balanced
    // even when an exception leaves the scope. Copying is deleted so that no second destructor can
    // lower it twice.
    explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& depth_;
};

} // namespace

// ---- declaring the rules ----

void Tdm_ketting::DeclareInvoerRules() {
    Invoer("ketting").onChange = [this](ds::Field&) { KettingChanged(); };
    Invoer("aantal_rijen").onChange = [this](ds::Field&) { AantalRijenChanged(); };
    // What the user typed last leads; what the pass writes back leads nothing. The switch is
    // part of the typed value's change: the one pass that change runs sees it.
    const auto lead = [this](bool productsLead) {
        // Outside editing, or while a calculation pass is writing fields, the lead stays as it is.
        if (!cds_invoer.isEditing() || Calculating())
            return;
        // The hook is detached while product_leading is set so that this write does not start a
        // pass of its own. It is restored on both the normal and the exception path.
        auto hook = std::move(cds_invoer.calculationHook);
        cds_invoer.calculationHook = nullptr;
        try {
            Invoer("product_leading").setAsBoolean(productsLead);
        } catch (...) {
            cds_invoer.calculationHook = std::move(hook);
            throw;
        }
        cds_invoer.calculationHook = std::move(hook);
    };
    // Typing a products-per-hour value makes products lead; typing a chain speed makes speed lead.
    Invoer("product_per_uur").onValidate = [lead](ds::Field&) { lead(true); };
    Invoer("matsnelheid").onValidate = [lead](ds::Field&) { lead(false); };
    // The language and units are written by SaveProject, not by the user.
    WrapFieldRules(cds_invoer, {"taal", "eenheid"});
}

void Tdm_ketting::DeclareZoneRules() {
    ds::Table& zones = cds_invoer_zones;
    // New rows are set up by the layout helper, and each scroll re-evaluates which cells can be
    // edited.
    zones.onNewRecord = [this](ds::Table&) { layout_.NewRow(); };
    zones.afterScroll = [this](ds::Table&) { UpdateEditableCells(); };
    zones.fieldByName("index").onGetText = [this](const ds::Field&, bool) {
        return layout_.RowLabel();
    };
    zones.fieldByName("ind_lengte").onChange = [this](ds::Field&) { UpdateEditableCells(); };
    zones.fieldByName("hoek").onValidate = [this](ds::Field& f) {
        module::TCurveLayout::CheckAngle(f, Text("S_INCORRECT_ANGLE"));
    };
    // Accumulation is bounded at 100. Occupation is bounded by DefaultOccupation, or passed
    // nullopt when no default can be computed.
    zones.fieldByName("accumulatie").onSetText = [](ds::Field& f, const std::string& text) {
        module::TCurveLayout::SetPercentageText(f, text, 100);
    };
    zones.fieldByName("bezetting").onSetText = [this](ds::Field& f, const std::string& text) {
        const std::optional<int> upper = DefaultOccupation();
        module::TCurveLayout::SetPercentageText(
            f, text, upper ? std::optional<long long>(*upper) : std::nullopt);
    };
    // All five editable layout fields share one change rule, which branches on the field's name.
    for (const char* name : {"lengte", "hoek", "radius", "accumulatie", "bezetting"}) {
        ds::Field& f = zones.fieldByName(name);
        f.onChange = [this](ds::Field& changed) { ZoneFieldChanged(changed); };
        WrapFieldRules(f);
    }
}

// ---- the chain ----

bool Tdm_ketting::LocateChain() {
    if (!cds_ketting.isActive() || !cds_invoer.isActive())
        return false;
    const std::string name = Invoer("ketting").asString();
    if (name.empty())
        return false;
    // If the list already stands on the chosen chain, it is not moved. Otherwise locate
    // repositions cds_ketting, and the method returns false when no row matches.
    if (!cds_ketting.isEmpty() && cds_ketting.fieldByName("ketting").asString() == name)
        return true;
    return cds_ketting.locate("ketting", {ds::Value(name)});
}

bool Tdm_ketting::IsStraightChain() const {
    if (!cds_ketting.isActive() || cds_ketting.isEmpty() || !cds_invoer.isActive())
        return false;
    // Only the chosen chain counts, not whatever row the list last stood on.
    if (cds_ketting.fieldByName("ketting").asString() != Invoer("ketting").asString())
        return false;
    // A chain counts as straight when its ketcode contains an R.
    return cds_ketting.fieldByName("ketcode").asString().find('R') != std::string::npos;
}

void Tdm_ketting::KettingChanged() {
    // Editing is false while loading, so opening a project keeps its sprocket, curve material and
    // curve rows.
    const bool editing = cds_invoer.isEditing() && !Loading();
    if (cds_ketting.isActive() && cds_kettype_tandwiel.isActive() && LocateChain()) {
        ds::Table& sprockets = cds_kettype_tandwiel;
        const std::string oldFilter = sprockets.filter();
        const bool wasFiltered = sprockets.filtered();
        const std::string filter =
            rtl::Format("kettype = '%s'", {cds_ketting.fieldByName("kettype").asString()});
        sprockets.setFilter(filter);
        sprockets.setFiltered(true);
        // A sprocket of another family does not fit the new chain.
        if (filter != oldFilter && editing && wasFiltered)
            Invoer("tandwiel_grootte").clear();
    }
    const bool straight = IsStraightChain();
    // A curve material is required only for chains that are not straight.
    Invoer("c_mat_code").setRequired(!straight);
    if (cds_geleiding_materiaal_curve.isActive())
        cds_geleiding_materiaal_curve.refresh();
    if (straight && editing) {
        Invoer("c_mat_code").clear();
        // The rows are counted before removal, so a recalculation runs only when a curve row was
        // actually removed.
        const int rows = cds_invoer_zones.isActive() ? cds_invoer_zones.recordCount() : 0;
        RemoveCurveZones();
        // The pass of the chain change saw the curves; the results must show the layout left.
        if (cds_invoer_zones.recordCount() != rows)
            cds_invoerCalcFields();
    }
    PositionLookupRows();
}

void Tdm_ketting::RemoveCurveZones() {
    // Raising the depth stops each removed row from posting and recalculating on its own.
    DepthScope quiet(zoneRuleDepth_);
    layout_.RemoveCurveRows();
}

// ---- occupation and tracks ----

std::optional<int> Tdm_ketting::DefaultOccupation() const {
    if (!cds_invoer.isActive())
        return std::nullopt;
    // Example: 3 tracks, width 80 and diameter 100 give W = 2*82+80 = 244 and k = 144/86.6+1 ≈
    // 2.66. That truncates to 2, and 2/3*100 rounds to 67.
    const double n = rtl::RoundHalfEven(Invoer("aantal_rijen").asFloat());
    const double b = module::MetricOf(Invoer("breedte"));
    const double D = module::MetricOf(Invoer("product_diameter"));
    // No tracks or no product: no row of products to speak of.
    if (!(n >= 1) || !(D > 0) || !std::isfinite(b))
        return std::nullopt;
    const double W = (n - 1) * (b + 2) + b;
    double k = (W - D) / (D * 0.5 * std::sqrt(3.0)) + 1;
    if (!std::isfinite(k))
        return std::nullopt;
    // Whenever W is smaller than D, k is held at 1, so the result is at least 1/n of 100.
    if (k < 1)
        k = 1;
    const double percentage = rtl::RoundHalfEven(std::trunc(k) / n * 100);
    // Values too large for the int cast are treated as having no default.
    if (!(percentage < 1e9))
        return std::nullopt;
    return static_cast<int>(percentage);
}

void Tdm_ketting::AantalRijenChanged() {
    ds::Table& zones = cds_invoer_zones;
    // The rows are rewritten only while the input record is being edited, so loading a project
    // leaves stored occupations as they are.
    if (!zones.isActive() || !cds_invoer.isEditing())
        return;
    {
        // The depth is held for the whole rewrite, so the per-row edits do not each trigger a
        // calculation. The single cds_invoerCalcFields call after the block covers them all.
        DepthScope quiet(zoneRuleDepth_);
        const bool wasReadOnly = zones.readOnly();
        zones.setReadOnly(false);
        // The table is brought to browse mode before the bookmark is taken, so the current row
        // position is recorded before the loop moves through the rows.
        zones.checkBrowseMode();
        const ds::Bookmark current = zones.bookmark();
        const std::optional<int> occupation = DefaultOccupation();
        ds::Field& bezetting = zones.fieldByName("bezetting");
        // Record numbers run from 1 to recordCount. Rows with no computable default get a cleared
        // occupation.
        for (int pos = 1; pos <= zones.recordCount(); ++pos) {
            zones.setRecNo(pos);
            zones.edit();
            if (occupation)
                bezetting.setAsInteger(*occupation);
            else
                bezetting.clear();
            zones.post();
        }
        // The original row is restored only if its bookmark is still valid.
        if (current.isSet() && zones.bookmarkValid(current))
            zones.gotoBookmark(current);
        zones.setReadOnly(wasReadOnly);
    }
    cds_invoerCalcFields();
}

// ---- layout rows ----

void Tdm_ketting::UpdateEditableCells() {
    if (!cds_invoer_zones.isActive())
        return;
    // The argument tells the layout whether curve cells may be edited.
    layout_.UpdateEditableCells(!IsStraightChain());
}

void Tdm_ketting::ZoneFieldChanged(ds::Field& field) {
    ds::Table& zones = cds_invoer_zones;
    // Outside an edit of a layout row, nothing is filled in or posted.
    if (!zones.isEditing())
        return;
    {
        DepthScope rule(zoneRuleDepth_);
        ds::Field& bezetting = zones.fieldByName("bezetting");
        const auto fillOccupation = [&] {
            if (!bezetting.isNull())
                return;
            if (const std::optional<int> occupation = DefaultOccupation())
                bezetting.setAsInteger(*occupation);
        };
        const bool chain = LocateChain();
        // When no chain is found, the minimum radius is 0, and the radius rules below do nothing.
        const double minRadius = chain ? module::MetricOf(cds_ketting.fieldByName("min_R")) : 0.0;
        ds::Field& radius = zones.fieldByName("radius");
        // Filling a length or an angle also fills an empty occupation with the default. An angle
        // additionally gets the chain's minimum radius when its radius is empty.
        if (field.name() == "lengte") {
            layout_.LengthChanged();
            if (!field.isNull())
                fillOccupation();
        } else if (field.name() == "hoek") {
            layout_.AngleChanged();
            if (!field.isNull()) {
                if (radius.isNull() && chain)
                    module::SetMetric(radius, minRadius);
                fillOccupation();
            }
        } else if (field.name() == "radius") {
            // No curve is tighter than the chain can bend.
            if (!radius.isNull() && chain && module::MetricOf(radius) < minRadius)
                module::SetMetric(radius, minRadius);
        }
    }
    // Only the outermost rule posts the row and recalculates. Calls made while AantalRijenChanged
    // or RemoveCurveZones holds the depth skip this step.
    if (zoneRuleDepth_ == 0)
        PostLayoutRowAndCalculate();
}

} // namespace zrn::chain
