#pragma once

#include <QObject>

#include <array>
#include <map>

class QModelIndex;
class QTableView;

namespace zrn::ui {

//! Keeps the columns of a table view as wide as their titles and the texts of their cells.
//!
//! A column is measured whole only when its title, the rows or the font change; a cell that
//! changed is measured only when its text could be wider than its column (a bound from the
//! widths of its characters decides), so a change of a few values costs no layout. A changed
//! value only ever widens its column: the table does not jump while values are typed. A width
//! the user dragged stays as long as the column's texts fit in it. The cells are text in the
//! view's font or its bold; a long table is measured whole over its first rows only (the
//! header's resize-contents precision), its changed cells wherever they are.
class ContentColumns : public QObject {
    Q_OBJECT
public:
    //! Follows the view's model, which must be set; the view owns this object.
    explicit ContentColumns(QTableView* view);

    //! The least width of a column, whatever its texts (0: none); fits the column again.
    void setMinimumWidth(int column, int width);
    //! Fits every column to its title and texts (narrower too, down to a dragged width).
    void fitAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumns(int first, int last);
    void cellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    //! The width the column needs for its title and every cell, measured.
    int neededWidth(int column);
    //! The width a cell needs, measured.
    int cellWidth(const QModelIndex& index) const;
    //! A width the text surely fits in, or -1 when its characters give no bound.
    int textBound(const QString& text) const;
    void setWidth(int column, int width);
    void measureCharacters();
    void reset();

    QTableView* view_;
    std::map<int, int> minimum_;
    std::map<int, int> dragged_;
    std::array<int, 128> advance_{};
    int margin_ = 0;
    int columns_ = 0;
    bool resizing_ = false;
    bool dragging_ = false;
};

} // namespace zrn::ui
