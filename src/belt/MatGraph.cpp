/*
 * Turns the module's input record, layout rows and load rows into the points and axis range of the
 * belt graph. ZoneLengths and LoadRows read their tables row by row into maps keyed by zone index.
 * GraphSeries then walks indices 1 up to the zones in use and places each zone's start at the
 * running sum of the lengths before it. The pull line gets only two points: the idler-end pull
 * from IdlerPull at x 0, and the last zone's continuous pull at the far end.
 */
#include "belt/MatGraph.h"

#include "belt/d_mat.h"
#include "dataset/Field.h"
#include "lang/TaalComponent.h"

#include <algorithm>
#include <map>
#include <optional>

namespace zrn::belt {

namespace {

//! What the graph reads of one load row, in the current unit system.
struct LoadValues {
    std::optional<double> strength;
    std::optional<double> continuous;
};

// A null field gives no value, so each caller picks its own fallback with value_or.
std::optional<double> Shown(const ds::Field& field) {
    if (field.isNull())
        return std::nullopt;
    return field.asFloat();
}

//! The zone lengths by index, as shown (peeking: no scroll rule runs).
std::map<long long, double> ZoneLengths(ds::Table& zones) {
    std::map<long long, double> lengths;
    if (!zones.isActive())
        return lengths;
    for (int pos = 0; pos < zones.recordCount(); ++pos) {
        ds::RowPeek peek = zones.peekRow(pos);
        const ds::Field& index = zones.fieldByName("index");
        if (index.isNull())
            continue;
        // A later row with the same index replaces an earlier one, and an empty length counts as
        // 0.
        lengths[index.asInteger()] = Shown(zones.fieldByName("lengte")).value_or(0.0);
    }
    return lengths;
}

std::map<long long, LoadValues> LoadRows(ds::Table& load) {
    std::map<long long, LoadValues> rows;
    if (!load.isActive())
        return rows;
    for (int pos = 0; pos < load.recordCount(); ++pos) {
        ds::RowPeek peek = load.peekRow(pos);
        const ds::Field& index = load.fieldByName("index");
        if (index.isNull())
            continue;
        rows[index.asInteger()] = {Shown(load.fieldByName("strength")),
                                   Shown(load.fieldByName("continue"))};
    }
    return rows;
}

//! A metric pull in N/m in the current unit system.
double ShownPull(Tdm_mat& module, double metric) {
    lang::TTaalComponent* service = module.TaalComponent();
    if (service && service->Eenheid() == lang::ehImperial)
        return service->ToImperial("N/M", metric);
    return metric;
}

//! The continuous pull at the idler end.
double IdlerPull(Tdm_mat& module) {
    const ds::Field& centre = module.Invoer("aandrijving_centraal");
    if (!centre.isNull() && centre.asBoolean())
        return Shown(module.Invoer("uit_ond_belasting")).value_or(0.0);
    const TMatdata& data = module.Matdata();
    const double sf = data.opstartfactor;
    // Without a positive start-up factor the return pull is taken as it is. With factor 1.5, a
    // metric 600 N/m gives 400 N/m before any imperial conversion.
    return ShownPull(module, sf > 0 ? data.retour_belasting / sf : data.retour_belasting);
}

double Percent(double value, double strength) {
    // A zero strength gives 0 instead of dividing; 500 of 2000 gives 25.
    return strength != 0 ? value * 100 / strength : 0;
}

} // namespace

TGraphSeries GraphSeries(Tdm_mat& module) {
    TGraphSeries series;
    ds::Table& invoer = module.cds_invoer;
    if (!invoer.isActive() || invoer.isEmpty() || module.Invoer("uit_werk_belasting").isNull())
        return series;
    series.valid = true;

    const std::map<long long, double> zones = ZoneLengths(module.cds_invoer_zones);
    const std::map<long long, LoadValues> loads = LoadRows(module.cds_load_zones);
    const ds::Field& zonesInUse = module.Invoer("temp_zones");
    // An empty zone count means one zone in use.
    const long long inUse = zonesInUse.isNull() ? 1 : zonesInUse.asInteger();

    const double start = IdlerPull(module);
    // The first points sit at x 0 only when zone 1 has both a layout row and a load row.
    if (zones.count(1) && loads.count(1)) {
        const double s1 = loads.at(1).strength.value_or(0.0);
        series.maxLoad.push_back({0, s1});
        series.beltLoad.push_back({0, start});
        series.percent.push_back({0, Percent(start, s1)});
    }

    double x = 0;
    const LoadValues* last = nullptr;
    for (long long index = 1; index <= inUse; ++index) {
        const auto zone = zones.find(index);
        if (zone == zones.end())
            continue;
        const auto load = loads.find(index);
        if (load != loads.end()) {
            const double strength = load->second.strength.value_or(0.0);
            series.highestStrength = std::max(series.highestStrength, strength);
            series.maxLoad.push_back({x, strength});
            series.percent.push_back({x, Percent(load->second.continuous.value_or(0.0), strength)});
            last = &load->second;
        }
        // A zone without a load row still moves x on, so later zones stay at their true positions;
        // an index with no layout row adds nothing.
        x += zone->second;
    }
    if (last) {
        series.maxLoad.push_back({x, last->strength.value_or(0.0)});
        series.beltLoad.push_back({x, last->continuous.value_or(0.0)});
    }
    // The whole pull line stays on the chart, also an overload or a pull below 0.
    double highestPull = 0;
    double lowestPull = 0;
    for (const TGraphPoint& point : series.beltLoad) {
        highestPull = std::max(highestPull, point.y);
        lowestPull = std::min(lowestPull, point.y);
    }
    // With a highest strength of 2000 and a highest pull of 2500, the axis ends at 2750. Both
    // extremes start at 0, so the axis starts at 0 unless some pull is negative; a pull of -100
    // gives -110.
    series.leftAxisMax = 1.1 * std::max(series.highestStrength, highestPull);
    series.leftAxisMin = 1.1 * lowestPull;
    return series;
}

} // namespace zrn::belt
