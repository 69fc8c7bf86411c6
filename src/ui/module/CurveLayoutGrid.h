#pragma once

#include "ui/module/LayoutGrid.h"

#include <functional>
#include <string>
#include <vector>

namespace zrn::module {
class CalcModule;
}

namespace zrn::ui {

//! The layout grid of a conveyor of straight sections and curves (the rows of
//! module::TCurveLayout): `lengte`, `hoek`, `radius`, `accumulatie`, `bezetting` and whatever
//! else the module shows, built row by row from the idler end.
//!
//! Its rules, on top of LayoutGrid's:
//! - Entering an empty layout that takes input starts it with its first (straight) row.
//! - Ctrl+Delete deletes any row but the first; the module then calculates the layout left.
//! - Cells that take no input in their row are silver: the curve cells of a straight row
//!   (and of every row while the medium runs no curves), the curve-locked cells of a curve.
//! - A straight row has no angle or radius: entering them from the length jumps on to the
//!   accumulation, from anywhere else back to the length. Going from the length of an
//!   undecided row straight to the accumulation lands in the angle: a row without a length
//!   is a curve.
//! - Leaving the last column of a row without length, angle and radius twice, with nothing
//!   typed in between, finishes the input (inputFinished).
class CurveLayoutGrid : public LayoutGrid {
    Q_OBJECT
public:
    explicit CurveLayoutGrid(QWidget* parent = nullptr);

    //! Shows the layout rows of module in these columns (after the row number).
    void SetDataModule(module::CalcModule* module, const std::vector<std::string>& columns);
    //! The fields whose cells are silver on a curve row (default: `lengte`).
    void SetCurveLockedFields(std::vector<std::string> names) { curveLocked_ = std::move(names); }
    //! Tells whether the chosen medium runs curves (default: always).
    void SetCurvesAllowed(std::function<bool()> allowed) { curvesAllowed_ = std::move(allowed); }
    //! Asked before an empty layout gets its first row on entry (default: always yes).
    void SetMayStartLayout(std::function<bool()> may) { mayStart_ = std::move(may); }

    //! The grid column of a field, or -1.
    int ColumnOf(const std::string& fieldName) const;
    //! True when a cell is painted silver.
    bool CellLocked(int row, int column) const;
    //! True once the last column of an empty row was left with nothing typed since.
    bool EmptyRowLeft() const { return emptyRowLeft_; }

    //! As wide as its columns (and a vertical scroll bar), whatever the language of the titles.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void Entered() override;
    int ColumnEntered(int row, int column, int previousColumn) override;
    bool MayDeleteRow(int row) const override;
    void RowDeleted() override;
    void StyleCell(const ds::Field& field, int row, CellStyle& style) const override;
    void LastColumnLeft(int row, bool rowChanged) override;
    void TextTyped() override { emptyRowLeft_ = false; }
    void focusOutEvent(QFocusEvent* event) override;

private:
    //! The kind of the current row: 1 straight, 0 curve, -1 undecided.
    int CurrentRowKind() const;
    bool Locked(const ds::Field& field, int kind) const;

    module::CalcModule* module_ = nullptr;
    std::vector<std::string> curveLocked_{"lengte"};
    std::function<bool()> curvesAllowed_;
    std::function<bool()> mayStart_;
    bool emptyRowLeft_ = false;
};

} // namespace zrn::ui
