/*
 * Keeps a table view's column widths fitted to titles and cell texts. The constructor hooks the
 * model: resets and column inserts or removals run reset, row and layout changes refit every
 * column, header changes refit only those columns, and data changes go to cellsChanged, which only
 * widens. Event filters on the view remeasure after a font or style change; those on the header
 * viewport bracket a mouse drag so that sectionResized records the user's widths. A table of
 * character advances plus margin_ gives textBound, a cheap upper bound that lets unchanged-width
 * cells skip measuring.
 */
#include "ui/common/ContentColumns.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace zrn::ui {

namespace {

// Kerning may make a text a pixel wider than the sum of its characters.
constexpr int kSlack = 2;

} // namespace

ContentColumns::ContentColumns(QTableView* view) : QObject(view), view_(view) {
    QHeaderView* header = view_->horizontalHeader();
    // Interactive leaves widths to setColumnWidth and lets the user drag sections.
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Press and release on the header's viewport set dragging_, so only resizes made while the
    // mouse is down count as drags.
    header->viewport()->installEventFilter(this);
    view_->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        // A resize made by setWidth has resizing_ set and is not recorded, even during a drag.
        if (!resizing_ && dragging_)
            dragged_[column] = width;
    });
    QAbstractItemModel* model = view_->model();
    connect(model, &QAbstractItemModel::modelReset, this, &ContentColumns::reset);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ContentColumns::fitAll);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ContentColumns::fitAll);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ContentColumns::fitAll);
    connect(model, &QAbstractItemModel::columnsInserted, this, &ContentColumns::reset);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &ContentColumns::reset);
    connect(model, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                if (orientation == Qt::Horizontal)
                    fitColumns(first, last);
            });
    connect(model, &QAbstractItemModel::dataChanged, this, &ContentColumns::cellsChanged);
    // The character table and base margin must exist before reset fits columns, because
    // neededWidth only ever raises margin_.
    measureCharacters();
    reset();
}

void ContentColumns::setMinimumWidth(int column, int width) {
    minimum_[column] = width;
    fitColumns(column, column);
}

void ContentColumns::fitAll() {
    fitColumns(0, view_->model()->columnCount() - 1);
}

void ContentColumns::reset() {
    // Other columns: the widths dragged for the old ones mean nothing for them.
    const int columns = view_->model()->columnCount();
    // With the same column count a reset keeps the dragged widths and minimums.
    if (columns != columns_) {
        dragged_.clear();
        minimum_.clear();
        columns_ = columns;
    }
    fitAll();
}

bool ContentColumns::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_) {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            measureCharacters();
            fitAll();
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        dragging_ = true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        dragging_ = false;
    }
    // Returning false lets every event still reach the view and the header.
    return false;
}

void ContentColumns::fitColumns(int first, int last) {
    // With no columns last becomes -1 and the loop does nothing.
    last = std::min(last, view_->model()->columnCount() - 1);
    for (int column = std::max(first, 0); column <= last; ++column) {
        const int needed = neededWidth(column);
        const auto dragged = dragged_.find(column);
        // A dragged width holds as long as the texts fit: dragged 120 and needed 90 gives 120,
        // needed 150 gives 150.
        setWidth(column, dragged != dragged_.end() ? std::max(dragged->second, needed) : needed);
    }
}

void ContentColumns::cellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    if (!topLeft.isValid() || !bottomRight.isValid())
        return;
    const QAbstractItemModel* model = view_->model();
    for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
        int width = view_->columnWidth(column);
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            const QModelIndex index = model->index(row, column);
            const int bound = textBound(index.data().toString());
            // A text whose bound fits the current width cannot widen it, so the costly size hint
            // is skipped; a bound of -1 forces the measure.
            if (bound >= 0 && bound <= width)
                continue;
            width = std::max(width, cellWidth(index));
        }
        // Widens only, never narrows, so typing never makes the column jump smaller.
        if (width > view_->columnWidth(column))
            setWidth(column, width);
    }
}

int ContentColumns::neededWidth(int column) {
    QHeaderView* header = view_->horizontalHeader();
    const auto minimum = minimum_.find(column);
    // The start is the larger of the header's minimum section size and any minimum set for the
    // column, then the title's size hint.
    int width =
        std::max(header->minimumSectionSize(), minimum != minimum_.end() ? minimum->second : 0);
    width = std::max(width, header->sectionSizeHint(column));
    const QAbstractItemModel* model = view_->model();
    const QFontMetrics metrics(view_->font());
    // As many rows as Qt's own fitting reads: all (-1), those in sight (0) or the first ones.
    const int precision = header->resizeContentsPrecision();
    int rows = model->rowCount();
    if (precision == 0) {
        // rowAt gives -1 when no row lies at the viewport's bottom edge, and then every row is
        // read.
        const int lastInSight = view_->rowAt(view_->viewport()->height() - 1);
        rows = lastInSight < 0 ? rows : lastInSight + 1;
    } else if (precision > 0) {
        rows = std::min(rows, precision);
    }
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, column);
        const int cell = cellWidth(index);
        width = std::max(width, cell);
        // What the style adds around a text, for the bound of later changes.
        const QString text = index.data().toString();
        if (!text.isEmpty() && textBound(text) >= 0)
            margin_ = std::max(margin_, cell - metrics.horizontalAdvance(text));
    }
    return width;
}

int ContentColumns::cellWidth(const QModelIndex& index) const {
    // The grid line takes a pixel of the column, as in the view's own measure.
    return view_->sizeHintForIndex(index).width() + (view_->showGrid() ? 1 : 0);
}

int ContentColumns::textBound(const QString& text) const {
    int width = margin_ + kSlack;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // Control characters and any code at or beyond 128 have no entry, so such a text gives no
        // bound.
        if (code < 32 || code >= advance_.size())
            return -1;
        // Example: "12" gives margin_ + 2 + advance of '1' + advance of '2'.
        width += advance_[code];
    }
    return width;
}

void ContentColumns::setWidth(int column, int width) {
    // Setting an unchanged width is skipped, avoiding a needless resize signal.
    if (view_->columnWidth(column) == width)
        return;
    resizing_ = true;
    view_->setColumnWidth(column, width);
    resizing_ = false;
}

void ContentColumns::measureCharacters() {
    // The bold face is at least as wide as the regular one, so one table bounds both.
    QFont bold = view_->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (std::size_t code = 32; code < advance_.size(); ++code)
        advance_[code] = metrics.horizontalAdvance(QChar(static_cast<char16_t>(code)));
    const int textMargin =
        view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
    margin_ = 2 * textMargin + (view_->showGrid() ? 1 : 0);
}

} // namespace zrn::ui
