/*
 * Keeps a conveyor layout table of straight and curve rows consistent while it is edited, and
 * reads the rows out for a calculation. DeclareCurveLayoutRows must run on the table first,
 * because every TCurveLayout method looks its fields up by name and NewRow relies on the MaxIndex
 * aggregate. The hidden ind_lengte field is the state the methods share: LengthChanged and
 * AngleChanged write it, UpdateEditableCells turns it into which cells take input, and
 * RemoveCurveRows, LastRowIsStraight and Sections read it. Rows are ordered by index, which
 * RemoveCurveRows renumbers after deleting curves.
 */
#include "module/CurveLayout.h"

#include "lang/MetricField.h"
#include "module/FieldDeclarations.h"
#include "module/FieldValues.h"
#include "rtl/Error.h"
#include "rtl/Format.h"

#include <algorithm>

namespace zrn::module {

void DeclareCurveLayoutRows(ds::Table& zones, const std::string& accumulationDefault,
                            const std::string& occupationDefault, bool occupationUpTo100,
                            bool heightColumn) {
    using namespace fields;
    static const char* kPercentageMessage = "Percentage moet tussen 0 en 100 liggen";
    // The index field orders the rows and feeds the MaxIndex aggregate declared at the end.
    Integer(zones, "index").setDisplayWidth(5);
    NotNegative(Metric(zones, "lengte", "MM", "#.##")).setDisplayWidth(10);
    ds::Field& hoek = Integer(zones, "hoek");
    hoek.setDisplayWidth(6);
    // Angle and radius start read-only; UpdateEditableCells opens them once a row is a curve, or
    // for an undecided row when the caller allows it.
    hoek.setReadOnly(true);
    auto& radius = NotNegative(Metric(zones, "radius", "MM", "#.##"));
    radius.setDisplayWidth(10);
    radius.setReadOnly(true);
    ds::Field& accumulation = Integer(zones, "accumulatie");
    accumulation.setDisplayWidth(10);
    accumulation.setDefaultExpression(accumulationDefault);
    // Only 0 through 100 inclusive is accepted, and any other value is refused with the shared
    // percentage message.
    accumulation.setConstraint("X >= 0 and X <= 100", kPercentageMessage);
    ds::Field& occupation = Integer(zones, "bezetting");
    occupation.setDisplayWidth(10);
    occupation.setDefaultExpression(occupationDefault);
    // Without occupationUpTo100 the occupation field gets no constraint here, so values above 100
    // are accepted.
    if (occupationUpTo100)
        occupation.setConstraint("X >= 0 and X <= 100", kPercentageMessage);
    if (heightColumn) {
        auto& height = Metric(zones, "hoogteverschil", "MM", "0.##");
        height.setDisplayWidth(10);
        height.setDefaultExpression("0");
    }
    // ind_lengte holds true for straight, false for curve and null for undecided; ind_eerste marks
    // the row NewRow creates on an empty layout.
    Boolean(zones, "ind_lengte").setVisible(false);
    Boolean(zones, "ind_eerste").setVisible(false);
    zones.setIndexFieldNames("index");
    // NewRow reads this aggregate to number a new row after the largest index; it is null on an
    // empty table.
    zones.addAggregate("MaxIndex", "max(index)");
}

void TCurveLayout::NewRow() {
    ds::Field& index = zones_.fieldByName("index");
    ds::Field& straight = zones_.fieldByName("ind_lengte");
    ds::Field& first = zones_.fieldByName("ind_eerste");
    const ds::Value highest = zones_.aggregateByName("MaxIndex").value();
    // The new row itself is visible while it is filled, so an empty layout shows one row.
    if (highest.isNull()) {
        index.setAsInteger(1);
        first.setAsBoolean(true);
        straight.setAsBoolean(true);
    } else {
        // For indexes 1, 2 and 5 the new row gets 6, so gaps are not filled; clearing ind_lengte
        // leaves the row undecided until a length or angle is entered.
        index.setAsInteger(highest.asInteger() + 1);
        first.setAsBoolean(false);
        straight.clear();
    }
}

// Index 3 gives "L2-3" and index 1 gives "L0-1"; an empty table, or a row with no index yet, gives
// an empty string.
std::string TCurveLayout::RowLabel() const {
    const ds::Field& index = zones_.fieldByName("index");
    if (zones_.isEmpty() || index.isNull())
        return {};
    const long long i = index.asInteger();
    return rtl::Format("L%d-%d", {i - 1, i});
}

void TCurveLayout::CheckAngle(const ds::Field& hoek, const std::string& message) {
    if (hoek.isNull())
        return;
    const long long angle = hoek.asInteger();
    // The bounds are inclusive: 0 and 180 pass, while 181 or -1 throws Error with the caller's
    // message.
    if (angle < 0 || angle > 180)
        throw Error(message);
}

void TCurveLayout::SetPercentageText(ds::Field& field, const std::string& text,
                                     std::optional<long long> upper) {
    // StrToInt throws on text that is not a whole number, leaving the field unchanged. For
    // example, "150" with upper 100 stores 100 and "-5" stores 0; a negative upper is raised to 0,
    // so every value then becomes 0.
    long long value = std::max<long long>(StrToInt(text), 0);
    if (upper)
        value = std::min(value, std::max<long long>(*upper, 0));
    field.setAsInteger(value);
}

void TCurveLayout::LengthChanged() {
    ds::Field& straight = zones_.fieldByName("ind_lengte");
    // A length makes the row straight, but clearing it returns the row to undecided rather than to
    // a curve; only AngleChanged marks a curve.
    if (zones_.fieldByName("lengte").isNull())
        straight.clear();
    else
        straight.setAsBoolean(true);
}

void TCurveLayout::AngleChanged() {
    // A non-empty angle stores false (curve), and clearing the angle stores true (straight).
    zones_.fieldByName("ind_lengte").setAsBoolean(zones_.fieldByName("hoek").isNull());
}

void TCurveLayout::UpdateEditableCells(std::optional<bool> undecidedCurveCells) {
    ds::Field& length = zones_.fieldByName("lengte");
    ds::Field& hoek = zones_.fieldByName("hoek");
    ds::Field& radius = zones_.fieldByName("radius");
    ds::Field* height = zones_.findField("hoogteverschil");
    const ds::Field& straight = zones_.fieldByName("ind_lengte");
    // A curve is level: only straight and undecided rows rise.
    if (height)
        height->setReadOnly(!zones_.isEmpty() && !straight.isNull() && !straight.asBoolean());
    if (zones_.isEmpty() || straight.isNull()) {
        length.setReadOnly(false);
        // With no value given, the angle and radius cells keep whatever read-only state they had.
        if (undecidedCurveCells) {
            hoek.setReadOnly(!*undecidedCurveCells);
            radius.setReadOnly(!*undecidedCurveCells);
        }
        return;
    }
    const bool isStraight = straight.asBoolean();
    // A straight row takes only a length, and a curve row takes angle and radius but not a length.
    length.setReadOnly(!isStraight);
    hoek.setReadOnly(isStraight);
    radius.setReadOnly(isStraight);
}

void TCurveLayout::RemoveCurveRows() {
    if (!zones_.isActive())
        return;
    const bool wasReadOnly = zones_.readOnly();
    // Read-only is lifted so that deleteRecord, edit and post can run; it is restored from
    // wasReadOnly at the end.
    zones_.setReadOnly(false);
    zones_.checkBrowseMode();
    const ds::Bookmark current = zones_.bookmark();
    const ds::Field& straight = zones_.fieldByName("ind_lengte");
    ds::Field& index = zones_.fieldByName("index");
    std::vector<ds::Bookmark> curves;
    // Curve rows are collected as bookmarks first and deleted afterwards, because deleting while
    // stepping by record number would shift the positions still to be visited.
    for (int pos = 1; pos <= zones_.recordCount(); ++pos) {
        zones_.setRecNo(pos);
        if (!straight.isNull() && !straight.asBoolean())
            curves.push_back(zones_.bookmark());
    }
    for (const ds::Bookmark& curve : curves) {
        zones_.gotoBookmark(curve);
        zones_.deleteRecord();
    }
    // Number in order: the order is by index, so renumbering upwards keeps it.
    for (int pos = 1; pos <= zones_.recordCount(); ++pos) {
        zones_.setRecNo(pos);
        // Rows that already carry the right number are skipped. For indexes 1, 3 and 4 left after
        // deleting row 2, row 1 stays and the others become 2 and 3.
        if (index.asInteger() == pos)
            continue;
        zones_.edit();
        index.setAsInteger(pos);
        zones_.post();
    }
    // The saved row may have been a deleted curve; its bookmark is then invalid and the cursor
    // falls back to the first row.
    if (current.isSet() && zones_.bookmarkValid(current))
        zones_.gotoBookmark(current);
    else if (!zones_.isEmpty())
        zones_.first();
    zones_.setReadOnly(wasReadOnly);
}

bool TCurveLayout::LastRowIsStraight() const {
    if (!zones_.isActive() || zones_.isEmpty())
        return false;
    // recordCount() - 1 is the zero-based position of the last row, the same numbering Sections
    // uses; the field read below takes that row while peek is held.
    ds::RowPeek peek = zones_.peekRow(zones_.recordCount() - 1);
    return zones_.fieldByName("ind_lengte").asBoolean();
}

void TCurveLayout::SetTitles(const std::function<std::string(const std::string& key)>& text,
                             const std::string& lengthUnit) {
    // For example, text("S_LENGTH") returning "Lengte" with unit "mm" gives the title
    // "Lengte~(mm)".
    const auto title = [&](const char* name, const char* key, const std::string& unit) {
        zones_.fieldByName(name).setDisplayLabel(rtl::Format("%s~(%s)", {text(key), unit}));
    };
    title("lengte", "S_LENGTH", lengthUnit);
    title("hoek", "S_ANGLE", "\xC2\xB0");
    title("radius", "S_RADIUS", lengthUnit);
    title("accumulatie", "S_ACCUMULATION", "%");
    title("bezetting", "S_OCCUPATION", "%");
    // The height title is set only when DeclareCurveLayoutRows added that column.
    if (zones_.findField("hoogteverschil"))
        title("hoogteverschil", "S_HEIGHT_DIFFERENCE", lengthUnit);
}

std::vector<LayoutSection> TCurveLayout::Sections() const {
    std::vector<LayoutSection> sections;
    if (!zones_.isActive())
        return sections;
    const ds::Field& index = zones_.fieldByName("index");
    const ds::Field& straight = zones_.fieldByName("ind_lengte");
    const ds::Field& length = zones_.fieldByName("lengte");
    const ds::Field& hoek = zones_.fieldByName("hoek");
    const ds::Field& radius = zones_.fieldByName("radius");
    const ds::Field& accumulation = zones_.fieldByName("accumulatie");
    const ds::Field& occupation = zones_.fieldByName("bezetting");
    const ds::Field* height = zones_.findField("hoogteverschil");
    for (int pos = 0; pos < zones_.recordCount(); ++pos) {
        // Each field read in this iteration takes the peeked row at pos while peek lives, so the
        // table's cursor is not moved.
        ds::RowPeek peek = zones_.peekRow(pos);
        LayoutSection s;
        s.index = index.asInteger();
        s.straight = straight.asBoolean();
        // Quantities go through MetricOf, giving the stored metric value rather than the display
        // unit; angle and percentages are read as plain numbers.
        s.length = MetricOf(length);
        s.angle = hoek.asFloat();
        s.radius = MetricOf(radius);
        s.accumulation = accumulation.asFloat();
        s.occupation = occupation.asFloat();
        // Without the hoogteverschil column, every section reports a height of 0.
        s.height = height ? MetricOf(*height) : 0.0;
        sections.push_back(s);
    }
    return sections;
}

} // namespace zrn::module
