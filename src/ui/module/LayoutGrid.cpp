#include "ui/module/LayoutGrid.h"

#include "dataset/Field.h"
#include "ui/common/TableModel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QPalette>

#include <algorithm>

namespace zrn::ui {

LayoutGrid::LayoutGrid(QWidget* parent) : TDBGrid(parent) {
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    // The row number is the grid's fixed column: it looks like a title.
    tableModel()->setCellStyleHook([](const ds::Field& field, int, CellStyle& style) {
        if (field.name() == "index")
            style.background = QApplication::palette().color(QPalette::Button);
    });
}

void LayoutGrid::SetLayout(ds::Table* rows, const std::vector<std::string>& typedColumns) {
    std::vector<std::string> names{"index"};
    names.insert(names.end(), typedColumns.begin(), typedColumns.end());
    setFieldNames(std::move(names));
    setTable(rows);
}

int LayoutGrid::LastColumn() const {
    return std::max(kFirstColumn, tableModel()->columnCount() - 1);
}

int LayoutGrid::IndexAt(int row) const {
    const QModelIndex cell = tableModel()->index(row, kIndexColumn);
    return cell.isValid() ? cell.data(Qt::DisplayRole).toString().toInt() : 0;
}

int LayoutGrid::RowOfIndex(int index) const {
    for (int row = 0; row < tableModel()->rowCount(); ++row)
        if (IndexAt(row) == index)
            return row;
    return -1;
}

bool LayoutGrid::RowEmpty(int row) const {
    for (int column = kFirstColumn; column < tableModel()->columnCount(); ++column)
        if (!tableModel()->index(row, column).data(Qt::DisplayRole).toString().isEmpty())
            return false;
    return true;
}

void LayoutGrid::LastColumnLeft(int row, bool) {
    if (RowEmpty(row) && IndexAt(row) > RowsInUse())
        emit inputFinished();
}

void LayoutGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    TDBGrid::currentChanged(current, previous);
    if (adjusting_ || !current.isValid())
        return;
    // A refused value keeps the cursor where it was.
    if (currentIndex() != current)
        return;
    const bool rowChanged = previous.isValid() && previous.row() != current.row();
    if (previous.isValid() && previous.column() == LastColumn() &&
        (rowChanged || current.column() != LastColumn()))
        LastColumnLeft(previous.row(), rowChanged);

    int row = current.row();
    const int inUse = RowsInUse();
    if (inUse < kUnlimited && IndexAt(row) > inUse + 1) {
        const int limit = RowOfIndex(inUse + 1);
        if (limit >= 0)
            row = limit;
    }
    const int column = current.column() == kIndexColumn ? kFirstColumn : current.column();
    if (row != current.row() || column != current.column())
        MoveCursor(row, column);
}

void LayoutGrid::MoveCursor(int row, int column) {
    const QModelIndex target = tableModel()->index(row, column);
    if (!target.isValid() || target == currentIndex())
        return;
    adjusting_ = true;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    adjusting_ = false;
    scrollTo(target);
}

void LayoutGrid::focusInEvent(QFocusEvent* event) {
    TDBGrid::focusInEvent(event);
    // Only a user entering the grid; not the focus coming back from a closed editor or a
    // message box.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason) {
        const int first = RowOfIndex(1);
        if (first >= 0)
            selectionModel()->setCurrentIndex(tableModel()->index(first, kFirstColumn),
                                              QItemSelectionModel::ClearAndSelect);
    }
}

QModelIndex LayoutGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex next = TDBGrid::moveCursor(action, modifiers);
    if (!next.isValid() || next.column() != kIndexColumn)
        return next;
    // Tab and Shift+Tab step over the row numbers: from the last column of one row to the
    // first of the next, and back.
    if (action == MovePrevious && next.row() > 0)
        return tableModel()->index(next.row() - 1, LastColumn());
    return tableModel()->index(next.row(), kFirstColumn);
}

bool LayoutGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // The row numbers are fixed.
    if (index.isValid() && index.column() == kIndexColumn)
        return false;
    return TDBGrid::edit(index, trigger, event);
}

} // namespace zrn::ui
