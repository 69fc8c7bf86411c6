/*
 * Exercises a Table's filter expressions, index order, locate and find, bookmarks and cursor flags
 * on a fixture of five rows. Each check sets a filter or an index, then reads the visible rows
 * through Column, which walks first to next and leaves the cursor past the last row. Expected
 * results are the values of "boring" in view order. Refusals are zrn::Error, and a refused filter
 * or index leaves the previous one in force.
 */
#include "Helpers.h"

#include "dataset/Table.h"
#include "rtl/Error.h"

#include <gtest/gtest.h>

using namespace zrn::ds;
using zrn::ds::test::AddRow;
using zrn::ds::test::Column;

namespace {

// Sprocket bores: a text series that holds digits, a whole number, a real and a yes/no.
struct Bores : ::testing::Test {
    Table t{"cds_matserie_boring"};
    void SetUp() override {
        t.addStringField("boring", 8);
        t.addStringField("matserie", 5);
        t.addIntegerField("tanden");
        t.addFloatField("Dp");
        t.addBooleanField("ind_mat");
        t.open();
        // AddRow sets values in field order; row "d" holds nulls for Dp and ind_mat, and "e's"
        // carries an apostrophe for quoting.
        AddRow(t, {"a", "12", 10, 81.23, true});
        AddRow(t, {"b", "12", 12, 97.5, false});
        AddRow(t, {"c", "07", 10, 81.23, true});
        AddRow(t, {"d", "x1", 16, nullptr, nullptr});
        AddRow(t, {"e's", "12", 16, 130.0, true});
    }
    std::vector<std::string> visible() { return Column(t, "boring"); }
};

// rows lists the expected "boring" values of the visible rows, in view order.
struct FilterCase {
    const char* expression;
    std::vector<std::string> rows;
};

} // namespace

TEST_F(Bores, FilterExpressions) {
    // "07" equals 7 because text that reads as a number compares as one, while "x1" never matches
    // a number. Row "d" has a null Dp, so "Dp < 100" and its negation both drop it. "Dp = null"
    // behaves like "is null", and a bare yes/no field is a condition by itself.
    const FilterCase cases[] = {
        // a text field compared with a number compares as a number when it reads as one
        {"matserie = 12", {"a", "b", "e's"}},
        {"matserie = 7", {"c"}},
        {"MATSERIE = '12' and tanden = 10 and dp = 81.23", {"a"}},
        {"matserie = 12 and tanden = 10 and dp = 81,23", {"a"}}, // decimal comma
        {"(10 >= tanden) and (10 < Dp)", {"a", "c"}},
        {"(tanden > 10) or (boring = 'c')", {"b", "c", "d", "e's"}},
        {"not (tanden = 10)", {"b", "d", "e's"}},
        {"boring = 'e''s'", {"e's"}},
        {"ind_mat = TRUE", {"a", "c", "e's"}},
        {"ind_mat", {"a", "c", "e's"}},
        // comparisons with null are unknown, and so are their negations
        {"Dp < 100", {"a", "b", "c"}},
        {"not (Dp < 100)", {"e's"}},
        {"Dp is null", {"d"}},
        {"Dp = null", {"d"}},
        {"Dp is not null and boring <> 'a'", {"b", "c", "e's"}},
        {"tanden >= -1e1", {"a", "b", "c", "d", "e's"}},
        {"", {"a", "b", "c", "d", "e's"}},
    };
    // Filtering is switched on first so that each setFilter applies at once, and recordCount then
    // counts only the visible rows.
    t.setFiltered(true);
    for (const auto& c : cases) {
        t.setFilter(c.expression);
        EXPECT_EQ(visible(), c.rows) << c.expression;
        EXPECT_EQ(t.recordCount(), static_cast<int>(c.rows.size())) << c.expression;
    }
    t.setFiltered(false);
    EXPECT_EQ(t.recordCount(), 5);
}

TEST_F(Bores, BadFilterIsAnErrorNamingItAndKeepsThePreviousFilter) {
    // The filter that is in force when each bad expression is refused must stay applied.
    t.setFilter("tanden = 10");
    t.setFiltered(true);
    const char* bad[] = {"tanden = ",      "(tanden = 10", "tanden == 10", "boring = 'open",
                         "tanden = 10 10", "and",          "tanden ! 3"};
    for (const char* expression : bad) {
        try {
            t.setFilter(expression);
            ADD_FAILURE() << "accepted: " << expression;
        } catch (const zrn::Error& e) {
            // Each message must quote the refused expression in full.
            EXPECT_NE(std::string(e.what()).find(expression), std::string::npos) << e.what();
        }
    }
    try {
        t.setFilter("breedte > 3");
        ADD_FAILURE();
    } catch (const zrn::Error& e) {
        // An unknown field is named in the message together with the whole expression.
        EXPECT_NE(std::string(e.what()).find("breedte"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("breedte > 3"), std::string::npos);
    }
    EXPECT_EQ(t.filter(), "tanden = 10");
    EXPECT_EQ(visible(), (std::vector<std::string>{"a", "c"}));
    // An unknown field in a filter set while not filtering shows when filtering starts.
    t.setFiltered(false);
    t.setFilter("breedte > 3");
    EXPECT_THROW(t.setFiltered(true), zrn::Error);
    EXPECT_FALSE(t.filtered());
}

TEST_F(Bores, NestingIsBoundedAndLongRunsNeedNoDeepRecursion) {
    auto repeat = [](const std::string& part, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += part;
        return out;
    };
    struct Case {
        std::string expression;
        std::vector<std::string> rows;
    };
    // Each of brackets, "not" and unary minus may nest up to 100 levels. Fifty minus signs cancel
    // in pairs, leaving 10. Runs of "and" and "or" of 200000 terms must be evaluated without one
    // level of recursion per term.
    t.setFiltered(true);
    // 100 levels of each kind are fine
    const Case fine[] = {
        {repeat("(", 100) + "tanden = 10" + repeat(")", 100), {"a", "c"}},
        {repeat("not ", 100) + "tanden = 10", {"a", "c"}},
        {"tanden = " + repeat("-", 50) + "10" + repeat(" or (tanden = 0)", 49), {"a", "c"}},
        // runs of "and" and "or" as long as one likes
        {"boring = 'x'" + repeat(" or boring = 'x'", 200000) + " or boring = 'b'", {"b"}},
        {"tanden = 10" + repeat(" and tanden = 10", 200000), {"a", "c"}},
        {"(" + repeat("tanden > 0 and ", 100000) + "Dp > 90) or boring = 'a'", {"a", "b", "e's"}},
    };
    for (const auto& c : fine) {
        t.setFilter(c.expression);
        EXPECT_EQ(visible(), c.rows) << c.expression.substr(0, 40);
    }
    // A valid filter is set first, so that each refusal below can be shown to leave it in place.
    t.setFilter("tanden = 10");
    // Nesting of different kinds adds up: "(not -" opens three levels per repeat, so 50000 repeats
    // pass the limit.
    const std::string tooDeep[] = {
        repeat("(", 101) + "tanden = 10" + repeat(")", 101),
        repeat("(", 20000) + "tanden = 10" + repeat(")", 20000),
        repeat("not ", 100000) + "ind_mat",
        "tanden = " + repeat("-", 100000) + "1",
        repeat("(not -", 50000) + "1" + repeat(")", 50000),
    };
    for (const std::string& expression : tooDeep) {
        try {
            t.setFilter(expression);
            ADD_FAILURE() << "accepted: " << expression.substr(0, 40);
        } catch (const zrn::Error& e) {
            EXPECT_NE(std::string(e.what()).find("nested more than 100 levels deep"),
                      std::string::npos)
                << std::string(e.what()).substr(0, 80);
        }
        EXPECT_EQ(t.filter(), "tanden = 10");
    }
    EXPECT_EQ(visible(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(Bores, HandlerAndExpressionFilterTogetherAndAPostedRowLeavesTheFilter) {
    // The handler and the expression must both accept a row, so only "a" and "c" pass.
    t.setFilterHandler([](Table& table) { return table.fieldByName("ind_mat").asBoolean(); });
    t.setFilter("tanden = 10");
    t.setFiltered(true);
    EXPECT_EQ(visible(), (std::vector<std::string>{"a", "c"}));
    t.first();
    t.edit();
    t.fieldByName("ind_mat").setAsBoolean(false);
    // Posting "a" with ind_mat false makes the handler drop it, so the view shrinks to one row and
    // the cursor lands on "c".
    t.post();
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName("boring").asString(), "c");
}

// Tables share a parsed filter text; each must still read its own fields, and a filter on
// a calculated field must see the value worked out for each row.
TEST_F(Bores, SameFilterOnAnotherLayoutWithACalculatedField) {
    t.setFilter("tanden = 10");
    t.setFiltered(true);
    EXPECT_EQ(visible(), (std::vector<std::string>{"a", "c"}));

    Table other{"other"};
    other.addFloatField("stap");
    other.addStringField("boring", 8);
    // Here "tanden" is calculated as stap * 2, so the rows give 5, 10 and 10, and only "q" and "r"
    // match.
    other.addIntegerField("tanden").setFieldKind(FieldKind::Calculated);
    other.onCalcFields = [](Table& table) {
        table.fieldByName("tanden").setAsInteger(
            static_cast<long long>(table.fieldByName("stap").asFloat() * 2));
    };
    other.open();
    AddRow(other, {2.5, "p"});
    AddRow(other, {5.0, "q"});
    AddRow(other, {5.0, "r"});
    other.setFilter("tanden = 10");
    other.setFiltered(true);
    EXPECT_EQ(Column(other, "boring"), (std::vector<std::string>{"q", "r"}));
    other.setFilter("(tanden = 10) and (boring <> 'q')");
    EXPECT_EQ(Column(other, "boring"), (std::vector<std::string>{"r"}));
    // The same filter text on the first table still reads that table's own fields.
    EXPECT_EQ(visible(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(Bores, IndexOrdersStablyByKindWithNullsFirst) {
    // Nulls sort first and equal keys keep stored order: "d" (null), then "a" and "c" (81.23),
    // then "b", then "e's".
    t.setIndexFieldNames("Dp");
    EXPECT_EQ(visible(), (std::vector<std::string>{"d", "a", "c", "b", "e's"}));
    t.setIndexFieldNames("tanden;boring");
    EXPECT_EQ(visible(), (std::vector<std::string>{"a", "c", "b", "d", "e's"}));
    // matserie is text, so "07" sorts before "12" and "12" before "x1".
    t.setIndexFieldNames("matserie");
    EXPECT_EQ(visible(), (std::vector<std::string>{"c", "a", "b", "e's", "d"}));
    // An unknown index field is refused and the previous order stays.
    EXPECT_THROW(t.setIndexFieldNames("nope"), zrn::Error);
    EXPECT_EQ(t.indexFieldNames(), "matserie");
    // A changed key moves the row to its place, with the cursor on it.
    t.locate("boring", {"d"});
    t.edit();
    t.fieldByName("matserie").setAsString("00");
    t.post();
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(t.fieldByName("boring").asString(), "d");
    t.setIndexFieldNames("");
    EXPECT_EQ(visible(), (std::vector<std::string>{"a", "b", "c", "d", "e's"}));
}

TEST_F(Bores, LocateExactCaseInsensitiveAndPrefix) {
    struct Case {
        const char* fields;
        std::vector<Value> values;
        LocateOptions options;
        // Judging by the cases, the first option flag ignores case and the second matches a prefix
        // of the key.
        const char* found; // nullptr: not found, cursor stays
    };
    const Case cases[] = {
        {"tanden", {12}, {}, "b"},
        {"tanden", {"16"}, {}, "d"},
        {"matserie;tanden", {"12", 16}, {}, "e's"},
        {"Dp", {97.5}, {}, "b"},
        {"Dp", {nullptr}, {}, "d"},
        {"boring", {"E'S"}, {}, nullptr},
        {"boring", {"E'S"}, {true, false}, "e's"},
        {"boring", {"E"}, {true, true}, "e's"},
        {"boring", {"E"}, {false, true}, nullptr},
        {"matserie", {"1"}, {false, true}, "a"},
        {"ind_mat", {false}, {}, "b"},
    };
    for (const auto& c : cases) {
        // Each search starts with the cursor on "c". "tanden = 12" finds "b", which comes before
        // "c", so the search covers the whole view and not just the rows after the cursor.
        t.locate("boring", {"c"});
        bool found = t.locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.found != nullptr) << c.fields;
        EXPECT_EQ(t.fieldByName("boring").asString(), c.found ? c.found : "c") << c.fields;
    }
    // More field names than values, or an unknown field name, is an error.
    EXPECT_THROW(t.locate("tanden;boring", {1}), zrn::Error);
    EXPECT_THROW(t.locate("breedte", {1}), zrn::Error);
}

TEST_F(Bores, FindGivesTheRowLocateGoesToInEveryOrderWithoutMoving) {
    struct Case {
        const char* fields;
        std::vector<Value> values;
        LocateOptions options;
    };
    const Case cases[] = {
        {"tanden", {10}, {}},
        {"tanden", {16}, {}},
        {"tanden", {"12"}, {}},
        {"tanden", {11}, {}},
        {"Dp", {81.23}, {}},
        {"Dp", {nullptr}, {}},
        {"Dp", {130}, {}},
        {"tanden;boring", {16, "e's"}, {}},
        {"boring;tanden", {"c", 10}, {}},
        {"boring", {"x"}, {}},
        {"matserie;Dp", {"12", 97.5}, {}},
        {"boring", {"E"}, {true, true}},
    };
    // Stored order, an order by a whole number, by a real with nulls first, and filtered.
    for (const char* order : {"", "tanden", "Dp", "tanden;boring"}) {
        for (bool filtered : {false, true}) {
            t.setIndexFieldNames(order);
            t.setFilter("boring <> 'b'");
            t.setFiltered(filtered);
            for (const auto& c : cases) {
                // The cursor starts on the last row each time, so that find can be shown not to
                // move it. find returns a zero-based position, equal to recNo minus one, or -1
                // when nothing matches.
                t.last();
                const int before = t.recNo();
                const int pos = t.find(c.fields, c.values, c.options);
                EXPECT_EQ(t.recNo(), before);
                const bool found = t.locate(c.fields, c.values, c.options);
                EXPECT_EQ(pos, found ? t.recNo() - 1 : -1)
                    << c.fields << " order " << order << " filtered " << filtered;
            }
        }
    }
}

TEST_F(Bores, FindComparesTheRowBeingEditedAsEditedAndLeavesTheEditOpen) {
    // In this order "b" is row 3. Its unposted value 16 is what find compares, so "b" at position
    // 2 comes before "d" for 16, and 12 matches nothing.
    t.setIndexFieldNames("tanden"); // a, c (10), b (12), d, e's (16)
    t.locate("boring", {"b"});
    t.edit();
    t.fieldByName("tanden").setAsInteger(16);
    EXPECT_EQ(t.find("tanden", {16}), 2);
    EXPECT_EQ(t.find("tanden", {12}), -1);
    EXPECT_EQ(t.find("boring", {"b"}), 2);
    EXPECT_EQ(t.state(), TableState::Edit);
    EXPECT_EQ(t.recNo(), 3);
    t.cancel();
    // Once the edit is cancelled, find sees the stored value 12 again.
    EXPECT_EQ(t.find("tanden", {12}), 2);
    EXPECT_THROW(t.find("tanden;boring", {1}), zrn::Error);
}

TEST_F(Bores, BookmarksSurviveEditsOrderAndFilterButNotDeletion) {
    // The bookmark must still find "c" after a new order, a filter and a change of its key.
    t.locate("boring", {"c"});
    Bookmark mark = t.bookmark();
    t.setIndexFieldNames("boring");
    t.setFilter("tanden = 10");
    t.setFiltered(true);
    t.last();
    t.edit();
    t.fieldByName("boring").setAsString("cc");
    t.post();
    t.first();
    t.gotoBookmark(mark);
    EXPECT_EQ(t.fieldByName("boring").asString(), "cc");
    // Deleting the marked row invalidates the bookmark, and the cursor moves to "a", the one row
    // left.
    t.deleteRecord();
    EXPECT_FALSE(t.bookmarkValid(mark));
    EXPECT_THROW(t.gotoBookmark(mark), zrn::Error);
    EXPECT_EQ(t.fieldByName("boring").asString(), "a");
}

TEST_F(Bores, CursorFlags) {
    t.first();
    EXPECT_TRUE(t.bof());
    EXPECT_FALSE(t.eof());
    // prior on the first row leaves the cursor there with bof still set.
    t.prior();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recNo(), 1);
    t.last();
    EXPECT_TRUE(t.eof());
    t.setRecNo(3);
    EXPECT_EQ(t.fieldByName("boring").asString(), "c");
    EXPECT_FALSE(t.eof() || t.bof());
    // Record numbers start at 1, so with five rows 6 is out of range.
    EXPECT_THROW(t.setRecNo(6), zrn::Error);
    t.setFilter("tanden = 99");
    t.setFiltered(true);
    // An empty view sets both bof and eof, gives record number 0, and reads every field as null.
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(t.eof() && t.bof());
    EXPECT_EQ(t.recNo(), 0);
    EXPECT_TRUE(t.fieldByName("boring").isNull());
}
