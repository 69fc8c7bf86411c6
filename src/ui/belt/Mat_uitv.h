#pragma once

#include "ui/module/ModuleResultsWindow.h"

#include <QPointer>

#include <memory>

class QGroupBox;
class QTableView;

namespace zrn::belt {
class Tdm_mat;
}

namespace zrn::ui {

class Tfrm_graf_mat;

//! The belt results window: every result of the input record with its label and unit, the
//! load table per temperature zone and the warnings, the report commands and the graph.
//!
//! What always holds: it owns its graph window (created on first use, forgotten when
//! closed); every change of the record it shows redraws an open graph.
class TMat_uitvoer : public ModuleResultsWindow {
    Q_OBJECT
public:
    explicit TMat_uitvoer(QWidget* parent = nullptr);
    ~TMat_uitvoer() override;

    //! The belt module shown, or null.
    belt::Tdm_mat* DataModule() const;

    //! The graph window, created on first use and shown beside this window's frame.
    Tfrm_graf_mat& GraphWindow();
    //! The graph window if it exists, else null.
    Tfrm_graf_mat* ExistingGraphWindow() const;
    //! Refills the chart from the data module (nothing without a calculation or a graph).
    void UpdateGraph();
    //! Graph: shows the graph window and draws the current results.
    void act_graphExecute();

    // ---- components ----

    TTaalAction* act_graph = nullptr;          //!< Graph (toolbar)
    TTaalAction* act_graph_no_image = nullptr; //!< Graph (menu bar item)

    QGroupBox* grp_friction = nullptr; //!< "S_COEFFICIENT_OF_FRICTION"
    QGroupBox* grp_results = nullptr;  //!< "S_BELT_CALCULATION_RESULTS"
    QGroupBox* grp_load = nullptr;     //!< "S_TABLE_OF_LOAD_INFORMATION"
    QTableView* grd_load = nullptr;    //!< the load rows

protected:
    void ModuleChanged() override;
    void Relabel(lang::ITaalSubject& subject) override;
    void TaalComponentChanged(lang::TTaalComponent* service) override;
    void ImagesChanged(const ImageList& images) override;

private:
    class RecordFollower;
    class LoadTitles;

    void BuildForm();
    QWidget* BuildFrictionGroup();
    QWidget* BuildResultsGroup();
    QWidget* BuildLoadGroup();
    void ScheduleGraphUpdate();

    std::unique_ptr<RecordFollower> follower_;
    QPointer<Tfrm_graf_mat> graph_;
    LoadTitles* loadTitles_ = nullptr;
    bool graphUpdatePending_ = false;
};

} // namespace zrn::ui
