/*
 * Adapts the layout grid to the module's layout rows. Each row is straight (ind_lengte true), a
 * curve (false) or undecided (null), and its kind decides which cells are locked. StyleCell paints
 * locked cells with kLockedCell, and CellLocked reads that colour back. When a cell is entered,
 * columns that are locked for the current row are skipped. The first row cannot be deleted, and
 * each deletion recalculates the module. Leaving an empty last row a second time emits
 * inputFinished, and losing focus to another control cancels an inserted row that was never
 * modified.
 */
#include "ui/module/CurveLayoutGrid.h"

#include "dataset/Field.h"
#include "dataset/Table.h"
#include "module/CalcModule.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/TableModel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace zrn::ui {

namespace {

constexpr int kStraight = 1;
constexpr int kCurve = 0;
constexpr int kUndecided = -1;

int KindOf(const ds::Field& straight) {
    // A null flag means the user has not yet made the row straight or a curve.
    if (straight.isNull())
        return kUndecided;
    return straight.asBoolean() ? kStraight : kCurve;
}

} // namespace

CurveLayoutGrid::CurveLayoutGrid(QWidget* parent) : LayoutGrid(parent) {
    SetRowsGrowAtEnd(true);
    // Titles in another language make other columns: the form makes room for them.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
}

QSize CurveLayoutGrid::minimumSizeHint() const {
    const QSize size = LayoutGrid::minimumSizeHint();
    // The width fits every column without horizontal scrolling; for example, headers of 600 px,
    // frames of 1 px and a 16 px scrollbar give 618.
    const int width =
        horizontalHeader()->length() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    return {std::max(size.width(), width), size.height()};
}

QSize CurveLayoutGrid::sizeHint() const {
    const QSize size = LayoutGrid::sizeHint();
    // The preferred width is never less than the minimum width, so the columns stay fully visible.
    return {std::max(size.width(), minimumSizeHint().width()), size.height()};
}

void CurveLayoutGrid::SetDataModule(module::CalcModule* module,
                                    const std::vector<std::string>& columns) {
    module_ = module;
    // Without a module the grid is bound to no rows.
    SetLayout(module ? &module->LayoutRows() : nullptr, columns);
}

int CurveLayoutGrid::ColumnOf(const std::string& fieldName) const {
    return tableModel()->columnOf(fieldName);
}

int CurveLayoutGrid::CurrentRowKind() const {
    ds::Table* rows = table();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return kUndecided;
    return KindOf(rows->fieldByName("ind_lengte"));
}

bool CurveLayoutGrid::Locked(const ds::Field& field, int kind) const {
    const std::string& name = field.name();
    const bool curveCell = name == "hoek" || name == "radius";
    if (curveCell)
        return kind == kStraight || (curvesAllowed_ && !curvesAllowed_());
    if (kind == kCurve)
        return std::find(curveLocked_.begin(), curveLocked_.end(), name) != curveLocked_.end();
    return false;
}

bool CurveLayoutGrid::CellLocked(int row, int column) const {
    const QModelIndex cell = tableModel()->index(row, column);
    // A cell counts as locked only through the background colour StyleCell gave it, so both must
    // use the same kLockedCell.
    return cell.isValid() && cell.data(Qt::BackgroundRole).value<QColor>() == kLockedCell;
}

void CurveLayoutGrid::StyleCell(const ds::Field& field, int, CellStyle& style) const {
    const ds::Table* rows = table();
    if (!rows)
        return;
    // The row being drawn is readable here, whichever row the cursor is on.
    const int kind = KindOf(rows->fieldByName("ind_lengte"));
    if (Locked(field, kind)) {
        style.background = kLockedCell;
        return;
    }
    // Which cells take input follows the cursor's row; the other rows are shown by their
    // own kind, not greyed by the current row's.
    style.foreground = QApplication::palette().color(QPalette::Active, QPalette::Text);
}

void CurveLayoutGrid::Entered() {
    ds::Table* rows = table();
    // A first row is started only in an active, empty table that is not read-only, and mayStart_
    // can refuse it.
    if (!rows || !rows->isActive() || !rows->isEmpty() || rows->readOnly())
        return;
    if (mayStart_ && !mayStart_())
        return;
    AppendRow();
}

int CurveLayoutGrid::ColumnEntered(int, int column, int previousColumn) {
    const int lengte = ColumnOf("lengte");
    const int hoek = ColumnOf("hoek");
    const int radius = ColumnOf("radius");
    const int accumulatie = ColumnOf("accumulatie");
    const int kind = CurrentRowKind();
    // On an undecided row, moving on from lengte to accumulatie lands on hoek instead, so a curve
    // can still be entered.
    if (column == accumulatie && previousColumn == lengte && kind == kUndecided)
        return hoek;
    if ((column == hoek || column == radius) && kind == kStraight)
        return previousColumn == lengte ? accumulatie : lengte;
    return column;
}

bool CurveLayoutGrid::MayDeleteRow(int) const {
    ds::Table* rows = table();
    if (!rows || rows->readOnly())
        return false;
    const ds::Field& first = rows->fieldByName("ind_eerste");
    // A row flagged as first cannot be deleted; a null flag counts as not first.
    return first.isNull() || !first.asBoolean();
}

void CurveLayoutGrid::RowDeleted() {
    // The results are those of the layout left.
    if (module_)
        guarded(this, [this] { module_->cds_invoerCalcFields(); });
}

void CurveLayoutGrid::LastColumnLeft(int row, bool) {
    // If lengte, hoek or radius shows any text, the row is not empty, and the flag is left as it
    // is.
    for (const char* name : {"lengte", "hoek", "radius"}) {
        const int column = ColumnOf(name);
        if (column >= 0 &&
            !tableModel()->index(row, column).data(Qt::DisplayRole).toString().isEmpty())
            return;
    }
    const bool finish = emptyRowLeft_;
    // The first time an empty row is left, only the flag is set; every later time the signal is
    // emitted.
    emptyRowLeft_ = true;
    if (finish)
        emit inputFinished();
}

void CurveLayoutGrid::focusOutEvent(QFocusEvent* event) {
    LayoutGrid::focusOutEvent(event);
    // Leaving the grid for another control drops a new row nothing was typed into, as moving
    // off it does; the cell editor and message boxes do not count.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || isAncestorOf(focus) || focus == this || event->reason() == Qt::PopupFocusReason ||
        event->reason() == Qt::ActiveWindowFocusReason)
        return;
    ds::Table* rows = table();
    // Only an inserted row that has no changes is cancelled; a row with typed values is kept for
    // the table to post.
    if (rows && rows->isActive() && rows->state() == ds::TableState::Insert && !rows->modified())
        guarded(this, [rows] { rows->cancel(); });
}

} // namespace zrn::ui
