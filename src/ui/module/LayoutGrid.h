#pragma once

#include "ui/common/TDBGrid.h"

#include <QColor>
#include <QPersistentModelIndex>

#include <limits>
#include <string>
#include <vector>

namespace zrn::ds {
class Field;
}

namespace zrn::ui {

struct CellStyle;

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
//!
//! The keyboard can always leave the grid: Tab in the last column of the last row the cursor
//! may reach (fixed rows) goes on to the next control (after the rules of leaving that
//! column), Shift+Tab in the first cell to the previous one, and Ctrl+Tab and Ctrl+Shift+Tab
//! from any cell.
//!
//! A layout the user builds row by row (SetRowsGrowAtEnd) gets a new row at the end when the
//! cursor moves down or tabs on from the last row; a new row nothing was typed into keeps
//! the cursor instead (leaving it drops it, as the table drops an untouched new row). The
//! Insert key adds nothing; Ctrl+Delete deletes the current row where the module allows it.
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

    //! The colour of a cell that takes no input in its row (silver).
    static inline const QColor kLockedCell{0xC0, 0xC0, 0xC0};

    //! Rows are added at the end by moving past the last row (default: off, fixed rows).
    void SetRowsGrowAtEnd(bool grow) { growAtEnd_ = grow; }
    //! True when moving past the last row adds a row.
    bool RowsGrowAtEnd() const { return growAtEnd_; }
    //! Appends a new row at the end and puts the cursor on it. False when the table takes no
    //! row (closed, read-only) or the last row is a new row nothing was typed into yet.
    bool AppendRow();
    //! True when the cursor stands in the last typed column of the last row it may reach,
    //! where Tab leaves the grid.
    bool AtLastCell() const;
    //! True when the cursor stands in the first typed column of the first row, where
    //! Shift+Tab leaves the grid.
    bool AtFirstCell() const;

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
    //! The user entered the grid (Tab, a click, a shortcut), before the cursor goes to row 1.
    virtual void Entered() {}
    //! The cursor entered column of the current grid row from previousColumn: the column it
    //! should stand in instead (default: where it is).
    virtual int ColumnEntered(int row, int column, int previousColumn) {
        (void)row;
        (void)previousColumn;
        return column;
    }
    //! True when Ctrl+Delete may delete the current row, grid row row (default: never).
    virtual bool MayDeleteRow(int row) const {
        (void)row;
        return false;
    }
    //! A row was deleted by Ctrl+Delete.
    virtual void RowDeleted() {}
    //! The look of a cell beyond the defaults; runs with the cell's row readable.
    virtual void StyleCell(const ds::Field& field, int row, CellStyle& style) const {
        (void)field;
        (void)row;
        (void)style;
    }
    //! The user typed a printable character into the grid or a cell editor.
    virtual void TextTyped() {}

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void LeaveGrid(bool forward);
    void TabOutOfLastCell();
    void MoveCursor(int row, int column);
    void DeleteCurrentRow();
    bool NoteTyped(const QKeyEvent& key);

    bool adjusting_ = false;
    bool growAtEnd_ = false;
    //! The cell the rules last saw the cursor in (it follows inserted and removed rows): a
    //! row appended under the cursor moves the cursor in steps the rules do not count.
    QPersistentModelIndex lastCell_;
};

} // namespace zrn::ui
