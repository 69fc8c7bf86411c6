#include "Helpers.h"

#include "dataset/Table.h"
#include "rtl/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace zrn::ds;
using zrn::ds::test::AddRow;
using zrn::ds::test::Column;

namespace {

// Temperature factors by belt material: a text key, a band of whole numbers and a factor.
struct Factors : ::testing::Test {
    Table t{"cds_temp_corr"};
    void SetUp() override {
        t.addStringField("matcode", 5);
        t.addIntegerField("temp_vanaf");
        t.addIntegerField("temp_tot");
        t.addFloatField("tcf");
        t.open();
        AddRow(t, {"PP", 0, 20, 1.0});
        AddRow(t, {"PE", 0, 20, 0.9});
        AddRow(t, {"PP", 20, 40, 0.8});
        AddRow(t, {"P'A", 0, 40, 0.7});
        AddRow(t, {"07", 20, 40, 0.6});
        AddRow(t, {nullptr, 0, 40, 0.5});
        t.mergeChangeLog();
        t.setFiltered(true);
    }
    std::vector<std::string> factors() { return Column(t, "tcf"); }
};

constexpr const char* kBand = "(:0 >= temp_vanaf) and (:0 < temp_tot) and (matcode = :1)";

} // namespace

TEST_F(Factors, ValuesGivenApartSelectLikeTheWrittenOutFilter) {
    struct Case {
        std::vector<Value> values;
        std::vector<std::string> factors;
    };
    const Case cases[] = {
        {{19, "PP"}, {"1"}}, {{20, "PP"}, {"0.8"}},  {{20.0, "PE"}, {}},
        {{-5, "PP"}, {}},    {{30, "P'A"}, {"0.7"}}, // a text with an apostrophe needs no quoting
        {{30, "pp"}, {}},                            // texts compare exactly
        {{30, nullptr}, {}},                         // a null compares as unknown: no row
    };
    for (const Case& c : cases) {
        t.setFilter(kBand, c.values);
        EXPECT_EQ(factors(), c.factors) << c.values[0].toString() << " " << c.values[1].toString();
        EXPECT_EQ(t.filter(), kBand);
    }
    // The same condition written out selects the same rows.
    t.setFilter("(20 >= temp_vanaf) and (20 < temp_tot) and (matcode = 'PP')");
    EXPECT_EQ(factors(), std::vector<std::string>{"0.8"});
}

TEST_F(Factors, ANumberComparedWithATextKeyComparesAsNumbers) {
    t.setFilter("matcode = :0", {7});
    EXPECT_EQ(factors(), std::vector<std::string>{"0.6"});
    t.setFilter("(matcode = :0) or (tcf = :1)", {"PE", 0.5});
    EXPECT_EQ(factors(), (std::vector<std::string>{"0.9", "0.5"}));
}

TEST_F(Factors, TheRowsFoundByNumberFollowEveryChangeOfTheRows) {
    t.setFilter("matcode = :0", {7});
    ASSERT_EQ(factors(), std::vector<std::string>{"0.6"});
    t.setFiltered(false);
    ASSERT_TRUE(t.locate("matcode", {"07"}));
    t.edit();
    t.fieldByName("matcode").setAsString(" 7.0");
    t.post();
    AddRow(t, {"7", 0, 1, 0.4});
    AddRow(t, {"x7", 0, 1, 0.3});
    t.setFiltered(true);
    EXPECT_EQ(factors(), (std::vector<std::string>{"0.6", "0.4"}));
    t.setFilter("matcode = :0", {7.5});
    EXPECT_EQ(factors(), std::vector<std::string>{});
}

TEST_F(Factors, TooFewValuesAndValuesInAConstraintAreRefused) {
    t.setFilter(kBand, {30, "PP"});
    try {
        t.setFilter(kBand, {30});
        FAIL() << "one value for two";
    } catch (const zrn::Error& e) {
        EXPECT_NE(std::string(e.what()).find(kBand), std::string::npos) << e.what();
    }
    EXPECT_EQ(factors(), std::vector<std::string>{"0.8"}); // the previous filter stays
    EXPECT_THROW(t.setFilter("tcf > :x", {1}), zrn::Error);
    t.close();
    EXPECT_THROW(t.fieldByName("tcf").setConstraint("tcf > :0", ""), zrn::Error);
}

TEST_F(Factors, TheRowsFoundByKeyFollowEveryChangeOfTheRows) {
    auto band = [&](const char* code) {
        t.setFilter(kBand, {25, code});
        return factors();
    };
    ASSERT_EQ(band("PP"), std::vector<std::string>{"0.8"});
    // A key changed by a post: the row leaves one key and joins another.
    t.setFiltered(false);
    ASSERT_TRUE(t.locate("tcf", {0.8}));
    t.edit();
    t.fieldByName("matcode").setAsString("PE");
    t.post();
    t.setFiltered(true);
    EXPECT_EQ(band("PP"), std::vector<std::string>{});
    EXPECT_EQ(band("PE"), std::vector<std::string>{"0.8"});
    // A new row, a deleted row, then the change log undone.
    AddRow(t, {"PP", 20, 30, 0.75});
    EXPECT_EQ(band("PP"), std::vector<std::string>{"0.75"});
    t.first();
    t.deleteRecord();
    EXPECT_EQ(band("PP"), std::vector<std::string>{});
    t.cancelUpdates();
    EXPECT_EQ(band("PP"), std::vector<std::string>{"0.8"});
    EXPECT_EQ(band("PE"), std::vector<std::string>{});
    t.emptyTable();
    EXPECT_EQ(band("PP"), std::vector<std::string>{});
}

TEST_F(Factors, CancelUpdatesReturnsToTheLastLoadOrMerge) {
    t.setFiltered(false);
    t.mergeChangeLog();
    t.first();
    t.edit();
    t.fieldByName("tcf").setAsFloat(2.0);
    t.post();
    t.mergeChangeLog();
    t.first();
    t.deleteRecord();
    EXPECT_EQ(t.changeCount(), 1);
    t.cancelUpdates();
    EXPECT_EQ(factors(), (std::vector<std::string>{"2", "0.9", "0.8", "0.7", "0.6", "0.5"}));
    t.cancelUpdates(); // nothing changed since: nothing to undo
    EXPECT_EQ(t.recordCount(), 6);
}

TEST_F(Factors, APostMovesTheRowOnlyWhenItsOrderOrFilterFieldsChanged) {
    t.setFiltered(false);
    t.setIndexFieldNames("tcf");
    test::RecordingObserver seen;
    t.attach(seen);
    ASSERT_TRUE(t.locate("matcode", {"PE"}));
    ASSERT_EQ(t.recNo(), 5);
    t.edit();
    t.fieldByName("temp_tot").setAsInteger(25); // not an order field: the row stays
    t.post();
    EXPECT_EQ(t.recNo(), 5);
    EXPECT_TRUE(seen.saw("record"));
    EXPECT_FALSE(seen.saw("refresh"));
    t.edit();
    t.fieldByName("tcf").setAsFloat(0.1); // an order field: the row goes first
    t.post();
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(t.fieldByName("matcode").asString(), "PE");
    EXPECT_TRUE(seen.saw("refresh"));
    // A filter field changed: the row leaves the filter.
    t.setFilter("temp_tot < :0", {30});
    t.setFiltered(true);
    ASSERT_EQ(factors(), (std::vector<std::string>{"0.1", "1"}));
    t.first();
    t.edit();
    t.fieldByName("temp_tot").setAsInteger(35);
    t.post();
    EXPECT_EQ(factors(), std::vector<std::string>{"1"});
    t.detach(seen);
}

TEST_F(Factors, ValuesWrittenInPlaceOrGivenBackSelectLikeAList) {
    t.setFilter(kBand, {19, "PP"});
    EXPECT_EQ(factors(), std::vector<std::string>{"1"});
    // The filter's own values given back (its list is reused for the values it is given).
    t.setFilter(t.filter(), t.filterValues());
    EXPECT_EQ(factors(), std::vector<std::string>{"1"});
    EXPECT_EQ(t.filterValues(), (std::vector<Value>{19, "PP"}));
    t.setFilter(kBand, {30, "P'A"});
    EXPECT_EQ(factors(), std::vector<std::string>{"0.7"});
    EXPECT_EQ(t.filterValues(), (std::vector<Value>{30, "P'A"}));
    // No text reads as a number that is no number: the rows of a key are not taken on trust.
    t.setFilter("matcode = :0", {std::nan("")});
    EXPECT_EQ(factors(), std::vector<std::string>{});
    t.setFilter("(matcode = :0) and (tcf < :1)", {7, 0.5});
    EXPECT_EQ(factors(), std::vector<std::string>{});
}

TEST_F(Factors, LookUpsByNamesWrittenInTheProgramFollowEachTable) {
    using namespace zrn::ds::literals;
    t.setFiltered(false);
    ASSERT_TRUE(t.locate("matcode;temp_vanaf"_field, {"PP", 20}));
    EXPECT_EQ(t.fieldByName("tcf"_field).asFloat(), 0.8);
    EXPECT_EQ(t.find("matcode;temp_vanaf"_field, {"PE", 0}), 1);
    // The same names on another table, in another order, then on the first one again.
    Table other{"other"};
    other.addIntegerField("temp_vanaf");
    other.addStringField("matcode", 5);
    other.addFloatField("tcf");
    other.open();
    AddRow(other, {0, "PE", 0.25});
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(other.find("matcode;temp_vanaf"_field, {"PE", 0}), 0);
        EXPECT_EQ(other.fieldByName("tcf"_field).asFloat(), 0.25);
        EXPECT_EQ(t.find("matcode;temp_vanaf"_field, {"PE", 0}), 1);
        EXPECT_EQ(&t.fieldByName("tcf"_field), &t.fieldByName("tcf"));
    }
    EXPECT_THROW(t.locate("matcode;nothing"_field, {"PP", 1}), zrn::Error);
    EXPECT_THROW(t.find("matcode"_field, {"PP", 1}), zrn::Error); // one value per name
    EXPECT_THROW(t.fieldByName("nothing"_field), zrn::Error);
}

TEST(FieldNames, ANameWrittenInTheProgramFindsTheFieldOfTheTableAsItIsNow) {
    using namespace zrn::ds::literals;
    std::optional<Table> t;
    t.emplace("first");
    t->addFloatField("lengte");
    EXPECT_EQ(t->fieldByName("lengte"_field).type(), FieldType::Float);
    // Fields declared again: the field found before is gone.
    t->clearFields();
    t->addIntegerField("Lengte");
    EXPECT_EQ(t->fieldByName("lengte"_field).type(), FieldType::Integer);
    // Another table where the first one was.
    t.reset();
    t.emplace("second");
    t->addStringField("lengte", 10);
    EXPECT_EQ(t->fieldByName("lengte"_field).type(), FieldType::String);
    EXPECT_EQ(&t->fieldByName("LENGTE"_field), &t->fieldByName("lengte"));
}
