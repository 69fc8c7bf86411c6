/*
 * Presents a dataset table to Qt's views as a flat table model. Columns are field names, either
 * requested or the table's visible non-nested fields, and rows are the table's records, read
 * either from the current record's buffer or through a RowPeek for any other row. The model
 * attaches to the table as an observer and turns its notices (field and record changes, scrolling,
 * state, inserts, removals, refreshes, destruction) into Qt model signals. Writes go through
 * setData, which makes the row current, starts an edit and sets the field's text, showing failures
 * under messageParent_. shown_ caches each cell's text and style so that a refresh announces only
 * the cells that changed.
 */
#include "ui/common/TableModel.h"

#include "dataset/Field.h"
#include "dataset/Table.h"
#include "dataset/TextUtil.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/FieldText.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include <optional>

namespace zrn::ui {

namespace {

// Compares without regard to ASCII case; other bytes must match exactly, so "Rate" and "RATE" are
// the same name.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

TableModel::TableModel(QObject* parent) : QAbstractTableModel(parent) {}

TableModel::~TableModel() = default;

// A table given directly is wrapped in the model's own data source, so setData can still start an
// edit through source_; a null table leaves no source.
void TableModel::setTable(ds::Table* table) {
    ownSource_.setTable(table);
    source_ = table ? &ownSource_ : nullptr;
    bind(table);
}

// The source's table is bound as it is at this call.
void TableModel::setDataSource(ds::DataSource* source) {
    source_ = source;
    bind(source ? source->table() : nullptr);
}

// An empty list returns to the table's visible fields (see WantedColumns).
void TableModel::setFieldNames(std::vector<std::string> fieldNames) {
    requestedColumns_ = std::move(fieldNames);
    reload();
}

// The field is looked up by name on each call, so a requested name the table lacks gives null and
// its column shows empty.
ds::Field* TableModel::fieldAt(int column) const {
    if (!table_ || column < 0 || column >= static_cast<int>(columns_.size()))
        return nullptr;
    return table_->findField(columns_[column]);
}

// Gives the first column whose name matches without regard to case, or -1.
int TableModel::columnOf(std::string_view fieldName) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (SameName(columns_[i], fieldName))
            return static_cast<int>(i);
    return -1;
}

void TableModel::setCellStyleHook(CellStyleHook hook) {
    styleHook_ = std::move(hook);
    allDataChanged();
}

// Only the titles are announced again; the cells are left as they are.
void TableModel::setOrderTitleBold(bool bold) {
    orderTitleBold_ = bold;
    if (!columns_.empty())
        emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(columns_.size()) - 1);
}

bool TableModel::isOrderColumn(int column) const {
    const ds::Field* field = fieldAt(column);
    if (!field)
        return false;
    for (const std::string& name : ds::text::SplitNames(table_->indexFieldNames()))
        if (SameName(name, field->name()))
            return true;
    return false;
}

// Turns the table's one-based record number into a zero-based row (recNo 3 gives row 2); a missing
// or inactive table has no current row (-1).
int TableModel::currentRow() const {
    if (!table_ || !table_->isActive())
        return -1;
    return table_->recNo() - 1;
}

// True means nothing was refused: a row out of range or already current needs no move. A move the
// table refuses shows its message and gives false.
bool TableModel::setCurrentRow(int row) {
    if (!table_ || row < 0 || row >= rows_ || row == currentRow())
        return true;
    return guarded(messageParent_, [&] { table_->setRecNo(row + 1); });
}

// The reset loses the view's current index, so the table's current row is announced again
// afterwards.
void TableModel::reload() {
    beginResetModel();
    resetColumns();
    rows_ = table_ ? table_->recordCount() : 0;
    shown_.clear();
    endResetModel();
    emit currentRowChanged(currentRow());
}

int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ds::Field* field = fieldAt(index.column());
    // rows_ is a cached count that can exceed the table's present one; such rows show nothing.
    if (!field || index.row() >= table_->recordCount())
        return {};
    // Tips come from hints_ by column name and need no read of the row.
    if (role == Qt::ToolTipRole || role == Qt::StatusTipRole) {
        const auto hint = hints_.find(columns_[static_cast<std::size_t>(index.column())]);
        return hint == hints_.end() ? QVariant() : QVariant(hint->second);
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case Qt::FontRole:
        break;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ToQtAlignment(field->alignment()) | Qt::AlignVCenter);
    default:
        return {};
    }
    // The current row is read from its buffer; for any other row the peek stays alive while
    // cellData reads the field. A read that throws shows an empty cell.
    try {
        if (index.row() == currentRow())
            return cellData(index, *field, role);
        ds::RowPeek peek = table_->peekRow(index.row());
        return cellData(index, *field, role);
    } catch (const std::exception&) {
        return {};
    }
}

// In an editable model a cell that cannot be written is drawn in the palette's disabled text
// colour; the hook may then change any part of the style for that field and row.
CellStyle TableModel::cellStyle(const QModelIndex& index, const ds::Field& field) const {
    CellStyle style;
    if (!readOnly_ && !cellWritable(index.column()))
        style.foreground = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
    if (styleHook_)
        styleHook_(field, index.row(), style);
    return style;
}

// Display and edit texts differ only in FieldText's display flag; for the other roles an unset
// colour gives no value, so the view's default applies.
QVariant TableModel::cellData(const QModelIndex& index, const ds::Field& field, int role) const {
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return FieldText(field, role == Qt::DisplayRole);
    const CellStyle style = cellStyle(index, field);
    switch (role) {
    case Qt::ForegroundRole:
        return style.foreground.isValid() ? QVariant(style.foreground) : QVariant();
    case Qt::BackgroundRole:
        return style.background.isValid() ? QVariant(style.background) : QVariant();
    case Qt::FontRole:
        if (style.bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const ds::Field* field = fieldAt(section);
        if (!field)
            return {};
        // A "~" in a title breaks it over two lines.
        return QString::fromStdString(field->displayLabel()).replace(QLatin1Char('~'), '\n');
    }
    // Only sections inside the column list have a tip.
    if (orientation == Qt::Horizontal && (role == Qt::ToolTipRole || role == Qt::StatusTipRole) &&
        section >= 0 && section < static_cast<int>(columns_.size())) {
        const auto hint = hints_.find(columns_[static_cast<std::size_t>(section)]);
        return hint == hints_.end() ? QVariant() : QVariant(hint->second);
    }
    // The title is bold only while the switch is on and the column's field is one of the table's
    // index fields.
    if (orientation == Qt::Horizontal && role == Qt::FontRole && orderTitleBold_ &&
        isOrderColumn(section)) {
        QFont font;
        font.setBold(true);
        return font;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A read-only model never offers editing, whatever the cell allows.
    if (!readOnly_ && cellWritable(index.column()))
        result |= Qt::ItemIsEditable;
    return result;
}

// A missing field is not writable. Writing also needs an active, writable table and a field that
// is stored, not read-only and not nested.
bool TableModel::cellWritable(int column) const {
    const ds::Field* field = fieldAt(column);
    return field && table_->isActive() && !table_->readOnly() && !field->readOnly() &&
           field->isStored() && field->type() != ds::FieldType::Nested;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Reset first, so that a write turned away before it is tried (wrong role, read-only model,
    // unwritable cell) gives false without counting as refused.
    lastWriteRefused_ = false;
    if (role != Qt::EditRole || readOnly_ ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        !cellWritable(index.column()))
        return false;
    const std::string text = value.toString().toStdString();
    const std::string name = columns_[index.column()];
    // The row is made current first (setRecNo is one-based), then an edit is started and the text
    // is set; any failure shows its message and marks the write as refused.
    lastWriteRefused_ = !guarded(messageParent_, [&] {
        if (index.row() != currentRow())
            table_->setRecNo(index.row() + 1);
        if (source_)
            source_->ensureEditing();
        table_->fieldByName(name).setText(text);
    });
    return !lastWriteRefused_;
}

void TableModel::fieldChanged(ds::Table&, ds::Field& field) {
    const int column = columnOf(field.name());
    if (column >= 0)
        emit headerDataChanged(Qt::Horizontal, column, column);
    // Calculated fields of the row may follow any field, so the whole row is shown again.
    currentRowDataChanged();
}

void TableModel::recordChanged(ds::Table&) {
    currentRowDataChanged();
}

// A scroll changes only which row is current, not the cells.
void TableModel::scrolled(ds::Table&) {
    emit currentRowChanged(currentRow());
}

void TableModel::stateChanged(ds::Table&) {
    // Editability (and so the greying) follows the table's state.
    allDataChanged();
}

// An insert outside the known rows is not announced: pendingInsert_ stays zero and rowsInserted
// falls back to a refresh. With rows_ 5, first 5 and count 2, rows 5 to 6 are announced.
void TableModel::rowsAboutToBeInserted(ds::Table&, int first, int count) {
    if (count <= 0 || first < 0 || first > rows_)
        return;
    beginInsertRows({}, first, first + count - 1);
    pendingInsert_ = count;
    shown_.clear();
}

// rows_ changes only between the begin and end calls, so the view sees the counts Qt expects.
void TableModel::rowsInserted(ds::Table& table, int first, int count) {
    if (pendingInsert_ == 0) {
        refreshed(table);
        return;
    }
    rows_ += pendingInsert_;
    pendingInsert_ = 0;
    endInsertRows();
}

// The removal must lie inside the known rows: with rows_ 5, first 3 and count 2 announces rows 3
// to 4, while first 4 and count 2 is left to the refresh in rowsRemoved.
void TableModel::rowsAboutToBeRemoved(ds::Table&, int first, int count) {
    if (count <= 0 || first < 0 || first + count > rows_)
        return;
    beginRemoveRows({}, first, first + count - 1);
    pendingRemove_ = count;
    shown_.clear();
}

void TableModel::rowsRemoved(ds::Table& table, int first, int count) {
    if (pendingRemove_ == 0) {
        refreshed(table);
        return;
    }
    rows_ -= pendingRemove_;
    pendingRemove_ = 0;
    endRemoveRows();
}

void TableModel::refreshed(ds::Table&) {
    // The same rows and columns with new values (what a calculation pass leaves): the cells
    // that changed are shown again, while the view keeps its current cell, scroll position
    // and titles.
    const int rows = table_ ? table_->recordCount() : 0;
    // A new row count or column list cannot be announced cell by cell, so the model is reset
    // instead.
    if (rows != rows_ || WantedColumns() != columns_) {
        reload();
        return;
    }
    announceChangedCells();
    emit currentRowChanged(currentRow());
}

// Notices from other tables are ignored; for the bound table every reference is dropped inside a
// reset, so the view asks nothing more of it.
void TableModel::tableDestroyed(ds::Table& table) {
    if (&table != table_)
        return;
    beginResetModel();
    table_ = nullptr;
    source_ = nullptr;
    ownSource_.setTable(nullptr);
    columns_.clear();
    rows_ = 0;
    shown_.clear();
    endResetModel();
}

// Observers change only with the table, so binding the same table again does not attach twice; the
// model reloads either way.
void TableModel::bind(ds::Table* table) {
    if (table_ != table) {
        if (table_)
            table_->detach(*this);
        table_ = table;
        if (table_)
            table_->attach(*this);
    }
    reload();
}

void TableModel::resetColumns() {
    columns_ = WantedColumns();
}

// Requested names are used as given, even ones the table lacks; otherwise every visible non-nested
// field is used, in the table's order.
std::vector<std::string> TableModel::WantedColumns() const {
    if (!table_)
        return {};
    if (!requestedColumns_.empty())
        return requestedColumns_;
    std::vector<std::string> columns;
    for (int i = 0; i < table_->fieldCount(); ++i) {
        const ds::Field& field = table_->field(i);
        if (field.visible() && field.type() != ds::FieldType::Nested)
            columns.push_back(field.name());
    }
    return columns;
}

// The cache is brought up to date for the row before it is announced, so a later refresh compares
// against what the view now shows.
void TableModel::currentRowDataChanged() {
    const int row = currentRow();
    if (row >= 0 && row < rows_ && !columns_.empty()) {
        recordRow(row);
        emit dataChanged(index(row, 0), index(row, static_cast<int>(columns_.size()) - 1));
    }
}

void TableModel::allDataChanged() {
    // Clearing the cache makes the next refresh announce every cell.
    shown_.clear();
    if (rows_ > 0 && !columns_.empty())
        emit dataChanged(index(0, 0), index(rows_ - 1, static_cast<int>(columns_.size()) - 1));
}

// Gives one entry per column; a missing field's cell, or every cell after a throw, keeps the
// default empty entry.
void TableModel::readRow(int row, std::vector<ShownCell>& cells) const {
    const int columns = static_cast<int>(columns_.size());
    cells.assign(static_cast<std::size_t>(columns), ShownCell{});
    try {
        std::optional<ds::RowPeek> peek;
        // The current row shows its edit buffer; any other row is read where it lies.
        if (row != currentRow())
            peek.emplace(*table_, row);
        for (int column = 0; column < columns; ++column) {
            const ds::Field* field = fieldAt(column);
            if (!field)
                continue;
            ShownCell& cell = cells[static_cast<std::size_t>(column)];
            cell.text = FieldText(*field, true);
            cell.style = cellStyle(index(row, column), *field);
        }
    } catch (const std::exception&) {
        // An unreadable row shows empty cells, as data() gives them.
    }
}

// A row's cells sit at row × columns in shown_; with 4 columns, row 2 starts at entry 8.
void TableModel::recordRow(int row) {
    const auto columns = columns_.size();
    if (shown_.size() != static_cast<std::size_t>(rows_) * columns)
        return; // unknown: the next refresh announces every cell anyway
    std::vector<ShownCell> cells;
    readRow(row, cells);
    std::move(cells.begin(), cells.end(),
              shown_.begin() + static_cast<std::ptrdiff_t>(row * columns));
}

void TableModel::announceChangedCells() {
    const int columns = static_cast<int>(columns_.size());
    if (rows_ <= 0 || columns == 0 || !table_)
        return;
    const auto width = static_cast<std::size_t>(columns);
    // Without a complete cache every cell counts as changed, so each row spans all columns and the
    // rows merge into one signal.
    const bool known = shown_.size() == static_cast<std::size_t>(rows_) * width;
    if (!known)
        shown_.assign(static_cast<std::size_t>(rows_) * width, ShownCell{});
    // Per row the span of columns that changed; rows in a run with the same span are
    // announced together.
    struct Span {
        int firstRow, lastRow, firstColumn, lastColumn;
    };
    std::vector<Span> spans;
    std::vector<ShownCell> cells;
    for (int row = 0; row < rows_; ++row) {
        readRow(row, cells);
        int first = -1, last = -1;
        for (int column = 0; column < columns; ++column) {
            ShownCell& shown = shown_[static_cast<std::size_t>(row) * width + column];
            if (known && shown == cells[static_cast<std::size_t>(column)])
                continue;
            shown = std::move(cells[static_cast<std::size_t>(column)]);
            if (first < 0)
                first = column;
            last = column;
        }
        if (first < 0)
            continue;
        // Rows merge only when they follow one another with the same span. With 3 columns, rows 0
        // and 1 changing in columns 1 to 2 and row 2 changing in column 0 give two signals.
        if (!spans.empty() && spans.back().lastRow == row - 1 &&
            spans.back().firstColumn == first && spans.back().lastColumn == last)
            spans.back().lastRow = row;
        else
            spans.push_back({row, row, first, last});
    }
    for (const Span& span : spans)
        emit dataChanged(index(span.firstRow, span.firstColumn),
                         index(span.lastRow, span.lastColumn));
}

} // namespace zrn::ui
