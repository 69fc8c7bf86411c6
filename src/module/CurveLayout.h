#pragma once

#include "dataset/Table.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// A conveyor layout of straight sections and horizontal curves, built row by row from the
// idler end (row 1) to the drive end: the row fields, the rules every module with such a
// layout applies to them, and the rows as a pass reads them.
namespace zrn::module {

//! Declares the layout rows in this order: `index` (shown as "L%d-%d"), `lengte` (mm),
//! `hoek` (degrees, read-only at first), `radius` (mm, read-only at first), `accumulatie` and
//! `bezetting` (whole percentages with the given defaults, "" for none), the hidden
//! `ind_lengte` (true straight, false curve, empty undecided) and `ind_eerste`, and the
//! aggregate `MaxIndex`; ordered by `index`. `accumulatie` accepts 0 to 100; so does
//! `bezetting` when `occupationUpTo100`. With `heightColumn` a rise per straight section,
//! `hoogteverschil` (mm, "0" for new rows), follows `bezetting`.
void DeclareCurveLayoutRows(ds::Table& zones, const std::string& accumulationDefault,
                            const std::string& occupationDefault, bool occupationUpTo100,
                            bool heightColumn = false);

//! One layout row as a pass reads it (metric values; an empty value reads as 0).
struct LayoutSection {
    long long index = 0;   //!< `index`
    bool straight = false; //!< `ind_lengte` true; any other row is a curve
    double length = 0;     //!< mm
    double angle = 0;      //!< degrees
    double radius = 0;     //!< mm, inner radius
    double accumulation = 0;
    double occupation = 0;
    double height = 0; //!< mm, rise of a straight section (0 without the column)
};

//! The rules of a straights-and-curves layout on its detail table. The module attaches them
//! to the table's events and adds what is its own (default radius, default occupation).
class TCurveLayout {
public:
    //! The rules on a table declared by DeclareCurveLayoutRows.
    explicit TCurveLayout(ds::Table& zones) : zones_(zones) {}

    //! A new row: the first is a straight section (`ind_eerste`, `ind_lengte` true), the
    //! others are numbered after the largest index and start undecided.
    void NewRow();
    //! The row label "L%d-%d" of the row being read ("" on an empty layout).
    std::string RowLabel() const;
    //! Refuses an angle below 0 or above 180 with `message`; an empty angle passes.
    static void CheckAngle(const ds::Field& hoek, const std::string& message);
    //! Stores typed text as a whole percentage clamped to 0 .. upper (no upper bound when
    //! none). Text that is not a whole number is refused by the conversion error.
    static void SetPercentageText(ds::Field& field, const std::string& text,
                                  std::optional<long long> upper);
    //! `lengte` changed: an empty length leaves the row undecided, a length makes it straight.
    void LengthChanged();
    //! `hoek` changed: an angle makes the row a curve, no angle a straight section.
    void AngleChanged();
    //! Which of `lengte`, `hoek` and `radius` (and `hoogteverschil`, which only a curve
    //! refuses) take input, from `ind_lengte`. For an undecided row, `undecidedCurveCells`
    //! says whether the curve cells take input (nothing: they stay as they are).
    void UpdateEditableCells(std::optional<bool> undecidedCurveCells);
    //! Deletes every curve row and numbers the rest 1, 2, 3 ... in their order; the current
    //! row (when it stays) and the read-only state are kept.
    void RemoveCurveRows();
    //! True when the last row is a straight section (false for an empty layout).
    bool LastRowIsStraight() const;
    //! The grid titles "text~(unit)" of the value columns.
    void SetTitles(const std::function<std::string(const std::string& key)>& text,
                   const std::string& lengthUnit);
    //! The rows first to last, read in place (no cursor moves, no scroll rules).
    std::vector<LayoutSection> Sections() const;

private:
    ds::Table& zones_;
};

} // namespace zrn::module
