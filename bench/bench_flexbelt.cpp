// Timings of the flexbelt module on the delivered data beside the program: one calculation pass
// after a change of a layout row on a twenty-row layout with curves, every belt type x material
// x sprocket of the range for that project, reading the module's tables (OpenTables), and building
// the text report.

#include "FloorRatio.h"
#include "ModuleSession.h"
#include "flexbelt/d_flexmat.h"
#include "lang/TaalComponent.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using zrn::flexbelt::Tdm_flexmat;

// The delivered data and language files, wired as the flexbelt input window wires them.
using FlexbeltSession = zrn::bench::ModuleSession<Tdm_flexmat>;

// Twenty rows: straights of 1 to 3 m with a curve after every other straight, ending with a
// straight at the drive, typed in as a user would.
void TypeTwentyRowProject(Tdm_flexmat& m) {
    m.EnterText("project", "Twenty rows");
    m.PickLookup("mattype", "ZRN F250 FT");
    m.PickLookup("materiaal", "POM");
    m.EnterText("breedte", "408");
    m.PickLookup("c_mat_code", "S_UHMWPE");
    m.PickLookup("g_mat_code_upper", "S_UHMWPE");
    m.PickLookup("g_mat_code_return", "S_UHMWPE");
    m.PickLookup("p_mat_code", "S_PET");
    m.EnterText("product_gewicht", "15");
    m.EnterText("matsnelheid", "25");
    m.PickLookup("smering", "W");
    m.PickLookup("tandwiel_grootte", "16");
    m.PickLookup("drive_type", "END");
    for (int i = 1; i <= 20; ++i) {
        if (i % 3 == 2 && i < 20) {
            m.EnterZoneText(i, "hoek", i % 2 ? "45" : "90");
            m.EnterZoneText(i, "radius", "1200");
        } else {
            m.EnterZoneText(i, "lengte", std::to_string(1000 + 100 * i));
        }
    }
}

void BM_CalculationPassAfterLayoutChange(benchmark::State& state) {
    FlexbeltSession session;
    Tdm_flexmat& m = session.module;
    TypeTwentyRowProject(m);
    if (m.CheckInput() != nullptr || !m.LastStop().empty() ||
        m.cds_invoer_zones.recordCount() != 20 || m.Invoer("uit_werk_belasting_recht").isNull()) {
        state.SkipWithError("the twenty-row project does not calculate");
        return;
    }
    const int passesBefore = m.PassCount();
    bool full = false;
    for (auto _ : state) {
        // A changed occupation of a middle row: the rules, the store and one pass.
        m.EnterZoneText(10, "bezetting", full ? "100" : "80");
        full = !full;
    }
    if (m.PassCount() - passesBefore != static_cast<int>(state.iterations()))
        state.SkipWithError("a layout change did not run exactly one calculation pass");
}
BENCHMARK(BM_CalculationPassAfterLayoutChange);

// Every candidate of the delivered range calculated for the same project, as the list of
// suitable types does it; the project is put back after each selection.
void BM_WholeRange(benchmark::State& state) {
    FlexbeltSession session;
    auto& m = session.module;
    TypeTwentyRowProject(m);
    const std::string before = m.ProjectFingerprint();
    std::size_t candidates = 0;
    const int passesBefore = m.PassCount();
    for (auto _ : state)
        candidates = m.SelectCandidates().size();
    if (m.ProjectFingerprint() != before) {
        state.SkipWithError("the selection changed the project");
        return;
    }
    state.counters["candidates"] = static_cast<double>(candidates);
    state.counters["passes"] =
        static_cast<double>(m.PassCount() - passesBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeRange)->Unit(benchmark::kMillisecond);

void BM_OpenTables(benchmark::State& state) {
    FlexbeltSession session;
    for (auto _ : state)
        session.module.OpenTables();
}
BENCHMARK(BM_OpenTables)->Unit(benchmark::kMillisecond);

void BM_BuildTextReport(benchmark::State& state) {
    FlexbeltSession session;
    TypeTwentyRowProject(session.module);
    std::size_t size = 0;
    for (auto _ : state) {
        std::string report = session.module.BuildTextReport();
        size = report.size();
        benchmark::DoNotOptimize(report);
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_BuildTextReport);

} // namespace

int main(int argc, char** argv) {
    return zrn::bench::RunWithFloors(argc, argv,
                                     {
                                         {"BM_WholeRange", "BM_CalculationPassAfterLayoutChange"},
                                     });
}
