/*
 * Sweeps the delivered lookup data through the flexbelt module and checks that each combination
 * finishes its calculation pass with finite, positive key results. One test nests loops over belt
 * type, material, sprocket, lubrication and curve guide on a fixed seven-row layout. In that test
 * the straight guides, the product and the drive are rotated by a shared counter rather than
 * crossed. The other test steps through each belt's straight widths on two straights. All lists
 * come from the module's own tables through Keys.
 */
#include "FlexTestSupport.h"

#include <set>

// Every combination the delivered data offers calculates to finite numbers.
namespace zrn::flexbelt::test {
namespace {

using FlexDeliveredData = FlexTest;

// Collects the key field of each record in table order; an empty table gives an empty list. The
// peek is held in a named variable for the rest of the loop body, so it lives while the field is
// read through the table.
std::vector<std::string> Keys(ds::Table& table, const std::string& keyField) {
    std::vector<std::string> keys;
    for (int pos = 0; pos < table.recordCount(); ++pos) {
        ds::RowPeek peek = table.peekRow(pos);
        keys.push_back(table.fieldByName(keyField).asString());
    }
    return keys;
}

TEST_F(FlexDeliveredData, EveryBeltSprocketGuideLubricationAndDriveOverStraightsAndCurves) {
    Tdm_flexmat& dm = OpenBase();
    // These lists are read once, right after OpenBase, and reused for every belt in the walk
    // below.
    const std::vector<std::string> types = Keys(dm.cds_flexmattype, "mattype");
    const std::vector<std::string> lubrications = Keys(dm.cds_smering, "smering");
    const std::vector<std::string> drives = Keys(dm.cds_drive_type, "drive_type");
    const std::vector<std::string> curves = Keys(dm.cds_geleiding_materiaal_curve, "mat_code");
    const std::vector<std::string> uppers = Keys(dm.cds_geleiding_materiaal_upper, "mat_code");
    const std::vector<std::string> returns = Keys(dm.cds_geleiding_materiaal_return, "mat_code");
    const std::vector<std::string> products = Keys(dm.cds_prod_materiaal, "mat_code");
    ASSERT_GE(types.size(), 3u);
    int passes = 0, turn = 0;
    std::set<std::string> warned;
    for (const std::string& type : types) {
        dm.PickLookup("mattype", type);
        // Read after the type is picked, so the materials are those the table holds at that
        // moment; the sprockets below are likewise read after the material pick.
        for (const std::string& material : Keys(dm.cds_flexmat, "materiaal")) {
            dm.PickLookup("materiaal", material);
            const std::vector<std::string> sprockets = Keys(dm.cds_matserie_tandwiel, "tanden");
            // Guards the front() call on the next line.
            ASSERT_FALSE(sprockets.empty()) << type;
            dm.PickLookup("tandwiel_grootte", sprockets.front());
            // The old rows are cleared and the width and layout typed after a valid sprocket is
            // set, so each material starts from the same seven rows.
            dm.ClearZones();
            // Straights and curves from the idler to the drive, two curves the same way and
            // one back, a rise, product held back, the last row straight.
            dm.EnterText("breedte", "306");
            // Row 3 is the 1500 mm straight that gets the 400 mm rise, and row 5 the 800 mm
            // straight that holds back half its product.
            Layout({"3000", "90@", "1500", "180@1500", "800", "45@", "2000"});
            dm.EnterZoneText(3, "hoogteverschil", "400");
            dm.EnterZoneText(5, "accumulatie", "50");
            for (const std::string& sprocket : sprockets) {
                dm.PickLookup("tandwiel_grootte", sprocket);
                for (const std::string& lubrication : lubrications) {
                    dm.PickLookup("smering", lubrication);
                    for (const std::string& curve : curves) {
                        // The straight guides, the product and the drive take their turns.
                        ++turn;
                        dm.PickLookup("c_mat_code", curve);
                        // turn is raised before use, so a list of three entries is taken at index
                        // 1, 2, 0, 1 and so on across all nested loops. Each combination of the
                        // outer loops still meets a varying guide, product and drive.
                        dm.PickLookup("g_mat_code_upper", uppers[turn % uppers.size()]);
                        dm.PickLookup("g_mat_code_return", returns[turn % returns.size()]);
                        dm.PickLookup("p_mat_code", products[turn % products.size()]);
                        dm.PickLookup("drive_type", drives[turn % drives.size()]);
                        const std::string where = type + " / " + material + " / " + sprocket +
                                                  " / " + lubrication + " / " + curve;
                        ASSERT_EQ(dm.CheckInput(), nullptr) << where;
                        ASSERT_EQ(dm.LastStop(), "") << where;
                        EXPECT_GT(Metric("uit_werk_belasting_curve"), 0) << where;
                        EXPECT_GT(Metric("uit_werk_belasting_recht"), 0) << where;
                        EXPECT_GT(Metric("uit_omwentelingen"), 0) << where;
                        EXPECT_FALSE(Str("uit_PVText").empty()) << where;
                        zrn::test::ExpectAllFinite(dm.cds_invoer, where);
                        zrn::test::ExpectAllFinite(dm.cds_invoer_zones, where);
                        for (const char* field : {"uit_warning", "uit_aanbeveling"})
                            if (!Str(field).empty())
                                warned.insert(field);
                        ++passes;
                    }
                }
            }
        }
    }
    // Fails if the walk made 200 passes or fewer.
    EXPECT_GT(passes, 200);
    // The walk reaches the warnings too, not only quiet conveyors.
    EXPECT_EQ(warned.count("uit_warning"), 1u);
}

TEST_F(FlexDeliveredData, EveryWidthOfEveryBeltOnAStraightConveyor) {
    Tdm_flexmat& dm = OpenBase();
    // The two straights stay in place through every belt, material and width change below.
    Layout({"4000", "4000"});
    int passes = 0;
    for (const std::string& type : Keys(dm.cds_flexmattype, "mattype")) {
        dm.PickLookup("mattype", type);
        for (const std::string& material : Keys(dm.cds_flexmat, "materiaal")) {
            dm.PickLookup("materiaal", material);
            dm.PickLookup("tandwiel_grootte", Keys(dm.cds_matserie_tandwiel, "tanden").front());
            // Both bounds come from the belt row that is current after the material pick.
            const double minimum = dm.cds_flexmat.fieldByName("min_width").asFloat();
            const double maximum = dm.cds_flexmat.fieldByName("max_width_straight").asFloat();
            // Widths step by 17 mm from the minimum up to the straight maximum, so a minimum of
            // 102 gives 102, 119, 136 and so on. The int cast drops nothing while the minimum is
            // whole, and the equality check on breedte relies on that.
            for (double width = minimum; width <= maximum; width += 17) {
                dm.EnterText("breedte", std::to_string(static_cast<int>(width)));
                const std::string where = type + " / " + material + " / " + std::to_string(width);
                ASSERT_EQ(dm.LastStop(), "") << where;
                EXPECT_EQ(Metric("breedte"), width) << where;
                EXPECT_GE(Metric("uit_aandrijf_wielen"), 1) << where;
                EXPECT_GE(Metric("uit_retour_wielen"), 1) << where;
                zrn::test::ExpectAllFinite(dm.cds_invoer, where);
                ++passes;
            }
        }
    }
    EXPECT_GT(passes, 300);
}

} // namespace
} // namespace zrn::flexbelt::test
