/*
 * Shows the belt calculation results: friction values, a results grid with shaft deflections
 * beside their maxima, a read-only table of load zones, and a graph window opened on demand.
 * ModuleChanged moves a RecordFollower to three tables of the current data module and points the
 * load table at cds_load_zones. Every notification from those tables schedules one deferred graph
 * redraw, which happens only while a graph window exists. LoadTitles puts translated group
 * headings, set by Relabel, above the load table's field titles.
 */
#include "ui/belt/Mat_uitv.h"

#include "belt/MatGraph.h"
#include "belt/d_mat.h"
#include "common/TextHelpers.h"
#include "dataset/Table.h"
#include "dataset/TableObserver.h"
#include "lang/TaalComponent.h"
#include "ui/app/ImageList.h"
#include "ui/belt/f_graf_mat.h"
#include "ui/common/ContentColumns.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/MdiChild.h"
#include "ui/common/TDBText.h"
#include "ui/common/TableModel.h"
#include "ui/lang/TaalAction.h"
#include "ui/lang/TaalLabel.h"
#include "ui/lang/TaalQt.h"
#include "ui/module/FieldRows.h"
#include "ui/module/WindowParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMenuBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace zrn::ui {

// ---- following the record ----

// Every change of the record, its layout rows or its load rows redraws an open graph, once
// the change is complete.
class TMat_uitvoer::RecordFollower : public ds::TableObserver {
public:
    // The follower keeps a reference to the window that owns it through follower_.
    explicit RecordFollower(TMat_uitvoer& window) : window_(window) {}

    // All four notifications do the same thing; ScheduleGraphUpdate merges a burst of them into
    // one redraw.
    void fieldChanged(ds::Table&, ds::Field&) override { window_.ScheduleGraphUpdate(); }
    void recordChanged(ds::Table&) override { window_.ScheduleGraphUpdate(); }
    void scrolled(ds::Table&) override { window_.ScheduleGraphUpdate(); }
    void refreshed(ds::Table&) override { window_.ScheduleGraphUpdate(); }

private:
    TMat_uitvoer& window_;
};

// The load table's titles: the heading of a column group over the unit title of the field.
class TMat_uitvoer::LoadTitles : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Views are told that every column header changed; without a source model there are no columns
    // to report.
    void SetHeadings(QStringList headings) {
        headings_ = std::move(headings);
        if (sourceModel())
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

    // Only horizontal display titles change: for example, heading Zone over field title index
    // gives "Zone\nindex".
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        const QVariant title = QIdentityProxyModel::headerData(section, orientation, role);
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return title;
        // Sections beyond the list of headings get an empty first line, so all titles keep two
        // lines.
        const QString heading = section < headings_.size() ? headings_[section] : QString();
        return heading + QLatin1Char('\n') + title.toString();
    }

private:
    QStringList headings_;
};

// ---- creation ----

TMat_uitvoer::TMat_uitvoer(QWidget* parent)
    : ModuleResultsWindow(
          {"Mat_uitvoer", "S_BELT_CALCULATION_RESULTS", QStringLiteral("Belt calculation results")},
          parent),
      follower_(std::make_unique<RecordFollower>(*this)) {
    // Two actions share one text: the one with an image goes on the toolbar and the one without an
    // image goes in the menu, and both open the graph.
    act_graph = NewAction("act_graph", "S_GRAPH", "&Graph", this, ImageList::Graph);
    act_graph_no_image = NewAction("act_graph_no_image", "S_GRAPH", "&Graph", this);
    for (QAction* action : {act_graph, act_graph_no_image})
        connect(action, &QAction::triggered, this,
                [this] { guarded(this, [this] { act_graphExecute(); }); });
    MenuBar()->addAction(act_graph_no_image);
    ToolBar1->addAction(act_graph);
    BuildForm();
}

TMat_uitvoer::~TMat_uitvoer() {
    // The graph window has no Qt parent, so the results window deletes it here; deleting a null
    // pointer does nothing.
    delete graph_.data();
    follower_.reset();
}

belt::Tdm_mat* TMat_uitvoer::DataModule() const {
    // The result is null while no module is set, and every caller checks for that.
    return static_cast<belt::Tdm_mat*>(Module());
}

void TMat_uitvoer::BuildForm() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("pnl_client"));
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(6);
    // Left the friction and the load table, right the results and the remarks.
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(BuildFrictionGroup());
    left->addWidget(BuildLoadGroup());
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(BuildResultsGroup());
    right->addWidget(BuildRemarksGroup(4), 1);
    columns->addLayout(left);
    columns->addLayout(right, 1);
    column->addLayout(columns, 1);
    FinishForm(client);
}

QWidget* TMat_uitvoer::BuildFrictionGroup() {
    grp_friction = NewGroup("grp_friction", this);
    QGridLayout* grid = NewValueGrid(NewGroupBody(grp_friction));
    // Each pair gives a caption key and the output field shown beside it.
    AddValueRows(*grid, {{"S_PRODUCT_TO_BELT", "uit_wrijf_product"},
                         {"S_BELT_TO_SUPPORT_UPPER_PAR", "uit_wrijf_boven"},
                         {"S_BELT_TO_SUPPORT_LOWER_PAR", "uit_wrijf_onder"}});
    return grp_friction;
}

QWidget* TMat_uitvoer::BuildResultsGroup() {
    grp_results = NewGroup("grp_results", this);
    QWidget* body = NewGroupBody(grp_results);
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(16);

    auto* first = new QWidget(body);
    QGridLayout* grid = NewValueGrid(first);
    AddValueRows(*grid, {
                            {"S_MAX_WORKING_LOAD", "uit_max_belasting", "N/M"},
                            {"S_BELT_LOAD", "uit_werk_belasting", "N/M"},
                            {"S_TORQUE", "uit_draaimoment", "NM"},
                            {"S_RPM", "uit_omwentelingen", nullptr, "1/min"},
                            {"S_SHAFT_POWER", "uit_vermogen_as", "WATT"},
                            {"S_MOTOR_POWER_(EFF_75%)", "uit_motorvermogen", "WATT"},
                            {"S_BELT_WEIGHT", "uit_matgewicht", "KG/M2"},
                            {"S_THERMAL_LENGTH_EXPANSION", "uit_uitzetting_lengte", "MM"},
                            {"S_THERMAL_WIDTH_EXPANSION", "uit_uitzetting_breedte", "MM"},
                            {"S_TOTAL_BELT_LENGTH", "uit_lengte_mat", "M"},
                            {"S_NR_OF_PRODUCTS_ON_CONVEY", "uit_product_op_baan"},
                            {"S_NR_SPROCKETS_DRIVE", "uit_aandrijf_wielen"},
                            {"S_NR_SPROCKETS_IDLER", "uit_retour_wielen"},
                            {"S_NR_BEARINGS_DRIVE", "uit_lagers_aandrijfas"},
                            {"S_NR_BEARINGS_IDLER", "uit_lagers_retouras"},
                        });
    columns->addWidget(first);

    // The shafts: each value with its allowed maximum beside it.
    auto* second = new QWidget(body);
    auto* secondColumn = new QVBoxLayout(second);
    secondColumn->setContentsMargins(0, 0, 0, 0);
    auto* shafts = new QWidget(second);
    QGridLayout* shaftGrid = NewValueGrid(shafts);
    // The torsion row has no unit code and shows this degree sign instead.
    const QString degree = QString::fromUtf8("\u00B0");
    struct Shaft {
        const char* key;
        const char* value;
        const char* maximum;
        const char* unit; // unit code; null: the degree sign
    };
    const Shaft shaftRows[] = {
        {"S_DEFLECTION_DRIVE_SHAFT", "uit_doorbuiging_aandrijfas", "uit_max_doorbuiging_aandrijfas",
         "MM"},
        {"S_DEFLECTION_IDLER_SHAFT", "uit_doorbuiging_retouras", "uit_max_doorbuiging_retouras",
         "MM"},
        {"S_TORSION_DRIVE_SHAFT", "uit_hoekverdraaiing", "uit_max_hoekverdraaiing", nullptr},
    };
    // Each call makes a new label, because each grid cell needs its own widget; a null code gives
    // the degree sign.
    const auto unitOf = [&](const char* code, QWidget* parent) -> QWidget* {
        if (code)
            return NewUnitLabel(code, parent);
        return NewFixedUnit(degree, parent);
    };
    // The maximum caption spans the two maximum columns in row 0, so the shaft rows start at row
    // 1.
    shaftGrid->addWidget(NewCaption("S_MAXIMUM", shafts), 0, 3, 1, 2);
    int row = 1;
    // Each row holds a caption, value, unit, maximum and unit again; the three rows fill rows 1 to
    // 3, and the startup factor follows in row 4 with no unit or maximum.
    for (const Shaft& entry : shaftRows) {
        shaftGrid->addWidget(NewCaption(entry.key, shafts), row, 0);
        shaftGrid->addWidget(NewValue(entry.value, shafts), row, 1);
        shaftGrid->addWidget(unitOf(entry.unit, shafts), row, 2);
        shaftGrid->addWidget(NewValue(entry.maximum, shafts), row, 3);
        shaftGrid->addWidget(unitOf(entry.unit, shafts), row, 4);
        ++row;
    }
    shaftGrid->addWidget(NewCaption("S_STARTUP_FACTOR", shafts), row, 0);
    shaftGrid->addWidget(NewValue("uit_opstartfactor", shafts), row, 1);
    secondColumn->addWidget(shafts);
    secondColumn->addStretch(1);
    columns->addWidget(second, 1);
    return grp_results;
}

QWidget* TMat_uitvoer::BuildLoadGroup() {
    grp_load = NewGroup("grp_load", this);
    QWidget* body = NewGroupBody(grp_load);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // The table shows six fields, one column each, and cannot be edited.
    auto* model = new TableModel(this);
    model->setReadOnly(true);
    model->setFieldNames(
        {"index", "strength", "continue", "continue_perc", "startup", "startup_perc"});
    loadTitles_ = new LoadTitles(this);
    loadTitles_->setSourceModel(model);
    grd_load = new QTableView(body);
    grd_load->setObjectName(QStringLiteral("grd_load"));
    grd_load->setModel(loadTitles_);
    grd_load->verticalHeader()->hide();
    grd_load->setSelectionMode(QAbstractItemView::NoSelection);
    grd_load->setFocusPolicy(Qt::NoFocus);
    grd_load->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd_load->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    grd_load->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grd_load->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every pass may write wider values (an overload of 1000 %): the columns follow them.
    new ContentColumns(grd_load);
    grd_load->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grd_load->verticalHeader()->setDefaultSectionSize(grd_load->fontMetrics().height() + 6);
    column->addWidget(grd_load);
    return grp_load;
}

// ---- wiring ----

void TMat_uitvoer::ModuleChanged() {
    // The list is copied first because detaching changes the follower's list of observed tables
    // during the loop.
    for (ds::Table* table : std::vector<ds::Table*>(follower_->observedTables()))
        table->detach(*follower_);
    belt::Tdm_mat* module = DataModule();
    auto* model = static_cast<TableModel*>(loadTitles_->sourceModel());
    // With no module, the load table is emptied and no tables are observed.
    model->setTable(module ? &module->cds_load_zones : nullptr);
    if (module) {
        // Input, zone layout and load zone changes all lead to a graph redraw.
        module->cds_invoer.attach(*follower_);
        module->cds_invoer_zones.attach(*follower_);
        module->cds_load_zones.attach(*follower_);
    }
}

void TMat_uitvoer::TaalComponentChanged(lang::TTaalComponent* service) {
    // Only an open graph is updated; GraphWindow gives a new graph the current language when it
    // creates it.
    if (graph_)
        graph_->SetTaalComponent(service);
}

void TMat_uitvoer::ImagesChanged(const ImageList& images) {
    if (graph_)
        graph_->SetImages(images);
}

void TMat_uitvoer::Relabel(lang::ITaalSubject& subject) {
    const auto text = [&](const char* key) {
        return TaalToQt(common::CapitalizeFirst(lang::TaalText(subject, key)));
    };
    grp_friction->setTitle(text("S_COEFFICIENT_OF_FRICTION"));
    grp_results->setTitle(text("S_BELT_CALCULATION_RESULTS"));
    grp_load->setTitle(text("S_TABLE_OF_LOAD_INFORMATION"));
    // The two percentage columns get no heading, so their headers show an empty line over the
    // field title.
    loadTitles_->SetHeadings({text("S_ZONE"), text("S_STRENGTH"), text("S_CONTINUOUS"), QString(),
                              text("S_STARTMINUSUP"), QString()});
}

// ---- the graph ----

Tfrm_graf_mat& TMat_uitvoer::GraphWindow() {
    // The graph is created on first use with the window's icon, language and images.
    if (!graph_) {
        auto* graph = new Tfrm_graf_mat(nullptr);
        graph_ = graph;
        graph->setWindowIcon(windowIcon());
        graph->SetTaalComponent(TaalComponent());
        if (const ImageList* images = Images())
            graph->SetImages(*images);
    }
    return *graph_;
}

Tfrm_graf_mat* TMat_uitvoer::ExistingGraphWindow() const {
    return graph_.data();
}

void TMat_uitvoer::act_graphExecute() {
    Tfrm_graf_mat& graph = GraphWindow();
    // Opening the graph draws it at once instead of waiting for a record change.
    ShowBeside(&graph, this);
    UpdateGraph();
}

void TMat_uitvoer::ScheduleGraphUpdate() {
    // The pending flag merges many changes into one redraw; for example, ten field changes in one
    // pass give one timer, and with no graph no timer is started.
    if (graphUpdatePending_ || !graph_)
        return;
    graphUpdatePending_ = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before drawing, so a change made during the redraw schedules another
        // one.
        graphUpdatePending_ = false;
        guarded(this, [this] { UpdateGraph(); });
    });
}

void TMat_uitvoer::UpdateGraph() {
    // Both a module and an open graph are needed; the deferred call can find either one gone.
    if (!DataModule() || !graph_)
        return;
    graph_->ShowSeries(belt::GraphSeries(*DataModule()));
    // The not-current text is shown next to the series drawn from the same module.
    graph_->ShowNotCurrent(NotCurrentText());
}

} // namespace zrn::ui
