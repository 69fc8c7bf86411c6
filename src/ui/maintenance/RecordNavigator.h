#pragma once

#include "dataset/TableObserver.h"

#include <QWidget>

#include <array>
#include <functional>
#include <utility>

class QToolButton;

namespace zrn::ds {
class DataSource;
class Table;
} // namespace zrn::ds

namespace zrn::ui {

class TMaintenanceGrid;

//! Calls a function after every change a table tells its observers of.
class TableWatch : public ds::TableObserver {
public:
    explicit TableWatch(std::function<void()> changed) : changed_(std::move(changed)) {}
    //! Watches another table (or none).
    void watch(ds::Table* table);

private:
    void fieldChanged(ds::Table&, ds::Field&) override { changed_(); }
    void recordChanged(ds::Table&) override { changed_(); }
    void scrolled(ds::Table&) override { changed_(); }
    void stateChanged(ds::Table&) override { changed_(); }
    void rowsInserted(ds::Table&, int, int) override { changed_(); }
    void rowsRemoved(ds::Table&, int, int) override { changed_(); }
    void refreshed(ds::Table&) override { changed_(); }
    void tableDestroyed(ds::Table&) override { changed_(); }

    std::function<void()> changed_;
};

//! The record navigator under the grid: first, previous, next, last, insert, delete (after
//! the grid's confirmation), edit and cancel on the grid's table. A button is enabled only
//! when its move or command is possible; a typed but uncommitted cell is handed to its
//! field before the navigator moves, and a refused value stops the move.
class TRecordNavigator : public QWidget {
    Q_OBJECT
public:
    //! The buttons, in their order.
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Cancel, ButtonCount };

    explicit TRecordNavigator(TMaintenanceGrid* grid, QWidget* parent = nullptr);

    //! The button of a command.
    QToolButton* button(Button which) const { return buttons_[which]; }
    //! Follows the table the grid shows now (after the grid got another table).
    void Rebind();
    //! Sets the enabled state of every button from the table's position and state.
    void UpdateButtons();

private:
    void Run(Button which);

    TMaintenanceGrid* grid_;
    TableWatch watch_;
    std::array<QToolButton*, ButtonCount> buttons_{};
};

} // namespace zrn::ui
