/*
 * Extends the data-bound grid for maintenance tables: a row header whose mark shows the table's
 * state, a delegate that refuses emptying a required field, click-to-order titles using a
 * language-aware comparison, keys for insert, delete and cancel, tooltips for cut-off cells, and
 * dropping an untouched new row when the focus leaves for another control. Each of these reads the
 * shown table through the grid's TableModel, and the header repaints on its signals. A
 * process-wide confirm hook can replace the delete question box.
 */
#include "ui/maintenance/MaintenanceGrid.h"

#include "dataset/Field.h"
#include "dataset/Table.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/TableModel.h"

#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <utility>

namespace zrn::ui {

namespace {

// One hook for the whole process, shared by every grid; while it is empty the delete question goes
// to a message box.
TMaintenanceGrid::ConfirmHook& ConfirmHookRef() {
    static TMaintenanceGrid::ConfirmHook hook;
    return hook;
}

//! The row indicator: a triangle at the current row, an I-beam while it is being edited and
//! a star while it is a new row.
class IndicatorHeader : public QHeaderView {
public:
    explicit IndicatorHeader(TMaintenanceGrid* grid)
        : QHeaderView(Qt::Vertical, grid), grid_(grid) {
        setSectionsClickable(false);
        setSectionResizeMode(QHeaderView::Interactive);
    }

protected:
    // The row header is 14 pixels wide whatever its text, just room for the marks; the height
    // follows the base class.
    QSize sectionSizeFromContents(int logicalIndex) const override {
        return {14, QHeaderView::sectionSizeFromContents(logicalIndex).height()};
    }

    // The plain section is drawn for every row; a mark is added only on the model's current row
    // and only while a table is shown.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = logicalIndex;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        const TableModel* model = grid_->tableModel();
        const ds::Table* table = model->table();
        if (!table || logicalIndex != model->currentRow())
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QColor ink = palette().color(QPalette::WindowText);
        painter->setPen(QPen(ink, 1.2));
        const QPointF c = QRectF(rect).center();
        // Edit draws an I-beam 10 pixels high with 5-pixel serifs; Insert draws three 8-pixel
        // strokes turned 0, 60 and 120 degrees round the centre; any other state fills a triangle
        // pointing right.
        switch (table->state()) {
        case ds::TableState::Edit:
            painter->drawLine(QPointF(c.x(), c.y() - 5), QPointF(c.x(), c.y() + 5));
            painter->drawLine(QPointF(c.x() - 2.5, c.y() - 5), QPointF(c.x() + 2.5, c.y() - 5));
            painter->drawLine(QPointF(c.x() - 2.5, c.y() + 5), QPointF(c.x() + 2.5, c.y() + 5));
            break;
        case ds::TableState::Insert:
            for (int i = 0; i < 3; ++i) {
                painter->save();
                painter->translate(c);
                painter->rotate(60.0 * i);
                painter->drawLine(QPointF(0, -4), QPointF(0, 4));
                painter->restore();
            }
            break;
        default: {
            QPainterPath arrow;
            arrow.moveTo(c.x() - 2.5, c.y() - 4.5);
            arrow.lineTo(c.x() + 3, c.y());
            arrow.lineTo(c.x() - 2.5, c.y() + 4.5);
            arrow.closeSubpath();
            painter->fillPath(arrow, ink);
            break;
        }
        }
        painter->restore();
    }

private:
    TMaintenanceGrid* grid_;
};

//! Refuses an emptied required cell with the field's message; the field keeps its value.
class RequiredCellDelegate : public QStyledItemDelegate {
public:
    explicit RequiredCellDelegate(TMaintenanceGrid* grid)
        : QStyledItemDelegate(grid), grid_(grid) {}

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // An editor whose user property reads empty or only blanks is not written back for a
        // required field. The message appears only when the field held a value, so leaving an
        // already empty required cell empty passes silently.
        const ds::Field* field = grid_->tableModel()->fieldAt(index.column());
        const QMetaProperty user = editor->metaObject()->userProperty();
        if (field && field->required() && user.isValid() &&
            user.read(editor).toString().trimmed().isEmpty()) {
            if (!field->isNull())
                showErrorMessage(grid_, QStringLiteral("Field '%1' must have a value")
                                            .arg(QString::fromStdString(field->displayLabel())));
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    TMaintenanceGrid* grid_;
};

// True for the grid itself or any widget inside it, such as an open cell editor; false for null.
bool Inside(const QWidget* grid, const QWidget* widget) {
    return widget && (widget == grid || grid->isAncestorOf(widget));
}

} // namespace

int PersonTextOrder(std::string_view a, std::string_view b) {
    // Built once, on first use, from the default locale of that moment; numeric mode puts item2
    // before item10 and case is ignored.
    static const QCollator collator = [] {
        QLocale locale;
        // The C locale orders byte-wise; a person's order needs a language.
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English, QLocale::UnitedStates);
        QCollator made(locale);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        made.setNumericMode(true);
        return made;
    }();
    // The result is negative, zero or positive as the collator gives it; both views are read as
    // UTF-8 with their own length, so they need not end in a null byte.
    return collator.compare(QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())),
                            QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())));
}

TMaintenanceGrid::TMaintenanceGrid(QWidget* parent) : TDBGrid(parent) {
    setVerticalHeader(new IndicatorHeader(this));
    setItemDelegate(new RequiredCellDelegate(this));
    setWordWrap(true);
    setTextElideMode(Qt::ElideRight);
    setShowGrid(true);
    setTabKeyNavigation(true);
    horizontalHeader()->setSectionsClickable(true);
    // Bold titles tell the order, not the column of the current cell.
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    tableModel()->setOrderTitleBold(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TMaintenanceGrid::OrderByColumn);
    // The indicator follows the cursor and the table's state.
    const auto repaintIndicator = [this] { verticalHeader()->viewport()->update(); };
    connect(tableModel(), &TableModel::currentRowChanged, this, repaintIndicator);
    connect(tableModel(), &QAbstractItemModel::dataChanged, this, repaintIndicator);
    connect(tableModel(), &QAbstractItemModel::modelReset, this, repaintIndicator);
    // Focus changes are watched application-wide, because leaving the grid can move focus to any
    // widget.
    connect(qApp, &QApplication::focusChanged, this, &TMaintenanceGrid::FocusChanged);
    // After the grid has set its widths: a bold title takes more room than a plain one.
    connect(tableModel(), &QAbstractItemModel::modelReset, this,
            &TMaintenanceGrid::WidenOrderTitles);
}

// Widens, never narrows, each order column so its title fits in bold: every line of a multi-line
// title is measured and the widest plus two digit widths is kept. A title with lines of 30 and 40
// pixels and a 7-pixel digit needs 54.
void TMaintenanceGrid::WidenOrderTitles() {
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int margin = 2 * metrics.horizontalAdvance(QLatin1Char('0'));
    for (int column = 0; column < tableModel()->columnCount(); ++column) {
        if (!tableModel()->isOrderColumn(column))
            continue;
        int needed = 0;
        const QString title = tableModel()->headerData(column, Qt::Horizontal).toString();
        for (const QString& line : title.split(QLatin1Char('\n')))
            needed = std::max(needed, metrics.horizontalAdvance(line) + margin);
        if (columnWidth(column) < needed)
            setColumnWidth(column, needed);
    }
}

// Returns the hook it replaces so a caller can put it back; setting an empty hook brings back the
// message box.
TMaintenanceGrid::ConfirmHook TMaintenanceGrid::SetConfirmHook(ConfirmHook hook) {
    return std::exchange(ConfirmHookRef(), std::move(hook));
}

// Orders only an active table, and only after an open cell edit has been committed; a refused
// commit leaves the order unchanged. The text order is set before the index so the new sort uses
// it, and errors are shown by guarded.
void TMaintenanceGrid::OrderByColumn(int column) {
    ds::Field* field = tableModel()->fieldAt(column);
    ds::Table* shown = table();
    if (!field || !shown || !shown->isActive())
        return;
    if (!commitPendingEdit())
        return;
    guarded(this, [&] {
        shown->setTextOrder(&PersonTextOrder);
        shown->setIndexFieldNames(field->name());
    });
}

// True only when the user confirms and the delete runs without an error caught by guarded; false
// for no table, an inactive or empty one, or a refusal. Ok is the default button.
bool TMaintenanceGrid::DeleteWithConfirmation() {
    ds::Table* shown = table();
    if (!shown || !shown->isActive() || shown->isEmpty())
        return false;
    const QString question = QStringLiteral("Delete record?");
    const bool confirmed = ConfirmHookRef()
                               ? ConfirmHookRef()(question)
                               : QMessageBox::question(this, window()->windowTitle(), question,
                                                       QMessageBox::Ok | QMessageBox::Cancel,
                                                       QMessageBox::Ok) == QMessageBox::Ok;
    if (!confirmed)
        return false;
    return guarded(this, [&] { shown->deleteRecord(); });
}

// RevertModelCache closes the cell editor without passing its text to the model, so a typed value
// is thrown away.
void TMaintenanceGrid::DropPendingEdit() {
    if (!isEditing())
        return;
    if (QWidget* editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

// The hint is the cell's whole text, given only when it does not fit. The room is the cell
// narrowed on each side by the focus-frame margin plus one, and the text is laid out at that
// width, wrapped when the grid wraps. A 100-pixel cell with a 3-pixel margin leaves 92 pixels.
QString TMaintenanceGrid::CellHint(const QModelIndex& index) const {
    if (!index.isValid())
        return {};
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return {};
    const QRect cell = visualRect(index);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const QRect room = cell.adjusted(margin, 0, -margin, 0);
    const QFontMetrics metrics(font());
    const int flags = wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), INT_MAX), flags, text);
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return {};
    return text;
}

bool TMaintenanceGrid::viewportEvent(QEvent* event) {
    // Tooltip events are always consumed here; with no hint the open tooltip is hidden and the
    // event marked ignored, and the cell rect keeps a shown tip while the mouse stays in that
    // cell.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString hint = CellHint(index);
        if (hint.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), hint, viewport(), visualRect(index));
        }
        return true;
    }
    return TDBGrid::viewportEvent(event);
}

void TMaintenanceGrid::keyPressEvent(QKeyEvent* event) {
    ds::Table* shown = table();
    // These keys act only while no cell editor is open, so inside an editor they reach it; Escape
    // cancels only a table with a pending edit, otherwise it falls through to the base grid.
    if (shown && shown->isActive() && !isEditing()) {
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
            DeleteWithConfirmation();
            return;
        }
        if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
            guarded(this, [&] { shown->insert(); });
            return;
        }
        if (event->key() == Qt::Key_Escape && shown->isEditing()) {
            shown->cancel();
            return;
        }
    }
    TDBGrid::keyPressEvent(event);
}

// An insert row with no modified field is cancelled; a row already changed is left in its insert
// state.
void TMaintenanceGrid::FocusChanged(QWidget* old, QWidget* now) {
    // Leaving the grid for another control of the window drops a new row nobody filled in;
    // a message box or another window taking the focus does not.
    if (!Inside(this, old) || !now || Inside(this, now) || now->window() != window())
        return;
    ds::Table* shown = table();
    if (shown && shown->state() == ds::TableState::Insert && !shown->modified())
        shown->cancel();
}

} // namespace zrn::ui
