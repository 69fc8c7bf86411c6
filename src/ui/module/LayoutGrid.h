#pragma once

#include "ui/common/TDBGrid.h"

#include <limits>
#include <string>
#include <vector>

namespace zrn::ui {

//! The layout grid of a module's input window: the layout rows of the input record with
//! their number (`index`, a fixed column that looks like a title) first and the typed
//! columns after it.
//!
//! Cursor rules: entering the grid (Tab, Shift+Tab, a click or a shortcut) puts the cursor
//! on row 1 in the first typed column; the cursor never stands in the number column, and
//! Tab and Shift+Tab step over it from the last column of one row to the first of the next
//! and back; the cursor never goes beyond the first row after those in use (one row more can
//! be started, not further). Leaving the last column of an empty row beyond those in use
//! finishes the input (inputFinished). A module adds its own rules through the hooks.
class LayoutGrid : public TDBGrid {
    Q_OBJECT
public:
    explicit LayoutGrid(QWidget* parent = nullptr);

    //! Shows rows (a module's layout rows): the `index` field first, then the typed columns.
    void SetLayout(ds::Table* rows, const std::vector<std::string>& typedColumns);

    //! Column of the row number.
    static constexpr int kIndexColumn = 0;
    //! The first typed column.
    static constexpr int kFirstColumn = 1;
    //! The last typed column.
    int LastColumn() const;

    //! The row number shown in a grid row (0 when there is none).
    int IndexAt(int row) const;
    //! The grid row showing a row number, or -1.
    int RowOfIndex(int index) const;
    //! True when every typed cell of a grid row is empty.
    bool RowEmpty(int row) const;

    //! No limit on the rows in use.
    static constexpr int kUnlimited = std::numeric_limits<int>::max() - 1;

signals:
    //! The user stepped past the last row in use: the input is complete.
    void inputFinished();

protected:
    //! The number of rows in use: the cursor reaches one more, not further (default: no
    //! limit).
    virtual int RowsInUse() const { return kUnlimited; }
    //! The cursor left the last typed column of a grid row (rowChanged: for another row).
    //! Default: an empty row beyond those in use finishes the input.
    virtual void LastColumnLeft(int row, bool rowChanged);

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void MoveCursor(int row, int column);

    bool adjusting_ = false;
};

} // namespace zrn::ui
