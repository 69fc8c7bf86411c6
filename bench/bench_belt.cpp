// Timings of the belt module on the delivered data beside the program: one calculation pass
// after a field change on a ten-zone project, every type x sprocket x bore of the range for
// that project (the list of suitable types), reading the module's tables (OpenTables), and
// building the text report. Beside the first two runs their floor: the same pass's formulas
// and look-ups on plain values, and the XML parser alone reading the same files.

#include "FloorRatio.h"
#include "ModuleSession.h"
#include "BeltProject.h"
#include "belt/d_mat.h"
#include "lang/TaalComponent.h"
#include "module/FieldValues.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using zrn::belt::Tdm_mat;
using zrn::bench::TypeTenZoneProject;

// The delivered data and language files, wired as the belt input window wires them.
using BeltSession = zrn::bench::ModuleSession<Tdm_mat>;

// Types the project and checks that it calculates outside the timed loop, so only the field change
// is measured; afterwards the pass counter confirms that each iteration ran one pass.
void BM_CalculationPassAfterFieldChange(benchmark::State& state) {
    BeltSession session;
    Tdm_mat& m = session.module;
    TypeTenZoneProject(m);
    if (m.CheckInput() != nullptr || !m.LastStop().empty()) {
        state.SkipWithError("the ten-zone project does not calculate");
        return;
    }
    const int passesBefore = m.PassCount();
    // Alternating between 100 and 0 makes every entry differ from the stored value, so each entry
    // is a real change.
    bool high = false;
    for (auto _ : state) {
        // A changed height difference: validation, store, one pass, the change rule.
        m.EnterText("hoogteverschil", high ? "100" : "0");
        high = !high;
    }
    if (m.PassCount() - passesBefore != static_cast<int>(state.iterations()))
        state.SkipWithError("a field change did not run exactly one calculation pass");
}
BENCHMARK(BM_CalculationPassAfterFieldChange);

// Every candidate of the delivered range calculated for the same project, as the list of
// suitable types does it; the project is put back after each selection.
void BM_WholeRange(benchmark::State& state) {
    BeltSession session;
    auto& m = session.module;
    TypeTenZoneProject(m);
    // Taking the fingerprint before and comparing it afterwards confirms that SelectCandidates
    // restores the project it tried the candidates on.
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
    // Passes per selection, averaged over all iterations: the number of calculation passes one
    // SelectCandidates call costs.
    state.counters["passes"] =
        static_cast<double>(m.PassCount() - passesBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeRange)->Unit(benchmark::kMillisecond);

// ---- the floor of a pass: the same formulas and look-ups on plain values ----

// The reference rows a pass reads, copied once out of the module's tables.
struct PlainTables {
    struct Friction {
        std::string lubrication, code;
        double upper = 0, lower = 0;
    };
    struct Band {
        double from = 0, to = 0, factor = 0;
    };
    struct TempRow {
        std::string matcode;
        double from = 0, to = 0, factor = 0;
    };
    struct Spacing {
        double series = 0, from = 0, to = 0, perWheel = 0;
        bool sawable = false;
    };
    struct SpeedLimit {
        std::string matcode;
        double limit = 0;
    };
    std::vector<Friction> friction;
    std::vector<Band> startup;
    std::vector<TempRow> temperature;
    std::vector<Spacing> spacing;
    std::vector<SpeedLimit> speedLimits;
};

// Calls fn once for every visible row of a table, the row active for reading.
template <class Fn> void EachRow(zrn::ds::Table& t, Fn fn) {
    // peek is held until fn returns, which keeps row pos active; fn reads through t, not through
    // peek.
    for (int pos = 0; pos < t.recordCount(); ++pos) {
        zrn::ds::RowPeek peek = t.peekRow(pos);
        fn(t);
    }
}

// The input of a pass as plain values, and the rows it looks up.
struct PlainBelt {
    PlainTables tables;
    zrn::belt::TMatdata m;
    std::string lubrication, productCode, guideCode, supportCode, matcode, smering;
    double maxLoad = 0, steek = 0, SH = 0, SD = 0, Bb = 0, boormaat = 0, spie = 0;
    double teeth = 0, minWheels = 0, maxSpacing = 0, minSpacing = 0, longest = 0;
    int series = 0;
    bool productLeading = false;
    double warnings = 0; // what the pass found, kept so it is not optimised away

    // Copies the reference rows and the current look-up values once, so Pass reads no module
    // tables.
    explicit PlainBelt(Tdm_mat& mod) {
        m = mod.Matdata(); // the inputs of the last pass, in the formulas' units
        // The belt row holds the names of the friction columns for its upper and lower sides, and
        // those names select the columns read below.
        const std::string upper = mod.cds_mat.fieldByName("wrijv_coef_boven").asString();
        const std::string lower = mod.cds_mat.fieldByName("wrijv_coef_onder").asString();
        EachRow(mod.cds_wrijving, [&](zrn::ds::Table& t) {
            tables.friction.push_back({t.fieldByName("smering").asString(),
                                       t.fieldByName("mat_wrijvings_code").asString(),
                                       t.fieldByName(upper).asFloat(),
                                       t.fieldByName(lower).asFloat()});
        });
        // The filter is switched off first so that every row is copied, not only those the current
        // project's filter shows.
        mod.cds_opstart.setFiltered(false);
        EachRow(mod.cds_opstart, [&](zrn::ds::Table& t) {
            tables.startup.push_back({t.fieldByName("v1").asFloat(), t.fieldByName("v2").asFloat(),
                                      t.fieldByName("SF").asFloat()});
        });
        mod.cds_temp_corr.setFiltered(false);
        EachRow(mod.cds_temp_corr, [&](zrn::ds::Table& t) {
            tables.temperature.push_back(
                {t.fieldByName("matcode").asString(), t.fieldByName("temp_vanaf").asFloat(),
                 t.fieldByName("temp_tot").asFloat(), t.fieldByName("tcf").asFloat()});
        });
        mod.cds_matafstand.setFiltered(false);
        EachRow(mod.cds_matafstand, [&](zrn::ds::Table& t) {
            tables.spacing.push_back(
                {t.fieldByName("matserie").asFloat(), t.fieldByName("afst_vanaf").asFloat(),
                 t.fieldByName("afst_tm").asFloat(), t.fieldByName("aantal_wielen").asFloat(),
                 t.fieldByName("zaagbaar").asBoolean()});
        });
        // The lubrication input names the column of the speed table that holds the limit.
        smering = mod.Invoer("smering").asString();
        EachRow(mod.cds_mat_snelheid, [&](zrn::ds::Table& t) {
            tables.speedLimits.push_back(
                {t.fieldByName("matcode").asString(), t.fieldByName(smering).asFloat()});
        });
        // These read whichever row each look-up table has current for the typed project.
        lubrication = mod.cds_smering.fieldByName("smering").asString();
        productCode = mod.cds_prod_materiaal.fieldByName("mat_wrijvings_code").asString();
        guideCode = mod.cds_geleiding_materiaal.fieldByName("mat_wrijvings_code").asString();
        supportCode = mod.cds_support.fieldByName("mat_wrijvings_code").asString();
        const zrn::ds::Table& belt = mod.cds_mat;
        const zrn::ds::Table& bore = mod.cds_matserie_boring;
        matcode = belt.fieldByName("matcode").asString();
        maxLoad = belt.fieldByName("max_werk_bel").asFloat();
        steek = belt.fieldByName("steek").asFloat();
        minWheels = belt.fieldByName("min_aant_wiel").asFloat();
        maxSpacing = belt.fieldByName("max_afst_tw").asFloat();
        minSpacing = belt.fieldByName("min_afst_tw").asFloat();
        longest = belt.fieldByName("max_asafstand").asFloat();
        // std::stoi throws when matserie does not start with a number.
        series = std::stoi(belt.fieldByName("matserie").asString());
        SH = bore.fieldByName("SH").asFloat();
        SD = bore.fieldByName("SD").asFloat();
        Bb = bore.fieldByName("Bb").asFloat();
        boormaat = bore.fieldByName("boormaat").asFloat();
        spie = bore.fieldByName("aantal_spie").asFloat();
        teeth = mod.cds_matserie_tandwiel.fieldByName("tanden").asFloat();
        productLeading = mod.Invoer("product_leading").asBoolean();
    }

    // Returns the first row with the project's lubrication and the given material code, or 0 when
    // no row matches.
    double Friction(const std::string& code, bool upperColumn) const {
        for (const auto& r : tables.friction)
            if (r.lubrication == lubrication && r.code == code)
                return upperColumn ? r.upper : r.lower;
        return 0;
    }

    // Picks the row for the belt's series whose band holds the ratio (from exclusive, to
    // inclusive) and counts wheels across the width: breedte 0.6 with perWheel 150 gives 4, or 5
    // when not sawable; no matching row gives 0.
    int WheelsPerSpacing(double ratio) const {
        for (const auto& r : tables.spacing)
            if (r.series == series && r.from < ratio && r.to >= ratio) {
                const long long count = static_cast<long long>(m.breedte * 1000 / r.perWheel);
                return static_cast<int>(r.sawable ? count : count + 1);
            }
        return 0;
    }

    void Pass(double heightDifference) {
        m.wrijf_product = Friction(productCode, true);
        m.wrijf_boven = Friction(guideCode, false);
        m.wrijf_onder = Friction(supportCode, false);
        m.RowsAcross();
        // One of speed and throughput is derived from the other: 3000 products per hour at 10
        // products per metre gives a speed of 3000 / 600 = 5.
        if (productLeading)
            m.matsnelheid = m.product_per_uur / (m.producten_per_m * 60.0);
        else
            m.product_per_uur = m.matsnelheid * m.producten_per_m * 60.0;
        m.ProductLoad();
        m.hoogteverschil = heightDifference;
        // The speed is truncated before the band look-up; bands include from and exclude to, and
        // no matching band leaves the factor at 0.
        const double speed = std::trunc(m.matsnelheid);
        m.opstartfactor = 0;
        for (const auto& b : tables.startup)
            if (speed >= b.from && speed < b.to) {
                m.opstartfactor = b.factor;
                break;
            }
        m.BeltPull();
        m.ShaftTorque();
        m.ShaftSpeed();
        m.DrivePower();
        m.ThermalExpansion();
        m.ShaftDeflection();
        m.ShaftTorsion();

        // The load is taken to rise linearly from the return load at the start to the working load
        // at full length, and running is the length up to the end of zone i. With return 10,
        // working 50 and length 20 the slope is 2, so after the first 2 m zone the startup load is
        // 14.
        const double slope = (m.werk_belasting - m.retour_belasting) / m.lengte;
        double running = 0, strengthFirst = 0, strengthLast = 0, maxContinue = 0, maxStartup = 0;
        for (int i = 1; i <= m.temp_zones; ++i) {
            running += m.zone_lengte[i];
            const double temp = std::trunc(m.zone_temp[i]);
            // If no temperature row matches the zone, tcf stays 0, and so does the strength.
            double tcf = 0;
            for (const auto& r : tables.temperature)
                if (temp >= r.from && temp < r.to && r.matcode == matcode) {
                    tcf = r.factor;
                    break;
                }
            const double strength = maxLoad * tcf;
            const double startup = m.retour_belasting + slope * running;
            const double cont = startup / m.opstartfactor;
            maxStartup = std::max(maxStartup, startup * 100.0 / strength);
            maxContinue = std::max(maxContinue, cont * 100.0 / strength);
            // The first zone's strength is used for the return side and the last zone's for the
            // working side below.
            if (i == 1)
                strengthFirst = strength;
            strengthLast = strength;
        }

        const double width = m.breedte * 1000;
        // X is the wheel count the load needs according to the formula, and Y is the count the
        // spacing needs: width 600, maxSpacing 150 and minWheels 3 give trunc(4 + 3 - 1) = 6, and
        // Y is never below minWheels.
        double X = width * m.werk_belasting * 0.001 * steek / ((SH - SD) * Bb) /
                   (boormaat * 20.0 * spie) / std::sin(std::numbers::pi / teeth);
        double Y = std::max(std::trunc(width / maxSpacing + minWheels - 1.0), minWheels);
        // When the load count reaches Y, it is raised by minWheels - 1 and truncated; otherwise Y
        // is used.
        X = X >= Y ? std::trunc(minWheels + X - 1.0) : Y;
        // The spacing table can only raise the counts; a ratio outside every band gives 0 and
        // leaves them unchanged.
        X = std::max<double>(X, WheelsPerSpacing(std::fabs(m.werk_belasting / strengthLast)));
        Y = std::max<double>(Y, WheelsPerSpacing(std::fabs(m.retour_belasting / strengthFirst)));

        // found sums the results and adds 1 for each limit that is exceeded, so it depends on
        // every step of the pass.
        double found = X + Y + maxContinue + maxStartup;
        if (m.lengte > longest)
            found += 1;
        for (const auto& r : tables.speedLimits)
            if (r.matcode == matcode) {
                // The comparison adds 1 when the speed reaches the material's limit, and 0
                // otherwise.
                found += m.matsnelheid >= r.limit;
                break;
            }
        found += width / minSpacing < X;
        warnings = found;
    }
};

// The plain copy is built once outside the loop, and each iteration alternates the height
// difference as the field-change benchmark does.
void BM_CalculationPassFloor(benchmark::State& state) {
    BeltSession session;
    TypeTenZoneProject(session.module);
    PlainBelt plain(session.module);
    bool high = false;
    for (auto _ : state) {
        plain.Pass(high ? 0.1 : 0.0);
        high = !high;
        benchmark::DoNotOptimize(plain.warnings);
    }
}
BENCHMARK(BM_CalculationPassFloor);

// No project is typed, so only reading the tables is timed, on every iteration.
void BM_OpenTables(benchmark::State& state) {
    BeltSession session;
    for (auto _ : state)
        session.module.OpenTables();
}
BENCHMARK(BM_OpenTables)->Unit(benchmark::kMillisecond);

// The floor of OpenTables: the XML parser alone reading the same files, each into a document.
void BM_OpenTablesFloor(benchmark::State& state) {
    const std::vector<std::string> files = {"mat.xml",
                                            "matserie_tandwiel.xml",
                                            "tandwiel.xml",
                                            "temp_corr_factor.xml",
                                            "product_materiaal.xml",
                                            "geleiding_materiaal.xml",
                                            "support.xml",
                                            "smering.xml",
                                            "wrijving.xml",
                                            "opstartfactor.xml",
                                            "mat_wielafstand.xml",
                                            "mat_snelheid.xml",
                                            "matinvoer.xml"};
    for (auto _ : state)
        for (const std::string& f : files) {
            // A fresh document is created for each file and iteration, so no parse reuses an
            // earlier one's document.
            pugi::xml_document doc;
            // Paths are relative to the working directory, as is the data directory set in
            // ModuleSession.
            if (!doc.load_file(("data/" + f).c_str())) {
                state.SkipWithError("a data file did not parse");
                return;
            }
            benchmark::DoNotOptimize(doc.first_child());
        }
}
BENCHMARK(BM_OpenTablesFloor)->Unit(benchmark::kMillisecond);

void BM_BuildTextReport(benchmark::State& state) {
    BeltSession session;
    TypeTenZoneProject(session.module);
    std::size_t size = 0;
    for (auto _ : state) {
        std::string report = session.module.BuildTextReport();
        size = report.size();
        benchmark::DoNotOptimize(report);
    }
    // bytes is the size of the last report built.
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_BuildTextReport);

} // namespace

// The last pair compares the whole range with one field-change pass, so its ratio shows roughly
// what the range costs in passes.
int main(int argc, char** argv) {
    return zrn::bench::RunWithFloors(
        argc, argv,
        {
            {"BM_CalculationPassAfterFieldChange", "BM_CalculationPassFloor"},
            {"BM_OpenTables", "BM_OpenTablesFloor"},
            {"BM_WholeRange", "BM_CalculationPassAfterFieldChange"},
        });
}
