#pragma once

#include "dataset/DataSource.h"
#include "dataset/TableObserver.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace zrn::ds {
class Field;
class Table;
} // namespace zrn::ds

namespace zrn::ui {

//! How one grid cell looks; an unset colour keeps the grid's own.
struct CellStyle {
    QColor foreground; //!< text colour
    QColor background; //!< cell colour
    bool bold = false; //!< bold text
    bool operator==(const CellStyle&) const = default;
};

//! The item model of a table for grids and list controls; it owns no data.
//!
//! Columns are the table's visible fields (or a given list of field names), rows its visible
//! rows, in the table's order. Cells give the display text (DisplayRole) and the edit text
//! (EditRole); writing a cell goes through Field::setText on that row, so every field rule
//! runs, and a refused value shows its message. Titles are the display labels, a "~" in one
//! breaking it over two lines. Cells of a read-only field or table are not editable and are
//! greyed. The model follows the table: inserted and removed rows, refreshes (open, close,
//! filter, order, load) and field changes, announcing each to Qt as it must.
//!
//! The row count the model reports is the one it has announced, so a view asking between a
//! change of the table and its notification never reads past the end. A refresh that keeps
//! the rows and columns announces only the cells whose text or style differs from what the
//! views were last told, so they repaint (and measure) only those.
class TableModel : public QAbstractTableModel, public ds::TableObserver {
    Q_OBJECT
public:
    //! Gives the style of a cell. It runs while the cell's row is the table's active row, so
    //! it may read any field of that row.
    using CellStyleHook = std::function<void(const ds::Field& field, int row, CellStyle& style)>;

    explicit TableModel(QObject* parent = nullptr);
    ~TableModel() override;

    //! Shows a table (writes go through a data source of the model's own, auto edit on).
    void setTable(ds::Table* table);
    //! Shows the table of the caller's data source (its auto-edit switch applies).
    void setDataSource(ds::DataSource* source);
    //! The table shown, or null.
    ds::Table* table() const { return table_; }
    //! Shows these fields as the columns, in this order; an empty list shows the visible
    //! fields of the table.
    void setFieldNames(std::vector<std::string> fieldNames);
    //! The names of the fields in the columns.
    const std::vector<std::string>& columnFieldNames() const { return columns_; }
    //! The field of a column, or null.
    ds::Field* fieldAt(int column) const;
    //! The column showing a field (names compare without regard to case), or -1.
    int columnOf(std::string_view fieldName) const;

    //! The one-line hints of the columns, by field name: each column's title and cells give
    //! their hint as tool tip and status tip.
    void setColumnHints(std::map<std::string, QString> hints) { hints_ = std::move(hints); }

    //! Makes every cell read-only (a results grid) without greying it.
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    //! True when every cell is read-only.
    bool readOnly() const { return readOnly_; }
    //! Sets the per-cell style hook (an empty function removes it).
    void setCellStyleHook(CellStyleHook hook);
    //! Draws the titles of the fields the table is ordered by in bold (off by default).
    void setOrderTitleBold(bool bold);
    //! True when the column's field is one the table is ordered by.
    bool isOrderColumn(int column) const;
    //! The window that messages about refused values are shown over.
    void setMessageParent(QWidget* parent) { messageParent_ = parent; }
    //! True when the last setData was refused by the field.
    bool lastWriteRefused() const { return lastWriteRefused_; }
    //! Forgets the last refusal (before handing an editor's text to the model).
    void clearLastWriteRefused() { lastWriteRefused_ = false; }

    //! The row of the table's current row, or -1.
    int currentRow() const;
    //! Moves the table's current row to a row (the move may post an open edit). False when
    //! that was refused; the message has been shown.
    bool setCurrentRow(int row);
    //! Reads the columns and rows again (after fields were shown or hidden).
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    //! True when the cell's field and table accept writes (whatever the model's own switch).
    bool cellWritable(int column) const;

signals:
    //! The table's current row moved to row (-1: none).
    void currentRowChanged(int row);

private:
    void fieldChanged(ds::Table& table, ds::Field& field) override;
    void recordChanged(ds::Table& table) override;
    void scrolled(ds::Table& table) override;
    void stateChanged(ds::Table& table) override;
    void rowsAboutToBeInserted(ds::Table& table, int first, int count) override;
    void rowsInserted(ds::Table& table, int first, int count) override;
    void rowsAboutToBeRemoved(ds::Table& table, int first, int count) override;
    void rowsRemoved(ds::Table& table, int first, int count) override;
    void refreshed(ds::Table& table) override;
    void tableDestroyed(ds::Table& table) override;

    void bind(ds::Table* table);
    void resetColumns();
    //! The columns the table gives now: the requested names, else its visible, flat fields.
    std::vector<std::string> WantedColumns() const;
    void currentRowDataChanged();
    //! Announces every cell (after a change that may touch any of them).
    void allDataChanged();
    QVariant cellData(const QModelIndex& index, const ds::Field& field, int role) const;
    CellStyle cellStyle(const QModelIndex& index, const ds::Field& field) const;

    //! What a cell showed when the views were last told about it.
    struct ShownCell {
        QString text;
        CellStyle style;
        bool operator==(const ShownCell&) const = default;
    };
    //! The cells of a row as they show now (the row is made the peeked one).
    void readRow(int row, std::vector<ShownCell>& cells) const;
    //! Records a row as shown (when the views are told about the whole row).
    void recordRow(int row);
    //! Announces the cells of the refreshed rows whose text or style changed.
    void announceChangedCells();

    ds::DataSource ownSource_;
    ds::DataSource* source_ = nullptr;
    ds::Table* table_ = nullptr;
    std::vector<std::string> requestedColumns_;
    std::vector<std::string> columns_;
    int rows_ = 0;
    int pendingInsert_ = 0;
    int pendingRemove_ = 0;
    std::map<std::string, QString> hints_;
    bool readOnly_ = false;
    bool orderTitleBold_ = false;
    bool lastWriteRefused_ = false;
    CellStyleHook styleHook_;
    QWidget* messageParent_ = nullptr;
    //! The cells as the views were last told, row by row; empty when unknown (then the next
    //! refresh announces every cell).
    std::vector<ShownCell> shown_;
};

} // namespace zrn::ui
