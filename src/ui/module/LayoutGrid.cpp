#include "ui/module/LayoutGrid.h"

#include "dataset/Field.h"
#include "dataset/Table.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/TableModel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QPalette>

#include <algorithm>

namespace zrn::ui {

LayoutGrid::LayoutGrid(QWidget* parent) : TDBGrid(parent) {
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    // The row number is the grid's fixed column: it looks like a title.
    tableModel()->setCellStyleHook([this](const ds::Field& field, int row, CellStyle& style) {
        if (field.name() == "index")
            style.background = QApplication::palette().color(QPalette::Button);
        else
            StyleCell(field, row, style);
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
    // The stored number: a module may show the row number as a label of its own.
    ds::Table* rows = table();
    if (!rows || !rows->isActive() || row < 0 || row >= tableModel()->rowCount() ||
        row >= rows->recordCount())
        return 0;
    const ds::Field& index = rows->fieldByName("index");
    if (row == tableModel()->currentRow())
        return index.isNull() ? 0 : static_cast<int>(index.asInteger());
    ds::RowPeek peek = rows->peekRow(row);
    return index.isNull() ? 0 : static_cast<int>(index.asInteger());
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

void LayoutGrid::currentChanged(const QModelIndex& current, const QModelIndex& shownPrevious) {
    TDBGrid::currentChanged(current, shownPrevious);
    if (adjusting_ || !current.isValid())
        return;
    // A refused value keeps the cursor where it was.
    if (currentIndex() != current)
        return;
    const QModelIndex previous = lastCell_.isValid() ? QModelIndex(lastCell_) : shownPrevious;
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
    int column = current.column() == kIndexColumn ? kFirstColumn : current.column();
    if (previous.isValid() && previous.column() != column && row == current.row())
        column = ColumnEntered(row, column, previous.column());
    if (row != current.row() || column != current.column())
        MoveCursor(row, column);
    lastCell_ = currentIndex();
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
        Entered();
        const int first = RowOfIndex(1);
        if (first >= 0)
            selectionModel()->setCurrentIndex(tableModel()->index(first, kFirstColumn),
                                              QItemSelectionModel::ClearAndSelect);
    }
}

bool LayoutGrid::AppendRow() {
    ds::Table* rows = table();
    if (!rows || !rows->isActive() || rows->readOnly())
        return false;
    // An untouched new row is the row to type into; a second one would only be dropped.
    if (rows->state() == ds::TableState::Insert && !rows->modified())
        return false;
    // The grid follows the new row in steps of its own; the rules see one move, from the
    // cell the cursor was in.
    const QPersistentModelIndex from = lastCell_;
    adjusting_ = true;
    const bool appended = guarded(this, [rows] { rows->append(); });
    adjusting_ = false;
    lastCell_ = from;
    return appended;
}

QModelIndex LayoutGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    const int lastRow = tableModel()->rowCount() - 1;
    if (growAtEnd_ && current.isValid() && current.row() == lastRow &&
        (action == MoveDown || (action == MoveNext && current.column() == LastColumn()))) {
        // Past the last row: a new row, or the cursor stays in the untouched new row.
        const int column = action == MoveNext ? kFirstColumn : current.column();
        if (!AppendRow())
            return tableModel()->index(current.row(), column);
        return tableModel()->index(tableModel()->rowCount() - 1, column);
    }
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
    if (!TDBGrid::edit(index, trigger, event))
        return false;
    // What is typed into the cell editor counts as typed into the grid.
    if (QWidget* editor = indexWidget(index))
        editor->installEventFilter(this);
    return true;
}

bool LayoutGrid::NoteTyped(const QKeyEvent& key) {
    const QString text = key.text();
    if (text.isEmpty() || !text.at(0).isPrint() ||
        (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    TextTyped();
    return true;
}

bool LayoutGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        NoteTyped(static_cast<QKeyEvent&>(*event));
    return TDBGrid::eventFilter(watched, event);
}

bool LayoutGrid::AtLastCell() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.column() != LastColumn())
        return false;
    const int lastRow = tableModel()->rowCount() - 1;
    // A layout built row by row has rules of its own at its end: Tab starts a new row, or
    // in an untouched new row finishes the input the second time; Ctrl+Tab leaves it.
    if (growAtEnd_)
        return false;
    int limit = lastRow;
    if (const int inUse = RowsInUse(); inUse < kUnlimited) {
        const int row = RowOfIndex(inUse + 1);
        if (row >= 0)
            limit = row;
    }
    return current.row() >= limit;
}

bool LayoutGrid::AtFirstCell() const {
    const QModelIndex current = currentIndex();
    return current.isValid() && current.row() <= 0 && current.column() <= kFirstColumn;
}

void LayoutGrid::LeaveGrid(bool forward) {
    // Past the item view's own Tab handling, which keeps the focus inside the grid.
    QWidget::focusNextPrevChild(forward);
}

void LayoutGrid::TabOutOfLastCell() {
    // Leaving the last column counts as it does when the cursor moves on.
    LastColumnLeft(currentIndex().row(), false);
    if (hasFocus())
        LeaveGrid(true);
}

void LayoutGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool outForward = hint == QAbstractItemDelegate::EditNextItem && AtLastCell();
    const bool outBack = hint == QAbstractItemDelegate::EditPreviousItem && AtFirstCell();
    if (!outForward && !outBack) {
        TDBGrid::closeEditor(editor, hint);
        return;
    }
    TDBGrid::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // A refused value keeps its editor open for the user to correct.
    if (state() == EditingState)
        return;
    if (outForward)
        TabOutOfLastCell();
    else
        LeaveGrid(false);
}

void LayoutGrid::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        LeaveGrid(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier && AtLastCell()) {
        event->accept();
        TabOutOfLastCell();
        return;
    }
    if (event->key() == Qt::Key_Backtab && AtFirstCell()) {
        event->accept();
        LeaveGrid(false);
        return;
    }
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        // New rows come at the end only.
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        event->accept();
        DeleteCurrentRow();
        return;
    }
    NoteTyped(*event);
    TDBGrid::keyPressEvent(event);
}

void LayoutGrid::DeleteCurrentRow() {
    ds::Table* rows = table();
    const QModelIndex current = currentIndex();
    if (!rows || !rows->isActive() || rows->isEmpty() || !current.isValid() ||
        !MayDeleteRow(current.row()))
        return;
    const int column = current.column();
    if (!guarded(this, [rows] { rows->deleteRecord(); }))
        return;
    // The cursor stays in its column on the row that took the deleted one's place.
    const int row = tableModel()->currentRow();
    if (row >= 0)
        MoveCursor(row, column);
    RowDeleted();
}

} // namespace zrn::ui
