// Which types can do the job: the selection over a small belt range whose answer is worked
// out by hand, what it leaves behind, and the chain's curve rule.

#include "ContractModules.h"

#include "belt/d_mat.h"
#include "chain/d_ketting.h"
#include "dataset/TableObserver.h"
#include "lang/TaalComponent.h"
#include "module/CalcModule.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zrn::module::test {
namespace {

// The range: five belt types of series 10, one sprocket (10 teeth, Dp 100) with one bore
// ("25 rd"). Every type weighs 5 kg/m² with PP friction, so on the base conveyor (10 m, 400 mm,
// 20 kg/m², PET on a slider bed with UHMW-PE, dry, 15 m/min, one zone at 20 °C) the pull at the
// drive is W = 1425.515625 N/m at start-up and W / 1.25 = 1140.4125 N/m running, against the
// strength max_werk_bel × 0.9 (the PP factor at 20 °C):
//   R HEAVY   2000 → 1800:  63.36 % running, 79.20 % start-up: "load too high" (and sprockets)
//   R STOP    matcode XX has no strength factor: the pass stops
//   R LONG    10000 → 9000: 12.67 % / 15.84 %, but longest length 5 m < 10 m: "long conveyor"
//   R GOOD    10000 → 9000: 12.67 % / 15.84 %, no warning
//   R STRONG  20000 → 18000: 6.34 % / 7.92 %, no warning
std::string RangeDataDir() {
    return std::string(ZRN_FIXTURES_DIR) + "/belt_range/";
}

class BeltRange : public ::testing::Test {
protected:
    void SetUp() override {
        zrn::test::StartProgramLanguage(taal_);
        m_.SetDataDirectory(RangeDataDir());
        m_.SetTaalComponent(&taal_);
        m_.ResetAll();
        m_.EnterText("project", "range");
        m_.PickLookup("mattype", "R LONG");
        m_.EnterText("lengte", "10");
        m_.EnterText("breedte", "400");
        m_.PickLookup("p_mat_code", "S_PET");
        m_.EnterText("belasting", "20");
        m_.EnterText("diameter", "100");
        m_.PickLookup("geleidingsmateriaal", "S_SUPPORT_SLIDER_BED");
        m_.PickLookup("g_mat_code", "S_UHMWPE");
        m_.EnterText("matsnelheid", "15");
        m_.PickLookup("smering", "D");
        m_.PickLookup("tandwiel_grootte", "10");
        m_.PickLookup("asdiameter", "25 rd");
    }

    //! What the user has of the project: inputs, results, each table's filter and current row,
    //! the layout grid's row and state, the last stop and the report.
    std::vector<std::string> Seen() {
        std::vector<std::string> seen{m_.ProjectFingerprint(), m_.LastStop(), m_.BuildTextReport()};
        for (int i = 0; i < m_.cds_invoer.fieldCount(); ++i) {
            const ds::Field& f = m_.cds_invoer.field(i);
            if (f.type() != ds::FieldType::Nested)
                seen.push_back(f.name() + "=" + f.asString() + (f.required() ? " R" : ""));
        }
        for (const TableEntry& entry : m_.Tables())
            seen.push_back(entry.file + " " + entry.table->filter() +
                           (entry.table->filtered() ? " on @" : " off @") +
                           std::to_string(entry.table->recNo()));
        seen.push_back("zones @" + std::to_string(m_.cds_invoer_zones.recNo()) +
                       (m_.cds_invoer_zones.isEditing() ? " editing" : ""));
        return seen;
    }

    //! Each thing seen that differs from before, named.
    void ExpectSeen(const std::vector<std::string>& before) {
        const std::vector<std::string> now = Seen();
        ASSERT_EQ(now.size(), before.size());
        for (std::size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i], before[i]) << "item " << i;
    }

    zrn::test::NumberFormatGuard format_{'.'};
    lang::TTaalComponent taal_;
    belt::Tdm_mat m_;
};

TEST_F(BeltRange, CandidatesAreRankedGoodThenWarnedByLoadThenStopped) {
    const std::vector<Candidate> list = m_.SelectCandidates();
    std::vector<std::string> types;
    for (const Candidate& c : list)
        types.push_back(c.keys.at(0));
    EXPECT_EQ(types,
              (std::vector<std::string>{"R STRONG", "R GOOD", "R LONG", "R HEAVY", "R STOP"}));
    ASSERT_EQ(list.size(), 5u);
    for (const Candidate& c : list) {
        EXPECT_EQ(c.keys.at(1), "10") << c.keys[0];
        EXPECT_EQ(c.keys.at(2), "25 rd") << c.keys[0];
    }

    struct Expected {
        CandidateOutcome outcome;
        double running, startup;
    };
    const Expected expected[] = {{CandidateOutcome::Complete, 6.335625, 7.91953125},
                                 {CandidateOutcome::Complete, 12.67125, 15.8390625},
                                 {CandidateOutcome::Warned, 12.67125, 15.8390625},
                                 {CandidateOutcome::Warned, 63.35625, 79.1953125}};
    for (std::size_t i = 0; i < 4; ++i) {
        const Candidate& c = list[i];
        EXPECT_EQ(c.outcome, expected[i].outcome) << c.keys[0];
        ASSERT_EQ(c.figures.size(), 4u);
        ASSERT_TRUE(c.figures[0] && c.figures[1]) << c.keys[0];
        EXPECT_NEAR(*c.figures[0], expected[i].running, 1e-9) << c.keys[0];
        EXPECT_NEAR(*c.figures[1], expected[i].startup, 1e-9) << c.keys[0];
        EXPECT_NEAR(c.load.value_or(-1), expected[i].startup, 1e-9) << c.keys[0];
        EXPECT_TRUE(c.figures[2] && *c.figures[2] > 0) << "torque of " << c.keys[0];
        EXPECT_TRUE(c.figures[3] && *c.figures[3] > 0) << "motor power of " << c.keys[0];
        EXPECT_TRUE(c.reason.empty()) << c.keys[0];
    }
    EXPECT_TRUE(list[0].warnings.empty());
    EXPECT_TRUE(list[1].warnings.empty());
    EXPECT_EQ(list[2].warnings, std::vector<std::string>{"Long conveyor, please consult ZRN."});
    EXPECT_EQ(list[3].warnings.at(0), "Belt load too high, do not use this belt.");

    const Candidate& stopped = list[4];
    EXPECT_EQ(stopped.outcome, CandidateOutcome::Stopped);
    EXPECT_EQ(stopped.reason, "No strength correction is defined for R STOP at this temperature.");
    EXPECT_FALSE(stopped.load.has_value());
    for (const std::optional<double>& figure : stopped.figures)
        EXPECT_FALSE(figure.has_value());
}

// Bound views hear of a selection once per table, at its end, and see the project as it was:
// also when the selection fails part way.
class Counter : public ds::TableObserver {
public:
    void fieldChanged(ds::Table&, ds::Field&) override { ++told; }
    void recordChanged(ds::Table&) override { ++told; }
    void scrolled(ds::Table&) override { ++told; }
    void stateChanged(ds::Table&) override { ++told; }
    void rowsInserted(ds::Table&, int, int) override { ++told; }
    void rowsRemoved(ds::Table&, int, int) override { ++told; }
    void refreshed(ds::Table&) override { ++told; }
    int told = 0;
};

TEST_F(BeltRange, TheProjectIsLeftAsItWasAndViewsAreToldOnce) {
    m_.EnterZoneText(1, "temp", "25");
    ASSERT_EQ(m_.LastStop(), "");
    const std::vector<std::string> before = Seen();
    std::vector<ds::Table*> watched{
        &m_.cds_invoer, &m_.cds_invoer_zones,      &m_.cds_load_zones,
        &m_.cds_mat,    &m_.cds_matserie_tandwiel, &m_.cds_matserie_boring};
    std::vector<Counter> counters(watched.size());
    for (std::size_t i = 0; i < watched.size(); ++i)
        watched[i]->attach(counters[i]);

    EXPECT_EQ(m_.SelectCandidates().size(), 5u);
    ExpectSeen(before);
    for (std::size_t i = 0; i < watched.size(); ++i)
        EXPECT_LE(counters[i].told, 1) << watched[i]->name();

    // A selection that fails after the first type puts everything back all the same.
    int calls = 0;
    EXPECT_THROW(m_.SelectCandidates([&calls](int done, int) {
        if (done > 0 && ++calls == 1)
            throw std::runtime_error("stopped by the caller");
    }),
                 std::runtime_error);
    ExpectSeen(before);
    EXPECT_FALSE(m_.Loading());
    EXPECT_EQ(taal_.Taal(), "engels");

    for (std::size_t i = 0; i < watched.size(); ++i)
        watched[i]->detach(counters[i]);
}

TEST_F(BeltRange, ProgressCountsTheTypes) {
    std::vector<std::pair<int, int>> told;
    m_.SelectCandidates([&told](int done, int total) { told.emplace_back(done, total); });
    EXPECT_EQ(told,
              (std::vector<std::pair<int, int>>{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
}

// A chain that cannot run curves is offered only for a layout without curves.
TEST(ChainRange, StraightOnlyChainsOnlyForAStraightLayout) {
    zrn::test::NumberFormatGuard format{'.'};
    lang::TTaalComponent taal;
    zrn::test::StartProgramLanguage(taal);
    chain::Tdm_ketting m;
    m.SetDataDirectory(zrn::test::DeliveredDataDir());
    m.SetTaalComponent(&taal);
    m.ResetAll();
    for (const Step& step : ChainContract::CompleteProject()) {
        const std::size_t colon = step.where.find(':');
        if (colon != std::string::npos)
            m.EnterZoneText(std::stoi(step.where.substr(0, colon)), step.where.substr(colon + 1),
                            step.text);
        else if (m.LookupTable(step.where))
            m.PickLookup(step.where, step.text);
        else
            m.EnterText(step.where, step.text);
    }
    const auto straightOnly = [&m] {
        std::map<std::string, bool> chains;
        ds::Table& list = m.cds_ketting;
        for (int pos = 0; pos < list.recordCount(); ++pos) {
            ds::RowPeek peek = list.peekRow(pos);
            chains[list.fieldByName("ketting").asString()] =
                list.fieldByName("ketcode").asString().find('R') != std::string::npos;
        }
        return chains;
    }();
    const auto offered = [&m, &straightOnly] {
        int straight = 0, curving = 0;
        for (const Candidate& c : m.SelectCandidates())
            ++(straightOnly.at(c.keys.at(0)) ? straight : curving);
        return std::pair{straight, curving};
    };
    // The project's layout has a curve (row 2).
    const auto [straightWithCurve, curvingWithCurve] = offered();
    EXPECT_EQ(straightWithCurve, 0);
    EXPECT_GT(curvingWithCurve, 0);
    ASSERT_EQ(m.LayoutRows().recordCount(), 3);

    m.ClearZones();
    m.EnterZoneText(1, "lengte", "3000");
    const auto [straight, curving] = offered();
    EXPECT_GT(straight, 0);
    EXPECT_GT(curving, 0);
    EXPECT_EQ(m.LayoutRows().recordCount(), 1);
}

} // namespace
} // namespace zrn::module::test
