// Timings of the chain module on the delivered data beside the program: one calculation pass
// after a change of a layout row on a twenty-row layout with curves, every chain x sprocket of
// the range for that project, reading the module's tables (OpenTables), and building the text
// report. Beside the first two runs their floor: the same pass's formulas and look-ups on plain
// values, and the XML parser alone reading the same files.

#include "FloorRatio.h"
#include "ModuleSession.h"
#include "chain/d_ketting.h"
#include "lang/TaalComponent.h"
#include "module/CurveLayout.h"
#include "module/FieldValues.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using zrn::chain::Tdm_ketting;

// The delivered data and language files, wired as the chain input window wires them.
using ChainSession = zrn::bench::ModuleSession<Tdm_ketting>;

// Two tracks over twenty rows: straights of 1 to 3 m with a curve after every other straight,
// ending with a straight at the drive, typed in as a user would.
void TypeTwentyRowProject(Tdm_ketting& m) {
    m.EnterText("project", "Twenty rows");
    m.PickLookup("ketting", "ZRN 300 K114");
    m.PickLookup("c_mat_code", "S_UHMWPE");
    m.PickLookup("g_mat_code_upper", "S_UHMWPE");
    m.PickLookup("g_mat_code_return", "S_UHMWPE");
    m.PickLookup("p_mat_code", "S_PET");
    m.PickLookup("smering", "W");
    m.EnterText("aantal_rijen", "2");
    m.PickLookup("tandwiel_grootte", "19");
    m.EnterText("product_diameter", "66");
    m.EnterText("product_gewicht", "500");
    m.EnterText("hoogteverschil", "300");
    m.EnterText("matsnelheid", "40");
    for (int i = 1; i <= 20; ++i) {
        // Rows 2, 5, 8, 11, 14 and 17 are curves of radius 800, 45° on odd rows and 90° on even
        // rows; the other rows are straights of 1000 + 100 i, from 1100 on row 1 to 3000 on row
        // 20.
        if (i % 3 == 2 && i < 20) {
            m.EnterZoneText(i, "hoek", i % 2 ? "45" : "90");
            m.EnterZoneText(i, "radius", "800");
        } else {
            m.EnterZoneText(i, "lengte", std::to_string(1000 + 100 * i));
        }
    }
}

void BM_CalculationPassAfterLayoutChange(benchmark::State& state) {
    ChainSession session;
    Tdm_ketting& m = session.module;
    TypeTwentyRowProject(m);
    // Besides the checks the belt run makes, the layout must have all 20 rows, and a pass must
    // have filled uit_werk_belasting_recht.
    if (m.CheckInput() != nullptr || !m.LastStop().empty() ||
        m.cds_invoer_zones.recordCount() != 20 || m.Invoer("uit_werk_belasting_recht").isNull()) {
        state.SkipWithError("the twenty-row project does not calculate");
        return;
    }
    const int passesBefore = m.PassCount();
    // Toggling between 100 and 80 makes each entry a real change of row 10's occupation.
    bool wide = false;
    for (auto _ : state) {
        // A changed occupation of a middle row: the rules, the store and one pass.
        m.EnterZoneText(10, "bezetting", wide ? "100" : "80");
        wide = !wide;
    }
    if (m.PassCount() - passesBefore != static_cast<int>(state.iterations()))
        state.SkipWithError("a layout change did not run exactly one calculation pass");
}
BENCHMARK(BM_CalculationPassAfterLayoutChange);

// Every candidate of the delivered range calculated for the same project, as the list of
// suitable types does it; the project is put back after each selection.
void BM_WholeRange(benchmark::State& state) {
    ChainSession session;
    auto& m = session.module;
    TypeTwentyRowProject(m);
    // Comparing the fingerprint before and after confirms that SelectCandidates restores the
    // project.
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
    // The average number of calculation passes per SelectCandidates call.
    state.counters["passes"] =
        static_cast<double>(m.PassCount() - passesBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeRange)->Unit(benchmark::kMillisecond);

// ---- the floor of a pass: the same formulas and look-ups on plain values ----

template <class Fn> void EachRow(zrn::ds::Table& t, Fn fn) {
    for (int pos = 0; pos < t.recordCount(); ++pos) {
        // peek is held until fn returns, so row pos stays active while fn reads t.
        zrn::ds::RowPeek peek = t.peekRow(pos);
        fn(t);
    }
}

// Holds the reference rows, the layout and the inputs of a pass as plain values, copied once from
// the module.
struct PlainChain {
    struct Friction {
        std::string lubrication, code;
        double upper = 0, lower = 0;
    };
    struct Band {
        double from = 0, to = 0, factor = 0;
    };
    struct Limit {
        std::string ketcode;
        double value = 0;
    };
    struct Pv {
        std::string matcode, ketcode;
        double maxPv = 0;
    };
    std::vector<Friction> friction;
    std::vector<Band> startup;
    std::vector<Limit> speedLimits;
    std::vector<Pv> pvLimits;
    std::vector<zrn::module::LayoutSection> rows;
    // codes holds the friction codes of the curve guide, the upper guide, the return guide and the
    // product, in the order of the materials array below.
    std::string lubrication, ketcode, curveMaterial, codes[4];
    double n = 0, b = 0, m = 0, CM = 0, G = 0, D = 0, H = 0, v = 0, maxLoad = 0, Dp = 0;
    double found = 0;

    explicit PlainChain(Tdm_ketting& mod) {
        using zrn::ds::Table;
        // The chain row names the friction columns for its upper and lower sides.
        const std::string upper = mod.cds_ketting.fieldByName("wrijv_coef_boven").asString();
        const std::string lower = mod.cds_ketting.fieldByName("wrijv_coef_onder").asString();
        EachRow(mod.cds_wrijving, [&](Table& t) {
            friction.push_back({t.fieldByName("smering").asString(),
                                t.fieldByName("mat_wrijvings_code").asString(),
                                t.fieldByName(upper).asFloat(), t.fieldByName(lower).asFloat()});
        });
        // The filter is switched off first so that all startup rows are copied.
        mod.cds_opstart.setFiltered(false);
        EachRow(mod.cds_opstart, [&](Table& t) {
            startup.push_back({t.fieldByName("v1").asFloat(), t.fieldByName("v2").asFloat(),
                               t.fieldByName("SF").asFloat()});
        });
        // The lubrication input both selects the friction rows and names the speed table's limit
        // column.
        lubrication = mod.Invoer("smering").asString();
        EachRow(mod.cds_snelheid, [&](Table& t) {
            speedLimits.push_back(
                {t.fieldByName("ketcode").asString(), t.fieldByName(lubrication).asFloat()});
        });
        EachRow(mod.cds_pv_limiet, [&](Table& t) {
            pvLimits.push_back({t.fieldByName("matcode").asString(),
                                t.fieldByName("ketcode").asString(),
                                t.fieldByName("max_pv").asFloat()});
        });
        // A copy of the layout, so Pass can change row 10 without touching the module.
        rows = mod.Layout().Sections();
        ketcode = mod.cds_ketting.fieldByName("ketcode").asString();
        curveMaterial = mod.Invoer("c_mat_code").asString();
        zrn::ds::Table* materials[4] = {
            &mod.cds_geleiding_materiaal_curve, &mod.cds_geleiding_materiaal_upper,
            &mod.cds_geleiding_materiaal_return, &mod.cds_prod_materiaal};
        for (int i = 0; i < 4; ++i)
            codes[i] = materials[i]->fieldByName("mat_wrijvings_code").asString();
        n = mod.Invoer("aantal_rijen").asFloat();
        b = zrn::module::MetricOf(mod.Invoer("breedte"));
        m = mod.cds_ketting.fieldByName("massa").asFloat();
        CM = mod.cds_ketting.fieldByName("CM").asFloat();
        G = zrn::module::MetricOf(mod.Invoer("product_gewicht"));
        D = zrn::module::MetricOf(mod.Invoer("product_diameter"));
        H = zrn::module::MetricOf(mod.Invoer("hoogteverschil"));
        v = zrn::module::MetricOf(mod.Invoer("matsnelheid"));
        maxLoad = mod.cds_ketting.fieldByName("max_werk_bel").asFloat();
        Dp = mod.cds_kettype_tandwiel.fieldByName("Dp").asFloat();
    }

    // Returns the first row with the project's lubrication and the given code, or 0 when no row
    // matches.
    double Friction(const std::string& code, bool upperColumn) const {
        for (const auto& r : friction)
            if (r.lubrication == lubrication && r.code == code)
                return upperColumn ? r.upper : r.lower;
        return 0;
    }

    void Pass(double occupation) {
        // Index 9 is row 10, since EnterZoneText counts rows from 1.
        rows[9].occupation = occupation;
        // The curve and upper guides use the upper column; the return guide and the product use
        // the lower one.
        const double muCurve = Friction(codes[0], true), muUpper = Friction(codes[1], true);
        const double muReturn = Friction(codes[2], false), muProduct = Friction(codes[3], false);
        const double speed = std::trunc(v);
        double SF = 0;
        for (const auto& r : startup)
            if (speed >= r.from && speed < r.to) {
                SF = r.factor;
                break;
            }
        // The radius of the middle track: with n = 2, b = 100 and radius 800 it is (0.5 × 102 +
        // 800) × 0.001 = 0.851.
        const auto meanRadius = [&](const zrn::module::LayoutSection& s) {
            return ((n - 1) * 0.5 * (b + 2.0) + s.radius) * 0.001;
        };
        // The factor e^(μθ) with the angle converted to radians: μ 0.2 over 90° gives e^0.314 ≈
        // 1.37.
        const auto curveFactor = [&](const zrn::module::LayoutSection& s) {
            return std::exp(muCurve * s.angle * 2 * std::numbers::pi / 360);
        };
        const auto arc = [](const zrn::module::LayoutSection& s) {
            return s.angle / 180 * std::numbers::pi;
        };
        double curvePull = 0, P = 0, Lsum = 0, Nsum = 0, minOcc = 1000, Nmin = 0, Lmin = 0;
        // The return side is walked from the last row back to the first: straights add friction
        // from the chain mass, while curves multiply the pull so far by their factor and add their
        // own term. The same walk also totals the length and the products.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            const auto& s = *it;
            double Lr = 0, Nr = 0;
            if (s.straight) {
                P += s.length * m * 0.001 * muReturn;
                Lr = s.length;
                // Products on the row are metres × occupied fraction × n × products per metre:
                // 2000 at 80 % with n 2 and D 66 gives 2 × 0.8 × 2 × 15.15 ≈ 48.5.
                Nr = s.length * 0.001 * s.occupation * 0.01 * n * (1000 / D);
            } else {
                const double cf = curveFactor(s);
                P = cf * P + (cf - 1) * m * meanRadius(s);
                Lr = arc(s) * meanRadius(s) * 1000;
                Nr = arc(s) * meanRadius(s) * s.occupation * 0.01 * n * (1000 / D);
            }
            Lsum += Lr;
            Nsum += Nr;
            // Remembers the least occupied non-empty row for the hourly output; if every row is
            // empty, Lmin stays 0.
            if (s.occupation < minOcc && s.occupation > 0) {
                minOcc = s.occupation;
                Nmin = Nr;
                Lmin = Lr;
            }
        }
        // The return pull is raised by 10 % before the carry side is added on top of it.
        P *= 1.1;
        // The carry side runs from the first row to the last, starting from the return pull; q is
        // occupation / 100 × G / D, and accumulation scales the product friction term.
        for (const auto& s : rows) {
            const double q = s.occupation / 100 * G / D;
            if (s.straight) {
                P += (q + m) * s.length * 0.001 * muUpper +
                     q * s.length * 0.001 * muProduct * s.accumulation * 0.01;
            } else {
                const double cf = curveFactor(s);
                const double R = meanRadius(s);
                P = (q + m + CM) * (cf - 1) * R + cf * P +
                    q * arc(s) * R * muProduct * s.accumulation * 0.01;
                // Only the last curve's value survives the loop, and it feeds pv.
                curvePull = (q * H / 1000 + P) * 9.81 * SF;
            }
        }
        // The doubled pull plus a lifting term: product weight × products per unit of layout
        // length × height.
        const double pull = P * 9.81 * 2 + (G / 1000) * (Nsum * H / 1000) / (Lsum / 1000) * 9.81;
        const double pv = v * v * curvePull / 3600;
        const double perHour = v * (Nmin * 60000) / Lmin;
        const double power = n * pull * v / 60;
        // result sums every quantity and adds 1 for each limit exceeded, so every step of the pass
        // must be computed.
        double result = pull + pv + perHour + power / 0.75 + pull * 0.5 * n * Dp / 1000 +
                        v / (Dp * std::numbers::pi / 1000) + std::round(pull * 100 / maxLoad) +
                        std::round(pull * SF * 100 / maxLoad);
        for (const auto& r : speedLimits)
            if (r.ketcode == ketcode) {
                result += v > r.value;
                break;
            }
        for (const auto& r : pvLimits)
            if (r.matcode == curveMaterial && r.ketcode == ketcode) {
                result += pv > r.maxPv;
                break;
            }
        found = result;
    }
};

// The plain copy is built once outside the loop, and each iteration alternates row 10's occupation
// as the layout-change run does.
void BM_CalculationPassFloor(benchmark::State& state) {
    ChainSession session;
    TypeTwentyRowProject(session.module);
    PlainChain plain(session.module);
    bool wide = false;
    for (auto _ : state) {
        plain.Pass(wide ? 100 : 80);
        wide = !wide;
        benchmark::DoNotOptimize(plain.found);
    }
}
BENCHMARK(BM_CalculationPassFloor);

void BM_OpenTables(benchmark::State& state) {
    ChainSession session;
    for (auto _ : state)
        session.module.OpenTables();
}
BENCHMARK(BM_OpenTables)->Unit(benchmark::kMillisecond);

// The floor of OpenTables: the XML parser alone reading the same files, each into a document.
void BM_OpenTablesFloor(benchmark::State& state) {
    // geleiding_materiaal.xml appears three times, matching the module's three guide material
    // tables.
    const std::vector<std::string> files = {"k_materiaal.xml",
                                            "ketting.XML",
                                            "product_materiaal.xml",
                                            "geleiding_materiaal.xml",
                                            "geleiding_materiaal.xml",
                                            "geleiding_materiaal.xml",
                                            "smering.xml",
                                            "k_tandwiel.xml",
                                            "k_pv_limiet.xml",
                                            "k_snelheid.xml",
                                            "wrijving.xml",
                                            "k_opstartfactor.xml",
                                            "k_invoer.xml"};
    for (auto _ : state)
        for (const std::string& f : files) {
            pugi::xml_document doc;
            // Paths are relative to the working directory, like ModuleSession's data directory.
            if (!doc.load_file(("data/" + f).c_str())) {
                state.SkipWithError("a data file did not parse");
                return;
            }
            benchmark::DoNotOptimize(doc.first_child());
        }
}
BENCHMARK(BM_OpenTablesFloor)->Unit(benchmark::kMillisecond);

void BM_BuildTextReport(benchmark::State& state) {
    ChainSession session;
    TypeTwentyRowProject(session.module);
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

// The last pair expresses the cost of the whole range in layout-change passes.
int main(int argc, char** argv) {
    return zrn::bench::RunWithFloors(
        argc, argv,
        {
            {"BM_CalculationPassAfterLayoutChange", "BM_CalculationPassFloor"},
            {"BM_OpenTables", "BM_OpenTablesFloor"},
            {"BM_WholeRange", "BM_CalculationPassAfterLayoutChange"},
        });
}
