// Bound views hear of a calculation pass once, at its end.

#include "belt/d_mat.h"
#include "dataset/TableObserver.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zrn::module::test {
namespace {

// Counts what a table tells one observer.
class Counter : public ds::TableObserver {
public:
    void fieldChanged(ds::Table&, ds::Field& f) override { ++fields[f.name()]; }
    void recordChanged(ds::Table&) override { ++other; }
    void scrolled(ds::Table&) override { ++other; }
    void stateChanged(ds::Table&) override { ++other; }
    void rowsInserted(ds::Table&, int, int) override { ++other; }
    void rowsRemoved(ds::Table&, int, int) override { ++other; }
    void refreshed(ds::Table&) override { ++refreshes; }

    int Total() const {
        int n = other + refreshes;
        for (const auto& [name, count] : fields)
            n += count;
        return n;
    }

    std::map<std::string, int> fields;
    int other = 0;
    int refreshes = 0;
};

TEST(HeldNotifications, AHeldTableTellsEachChangedFieldOnceAtTheEnd) {
    ds::Table t("t");
    t.addFloatField("a");
    t.addFloatField("b");
    t.open();
    t.append();
    Counter counter;
    t.attach(counter);
    {
        ds::NotificationHold hold(t);
        for (int i = 0; i < 5; ++i) {
            t.fieldByName("a").setAsFloat(i);
            t.fieldByName("b").setAsFloat(i);
        }
        EXPECT_EQ(counter.Total(), 0);
    }
    EXPECT_EQ(counter.fields, (std::map<std::string, int>{{"a", 1}, {"b", 1}}));
    EXPECT_EQ(counter.other + counter.refreshes, 0);
    // Anything beyond field values (a post, a new row) becomes one refresh.
    Counter second;
    t.attach(second);
    {
        ds::NotificationHold hold(t);
        t.fieldByName("a").setAsFloat(9);
        t.post();
        t.append();
    }
    EXPECT_EQ(second.refreshes, 1);
    EXPECT_EQ(second.Total(), 1);
}

//! A belt project complete for a pass, typed as the controls would; load is the load field
//! ("belasting", per area) or the product weight ("gewicht"), given with value.
void TypeBeltProject(belt::Tdm_mat& dm, const char* load, const char* value) {
    for (const auto& [field, key] : {std::pair{"mattype", "ZRN 250 FT PP"},
                                     {"p_mat_code", "S_PET"},
                                     {"geleidingsmateriaal", "S_SUPPORT_WEARSTRIPS"},
                                     {"g_mat_code", "S_UHMWPE"},
                                     {"smering", "W"},
                                     {"tandwiel_grootte", "12"},
                                     {"asdiameter", "40 sq"}})
        dm.PickLookup(field, key);
    for (const auto& [field, text] : {std::pair{"lengte", "12"},
                                      {"breedte", "600"},
                                      {load, value},
                                      {"diameter", "65"},
                                      {"matsnelheid", "30"}})
        dm.EnterText(field, text);
}

//! A belt module on the delivered data and language files, on its template.
class BeltPasses : public ::testing::Test {
protected:
    BeltPasses() {
        zrn::test::StartProgramLanguage(taal);
        dm.SetDataDirectory(zrn::test::DeliveredDataDir());
        dm.SetTaalComponent(&taal);
        dm.ResetAll();
    }

    //! A project complete for a pass, with its load typed; then the counters listen to the
    //! record and to the load rows.
    void ListenToACompleteProject() {
        TypeBeltProject(dm, "belasting", "30");
        ASSERT_EQ(dm.CheckInput(), nullptr);
        dm.cds_invoer.attach(record);
        dm.cds_load_zones.attach(loadRows);
    }

    //! Every field the record told of was told once, and the load rows at most once.
    void ExpectEachToldOnce() {
        ASSERT_FALSE(record.fields.empty());
        for (const auto& [name, count] : record.fields)
            EXPECT_EQ(count, 1) << name;
        EXPECT_EQ(record.other, 0);
        // The load rows a pass rewrites are redrawn once, not row by row.
        EXPECT_LE(loadRows.Total(), 1);
    }

    zrn::test::NumberFormatGuard format{'.'};
    lang::TTaalComponent taal;
    belt::Tdm_mat dm;
    Counter record;
    Counter loadRows;
};

TEST_F(BeltPasses, APassTellsEveryResultOnce) {
    ListenToACompleteProject();
    const int passes = dm.PassCount();
    dm.EnterText("lengte", "14");
    // The hook runs twice: for the length (the only zone still holds the old length, so the
    // input check ends that run) and for the zone's length the length's rule then writes.
    EXPECT_EQ(dm.PassCount() - passes, 1);
    ExpectEachToldOnce();
    EXPECT_EQ(record.fields.count("uit_werk_belasting") + record.fields.count("lengte"), 2u);
}

TEST_F(BeltPasses, AValueWhoseRuleWritesAnotherFieldRunsOnePass) {
    // Typing the products per hour makes them lead over the speed: the rule writes that
    // flag while the typed value is checked, and only the typed value starts the pass.
    TypeBeltProject(dm, "gewicht", "500");
    ASSERT_EQ(dm.CheckInput(), nullptr);
    ASSERT_FALSE(dm.Invoer("product_leading").asBoolean());

    const int passes = dm.PassCount();
    dm.EnterText("product_per_uur", "3000");
    EXPECT_EQ(dm.PassCount() - passes, 1);
    EXPECT_TRUE(dm.Invoer("product_leading").asBoolean());
    // The pass saw both: the speed follows the products per hour.
    const double speed = dm.Invoer("matsnelheid").asFloat();
    EXPECT_NE(speed, 30.0);
    dm.EnterText("product_per_uur", "3000");
    EXPECT_DOUBLE_EQ(dm.Invoer("matsnelheid").asFloat(), speed);
}

TEST_F(BeltPasses, AChangeWhoseRuleStartsMorePassesTellsEveryFieldOnce) {
    ListenToACompleteProject();
    // A weight replaces the typed load: its rule empties the load, which runs the hook again.
    dm.EnterText("gewicht", "500");
    EXPECT_TRUE(dm.Invoer("belasting").isNull());
    EXPECT_TRUE(dm.Invoer("gewicht").required());
    EXPECT_FALSE(dm.Invoer("belasting").required());
    ExpectEachToldOnce();
    EXPECT_EQ(record.fields.count("belasting") + record.fields.count("gewicht") +
                  record.fields.count("uit_werk_belasting"),
              3u);
}

} // namespace
} // namespace zrn::module::test
