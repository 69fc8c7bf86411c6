/*
 * Tests of GraphSeries, which turns a calculated belt module into the points of its graph: a
 * stepped maximum-load line over the temperature zones, the belt pull line from idler to drive, a
 * percentage per zone start, and the limits of the load axis. Each test opens a conveyor through
 * the BeltTest fixture, enters inputs as a user would, and compares the series with the Load and
 * Num results of the same pass. The tests also check the imperial scaling and that building the
 * series leaves stored values and table cursors where they were.
 */
#include "BeltTestSupport.h"

#include "belt/MatGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zrn::belt::test {

namespace {

// Adds a three-zone conveyor to the base fixture so that zone steps, per-zone strengths and
// per-zone percentages can be checked.
class GraphSeriesTest : public BeltTest {
protected:
    //! The base conveyor split into three zones of 5, 10 and 5 m at 10, 30 and 50 °C, whose
    //! strengths (B10 PP: 10000 N/m at factors 1.0, 0.9, 0.8) differ.
    Tdm_mat& OpenThreeZones() {
        Tdm_mat& dm = OpenBase();
        // The zone lengths entered below add up to this 20 m, which is where the last max-load
        // point and the pull line are expected to end.
        dm.EnterText("lengte", "20");
        dm.EnterText("temp_zones", "3");
        const struct {
            int index;
            const char* length;
            const char* temp;
        } zones[] = {{1, "5", "10"}, {2, "10", "30"}, {3, "5", "50"}};
        // Each zone row is filled by its index, length first and then temperature.
        for (const auto& zone : zones) {
            dm.EnterZoneText(zone.index, "lengte", zone.length);
            dm.EnterZoneText(zone.index, "temp", zone.temp);
        }
        return dm;
    }
};

// Asserts the size first so the loop never reads past the actual points; x is compared to 1e-9 and
// y to 1e-6, because the pull values are large and are derived through several steps.
void ExpectPoints(const std::vector<TGraphPoint>& actual, const std::vector<TGraphPoint>& expected,
                  const char* series) {
    ASSERT_EQ(actual.size(), expected.size()) << series;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << series << " point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-6) << series << " point " << i;
    }
}

} // namespace

// With one zone, the max-load line is flat at that zone's strength from 0 to the conveyor length
// of 10 m, and the pull runs straight from the idler value to the drive value.
TEST_F(GraphSeriesTest, OneZoneHoldsItsStrengthAndDrawsThePullFromIdlerToDrive) {
    Tdm_mat& dm = OpenBase();
    ASSERT_EQ(dm.CheckInput(), nullptr);
    const double s1 = Load(1, "strength");
    const double drive = Load(1, "continue");
    const TMatdata& data = dm.Matdata();
    // The idler pull below divides by the start-up factor, so that factor must be positive.
    ASSERT_GT(data.opstartfactor, 0);
    // The return pull Fi is stored multiplied by the start-up factor; dividing by it gives the
    // continuous pull that the line starts from, in the same way as the drive value at the end.
    const double idler = data.retour_belasting / data.opstartfactor;

    const TGraphSeries series = GraphSeries(dm);
    ASSERT_TRUE(series.valid);
    ExpectPoints(series.maxLoad, {{0, s1}, {0, s1}, {10, s1}}, "max load");
    ExpectPoints(series.beltLoad, {{0, idler}, {10, drive}}, "belt load");
    EXPECT_DOUBLE_EQ(series.highestStrength, s1);
    // When the pull stays below the strength, the axis top is 10 % above the highest strength.
    EXPECT_DOUBLE_EQ(series.leftAxisMax, 1.1 * s1);
    // The line is the load table's continuous pull: at the drive W / SF.
    EXPECT_NEAR(drive, data.werk_belasting / data.opstartfactor, 1e-6);
}

TEST_F(GraphSeriesTest, TheLoadAxisHoldsTheWholePullLine) {
    struct Case {
        const char* what;
        const char* field;
        const char* text;
    };
    // 20 kg/m² is far below the 10000 N/m of a B10 belt; 2000 kg/m² is far beyond it, and a
    // conveyor running 5 m down pulls less than nothing at the idler.
    const Case cases[] = {{"overload", "belasting", "2000"},
                          {"downhill", "hoogteverschil", "-5000"}};
    // Each case starts from a freshly opened base conveyor, so the overload input does not carry
    // over into the downhill case.
    for (const Case& c : cases) {
        Tdm_mat& dm = OpenBase();
        // Only the stop of a pass is caught; any other error still fails the test, and the series
        // must be valid in both cases.
        try {
            dm.EnterText(c.field, c.text);
        } catch (const module::CalculationStopped&) {
            // the limits may stop the pass after the pull is known
        }
        const TGraphSeries series = GraphSeries(dm);
        ASSERT_TRUE(series.valid) << c.what;
        // Both extremes start at 0, so the checks below also require that the axis reaches down to
        // zero and up past zero.
        double highest = 0, lowest = 0;
        for (const TGraphPoint& p : series.beltLoad) {
            highest = std::max(highest, p.y);
            lowest = std::min(lowest, p.y);
        }
        // Only the overload case must really exceed the strength; otherwise the axis check below
        // would prove nothing.
        if (std::string(c.what) == "overload") {
            ASSERT_GT(highest, series.highestStrength) << "no overload";
        }
        EXPECT_GE(series.leftAxisMax, highest) << c.what;
        EXPECT_GE(series.leftAxisMax, 1.1 * series.highestStrength) << c.what;
        EXPECT_LE(series.leftAxisMin, lowest) << c.what;
        EXPECT_LE(series.leftAxisMin, 0) << c.what;
    }
}

// Zone strengths 10000, 9000 and 8000 N/m come from factors 1.0, 0.9 and 0.8; the line steps at
// the zone starts 5 and 15 m, and the axis top is 1.1 × 10000 = 11000.
TEST_F(GraphSeriesTest, ThreeZonesStepAtTheirStartsAndEndAtTheConveyorLength) {
    Tdm_mat& dm = OpenThreeZones();
    ASSERT_EQ(dm.CheckInput(), nullptr);
    EXPECT_DOUBLE_EQ(Load(1, "strength"), 10000);
    EXPECT_DOUBLE_EQ(Load(2, "strength"), 9000);
    EXPECT_DOUBLE_EQ(Load(3, "strength"), 8000);

    const TGraphSeries series = GraphSeries(dm);
    ASSERT_TRUE(series.valid);
    ExpectPoints(series.maxLoad, {{0, 10000}, {0, 10000}, {5, 9000}, {15, 8000}, {20, 8000}},
                 "max load");
    ASSERT_EQ(series.beltLoad.size(), 2u);
    EXPECT_DOUBLE_EQ(series.beltLoad[1].x, 20);
    EXPECT_NEAR(series.beltLoad[1].y, Load(3, "continue"), 1e-6);
    EXPECT_DOUBLE_EQ(series.leftAxisMax, 11000);
    // Percentages at each zone start: the pull there over that zone's strength.
    ASSERT_EQ(series.percent.size(), 4u);
    // The third percentage point is zone 2, which starts at 5 m: its continuous pull × 100 / 9000.
    EXPECT_NEAR(series.percent[2].y, Load(2, "continue") * 100 / 9000, 1e-9);
}

TEST_F(GraphSeriesTest, ImperialUnitsGiveFeetAndTheImperialPull) {
    Tdm_mat& dm = OpenThreeZones();
    const TGraphSeries metric = GraphSeries(dm);
    taal_.SetEenheid(lang::ehImperial);
    // The same module is used, with only the unit system switched, so each imperial point must
    // equal the metric point converted: x as metres, y as newtons per metre.
    const TGraphSeries imperial = GraphSeries(dm);
    ASSERT_TRUE(imperial.valid);
    ASSERT_EQ(imperial.maxLoad.size(), metric.maxLoad.size());
    for (std::size_t i = 0; i < metric.maxLoad.size(); ++i) {
        EXPECT_NEAR(imperial.maxLoad[i].x, taal_.ToImperial("M", metric.maxLoad[i].x), 1e-9);
        EXPECT_NEAR(imperial.maxLoad[i].y, taal_.ToImperial("N/M", metric.maxLoad[i].y), 1e-6);
    }
    for (std::size_t i = 0; i < metric.beltLoad.size(); ++i)
        EXPECT_NEAR(imperial.beltLoad[i].y, taal_.ToImperial("N/M", metric.beltLoad[i].y), 1e-6);
    EXPECT_NEAR(imperial.leftAxisMax, taal_.ToImperial("N/M", metric.leftAxisMax), 1e-6);
    // Reading the graph changes nothing stored.
    EXPECT_DOUBLE_EQ(Zone(2, "lengte"), 10);
}

TEST_F(GraphSeriesTest, CentreDriveStartsAtTheReturnWayPull) {
    Tdm_mat& dm = OpenBase();
    dm.ClickCheckBox("aandrijving_centraal", true);
    ASSERT_EQ(dm.CheckInput(), nullptr);
    const double returnWay = Num("uit_ond_belasting");
    ASSERT_GT(returnWay, 0);
    const TGraphSeries series = GraphSeries(dm);
    ASSERT_FALSE(series.beltLoad.empty());
    // With a centre drive, the line starts at the return-way pull result instead of the idler
    // pull.
    EXPECT_DOUBLE_EQ(series.beltLoad.front().y, returnWay);
}

TEST_F(GraphSeriesTest, NothingToDrawBeforeTheFirstCalculationAndCursorsStay) {
    Tdm_mat& dm = Open();
    // After a reset no pass has run, so there is nothing valid to draw.
    dm.ResetAll();
    EXPECT_FALSE(GraphSeries(dm).valid);

    OpenThreeZones();
    // Refers to the fixture's own module, which OpenThreeZones opened again, and places both zone
    // tables on rows other than the first before building the series.
    Tdm_mat& three = *dm_;
    three.cds_invoer_zones.locate("index", {ds::Value(2)});
    three.cds_load_zones.locate("index", {ds::Value(3)});
    GraphSeries(three);
    EXPECT_EQ(three.cds_invoer_zones.fieldByName("index").asInteger(), 2);
    EXPECT_EQ(three.cds_load_zones.fieldByName("index").asInteger(), 3);
}

} // namespace zrn::belt::test
