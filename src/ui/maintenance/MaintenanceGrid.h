#pragma once

#include "ui/common/TDBGrid.h"

#include <QString>

#include <functional>
#include <string_view>

namespace zrn::ui {

//! The grid of the maintenance window: a data grid that edits any table of the catalogue.
//!
//! Beyond the data grid it shows a row indicator (the current row, and whether it is being
//! edited or inserted), wraps long texts and ends what does not fit in an ellipsis with the
//! whole text as the cell's hint, orders the table by a column when its title is clicked
//! (in a person's order of texts; the titles of the order are bold), asks before it deletes
//! a row, refuses an emptied required cell with the field's message, and drops a new row
//! that was left unchanged when the focus leaves the grid.
class TMaintenanceGrid : public TDBGrid {
    Q_OBJECT
public:
    explicit TMaintenanceGrid(QWidget* parent = nullptr);

    //! Orders the shown table by the field of a column (its title's click).
    void OrderByColumn(int column);
    //! Deletes the current row after the user confirmed it. False when nothing was deleted.
    bool DeleteWithConfirmation();
    //! Closes an open cell editor without handing its text to the field.
    void DropPendingEdit();
    //! The hint of a cell: its whole text when the cell cannot show all of it, else "".
    QString CellHint(const QModelIndex& index) const;

    //! Answers the delete question instead of a message box (tests); an empty hook asks
    //! the user. Returns the previous hook.
    using ConfirmHook = std::function<bool(const QString& question)>;
    static ConfirmHook SetConfirmHook(ConfirmHook hook);

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FocusChanged(QWidget* old, QWidget* now);
    void WidenOrderTitles();
};

//! Compares texts as a person orders them: without regard to case, accents after the plain
//! letter, numbers inside texts by value ("ZRN 250" before "ZRN 1000").
int PersonTextOrder(std::string_view a, std::string_view b);

} // namespace zrn::ui
