/*
 * Walks every chain in the delivered data and, for each, every sprocket of its chain type, every
 * lubrication and, on chains that run curves, every curve guide material. Each combination must
 * pass the input check, calculate without a stop, give a positive pull and positive revolutions,
 * and leave every output finite. The straight guides and the product material rotate through their
 * lists on one shared counter rather than being crossed in full, which keeps the walk to a bounded
 * number of passes. A set of output fields that carried text shows the walk also reaches warned
 * and advised conveyors.
 */
#include "ChainTestSupport.h"

#include <set>

// Every combination the delivered data offers calculates to finite numbers.
namespace zrn::chain::test {
namespace {

using DeliveredData = ChainTest;

// Returns the key column of every row in table order; each value is read while peek for row pos is
// in scope.
std::vector<std::string> Keys(ds::Table& table, const std::string& keyField) {
    std::vector<std::string> keys;
    for (int pos = 0; pos < table.recordCount(); ++pos) {
        ds::RowPeek peek = table.peekRow(pos);
        keys.push_back(table.fieldByName(keyField).asString());
    }
    return keys;
}

TEST_F(DeliveredData, EveryChainSprocketGuideLubricationAndLayoutCalculates) {
    Tdm_ketting& dm = OpenBase();
    const std::vector<std::string> chains = Keys(dm.cds_ketting, "ketting");
    const std::vector<std::string> lubrications = Keys(dm.cds_smering, "smering");
    const std::vector<std::string> uppers = Keys(dm.cds_geleiding_materiaal_upper, "mat_code");
    const std::vector<std::string> returns = Keys(dm.cds_geleiding_materiaal_return, "mat_code");
    const std::vector<std::string> products = Keys(dm.cds_prod_materiaal, "mat_code");
    ASSERT_GE(chains.size(), 10u);
    int passes = 0;
    int turn = 0;
    std::set<std::string> warned;
    for (const std::string& chain : chains) {
        dm.PickLookup("ketting", chain);
        // Every chain is calculated on two tracks, so the default occupation has more than one
        // track to pack across.
        dm.EnterText("aantal_rijen", "2");
        const bool curves = !dm.IsStraightChain();
        // The layout takes input once the record is complete.
        dm.PickLookup("tandwiel_grootte", Keys(dm.cds_kettype_tandwiel, "tanden").front());
        if (curves)
            dm.PickLookup("c_mat_code", Keys(dm.cds_geleiding_materiaal_curve, "mat_code").front());
        ASSERT_EQ(dm.CheckInput(), nullptr) << chain;
        // The previous chain's layout rows would otherwise remain, and a straight chain cannot
        // keep curve rows.
        dm.ClearZones();
        // Straights and curves from the idler to the drive, the last row straight.
        dm.EnterZoneText(1, "lengte", "3000");
        // Curves get a 90 degree bend at the chain's smallest radius and a 180 degree bend at 900
        // mm between straights of 3000, 1500 and 2000 mm.
        if (curves) {
            dm.EnterZoneText(2, "hoek", "90");
            dm.EnterZoneText(3, "lengte", "1500");
            dm.EnterZoneText(4, "hoek", "180");
            dm.EnterZoneText(4, "radius", "900");
            dm.EnterZoneText(5, "lengte", "2000");
        } else {
            dm.EnterZoneText(2, "lengte", "1500");
        }
        // A single empty entry makes the innermost loop run once for straight chains without
        // picking a curve material.
        const std::vector<std::string> curveGuides =
            curves ? Keys(dm.cds_geleiding_materiaal_curve, "mat_code")
                   : std::vector<std::string>{""};
        const std::vector<std::string> sprockets = Keys(dm.cds_kettype_tandwiel, "tanden");
        ASSERT_FALSE(sprockets.empty()) << chain;
        for (const std::string& sprocket : sprockets) {
            dm.PickLookup("tandwiel_grootte", sprocket);
            for (const std::string& lubrication : lubrications) {
                dm.PickLookup("smering", lubrication);
                for (const std::string& curve : curveGuides) {
                    // The straight guides and the product take their turns.
                    ++turn;
                    // turn is raised before use, so the first pass takes index 1 % size, and every
                    // list wraps at its own length.
                    dm.PickLookup("g_mat_code_upper", uppers[turn % uppers.size()]);
                    dm.PickLookup("g_mat_code_return", returns[turn % returns.size()]);
                    dm.PickLookup("p_mat_code", products[turn % products.size()]);
                    if (curves)
                        dm.PickLookup("c_mat_code", curve);
                    const std::string where =
                        chain + " / " + sprocket + " / " + lubrication + " / " + curve;
                    ASSERT_EQ(dm.CheckInput(), nullptr) << where;
                    ASSERT_EQ(dm.LastStop(), "") << where;
                    EXPECT_GT(Metric("uit_werk_belasting_recht"), 0) << where;
                    EXPECT_GT(Metric("uit_omwentelingen"), 0) << where;
                    ExpectAllFinite(dm, where);
                    for (const char* field : {"uit_warning", "uit_aanbeveling"})
                        if (!Str(field).empty())
                            warned.insert(field);
                    ++passes;
                }
            }
        }
    }
    // With at least ten chains, several sprockets and lubrications each, the walk is expected to
    // exceed 500 calculations.
    EXPECT_GT(passes, 500);
    // The walk reaches the warnings and the advice too, not only quiet conveyors.
    EXPECT_EQ(warned.size(), 2u);
}

} // namespace
} // namespace zrn::chain::test
