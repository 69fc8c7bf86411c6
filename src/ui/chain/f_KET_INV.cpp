/*
 * Builds the chain calculation's input window on a Tdm_ketting module, with two field groups on
 * the left and the conveyor layout grid on the right. Edits and lookup combos are bound by field
 * name to the module's input record. Friction overrides follow the material codes, and a field
 * watcher on the chain type keeps the curve combo and the layout grid in step with whether the
 * chain runs curves. Finishing the layout starts the results calculation. Entering products per
 * hour sends the cursor past the speed. A registration object links the Chain module to this
 * window.
 */
#include "ui/chain/f_KET_INV.h"

#include "chain/d_ketting.h"
#include "common/TextHelpers.h"
#include "dataset/Field.h"
#include "dataset/Table.h"
#include "lang/TaalComponent.h"
#include "ui/app/ImageList.h"
#include "ui/app/ModuleRegistry.h"
#include "ui/chain/f_ket_uitv.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/TDBEdit.h"
#include "ui/common/TDBLookupComboBox.h"
#include "ui/lang/TaalLabel.h"
#include "ui/lang/TaalQt.h"
#include "ui/module/CurveLayoutGrid.h"
#include "ui/module/FieldRows.h"
#include "ui/module/FieldWatcher.h"
#include "ui/module/FrictionOverrides.h"
#include "ui/module/WindowParts.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace zrn::ui {

namespace {

//! A fixed-width number edit: wide enough for the values of the form, not wider.
constexpr int kEditWidth = 90;
//! The column of a form grid that takes the spare width.
constexpr int kStretchColumn = 4;

//! An edit that shows what the calculation takes from the chain: no input, Tab passes it.
TDBEdit* NewShownEdit(const char* name, QWidget* parent) {
    // The edit is read-only and out of the focus chain, so Tab skips it. SetTabOrder leaves these
    // edits out as well.
    TDBEdit* edit = NewEdit(name, parent, kEditWidth);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

} // namespace

// ---- creation ----

TFrm_Ket_Invoer::TFrm_Ket_Invoer(QWidget* parent)
    : ModuleInputWindow(std::make_unique<chain::Tdm_ketting>(),
                        {"Frm_Ket_Invoer", "S_CHAIN_CALCULATION_PROGRAM",
                         QStringLiteral("Chain Calculation Program"), ImageList::Chain,
                         QStringLiteral("KET-files|*.KET|All Files|*.*"), QStringLiteral("KET"),
                         "S_CLEAR_LAYOUT", "&Clear lay-out"},
                        parent) {
    // The widgets must exist before the tab chain and the bindings refer to them. The overrides
    // and watcher below then use the bound edits and the friction caption.
    QWidget* client = BuildForm();
    SetTabOrder();
    BindControls();
    overrides_ = std::make_unique<FrictionOverrides>(DataModule(), lbl_friction);
    overrides_->AddGuideMaterials(edt_frc_mat_code_curve, edt_frc_mat_code_upper,
                                  edt_frc_mat_code_return, edt_frc_mat_code_product);
    overrides_->Watch();
    // Only the chain-type field is watched, since a new chain type decides again whether curves
    // are allowed.
    watcher_ = std::make_unique<FieldWatcher>(DataModule().cds_invoer,
                                              std::vector<std::string>{"ketting"});
    watcher_->onChanged = [this](ds::Field& field) {
        guarded(this, [&] { FieldChanged(field.name()); });
    };
    // A replaced record only refreshes the curve combo; single field changes go through
    // FieldChanged.
    watcher_->onReplaced = [this] { UpdateCurveList(); };
    connect(ebProdperhour, &TDBEdit::committed, this, [this] { ProductsPerHourTyped(); });
    // FinishForm takes the widget that BuildForm returned and runs last, after the form is built
    // and bound.
    FinishForm(client);
}

TFrm_Ket_Invoer::~TFrm_Ket_Invoer() {
    // The watchers observe the module's record: they go before the module.
    watcher_.reset();
    overrides_.reset();
}

chain::Tdm_ketting& TFrm_Ket_Invoer::DataModule() const {
    // The cast holds because the constructor handed the base class a Tdm_ketting.
    return static_cast<chain::Tdm_ketting&>(Module());
}

Tfrm_ket_uitv& TFrm_Ket_Invoer::ResultsWindow() {
    // The cast holds for windows made by CreateResultsWindow, which makes a Tfrm_ket_uitv.
    return static_cast<Tfrm_ket_uitv&>(ModuleInputWindow::ResultsWindow());
}

Tfrm_ket_uitv* TFrm_Ket_Invoer::ExistingResultsWindow() const {
    return static_cast<Tfrm_ket_uitv*>(ModuleInputWindow::ExistingResultsWindow());
}

ModuleResultsWindow* TFrm_Ket_Invoer::CreateResultsWindow() {
    // Made without a parent, so it becomes a top-level window of its own.
    return new Tfrm_ket_uitv(nullptr);
}

QWidget* TFrm_Ket_Invoer::BuildForm() {
    QHBoxLayout* columns = NewFormColumns(this);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildChainGroup());
    left->addWidget(BuildProductGroup());
    // The stretch keeps both groups at the top of the left column. The layout group takes the
    // spare width through its factor of 1.
    left->addStretch(1);
    columns->addLayout(left);
    columns->addWidget(BuildLayoutGroup(), 1);
    return columns->parentWidget();
}

QWidget* TFrm_Ket_Invoer::BuildChainGroup() {
    grp_chain = NewGroup("grp_chain", this);
    QGridLayout* grid = NewFormGrid(grp_chain, kStretchColumn);
    QWidget* body = grid->parentWidget();
    ebProject = NewEdit("ebProject", body, kEditWidth);
    // The project name starts at twice the usual width and may grow without limit; the material
    // edit below is held at exactly twice.
    ebProject->setMinimumWidth(kEditWidth * 2);
    ebProject->setMaximumWidth(QWIDGETSIZE_MAX);
    cbChaintype = NewCombo("cbChaintype", body);
    ebWidth = NewShownEdit("ebWidth", body);
    ebMaterial = NewShownEdit("ebMaterial", body);
    ebMaterial->setFixedWidth(kEditWidth * 2);
    cbCurve = NewCombo("cbCurve", body);
    cbUpper = NewCombo("cbUpper", body);
    cbReturn = NewCombo("cbReturn", body);
    cbProduct = NewCombo("cbProduct", body);
    edt_frc_mat_code_curve = NewEdit("edt_frc_mat_code_curve", body, kEditWidth);
    edt_frc_mat_code_upper = NewEdit("edt_frc_mat_code_upper", body, kEditWidth);
    edt_frc_mat_code_return = NewEdit("edt_frc_mat_code_return", body, kEditWidth);
    edt_frc_mat_code_product = NewEdit("edt_frc_mat_code_product", body, kEditWidth);
    lbl_friction = NewFrictionCaption(body);

    AddWideFieldRow(*grid, 0, "S_PROJECTNAME", ebProject, 3);
    AddFieldRow(*grid, 1, "S_CHAINTYPE", cbChaintype);
    AddFieldRow(*grid, 2, "S_MINUS_WIDTH", ebWidth, NewUnitLabel("MM", body));
    AddFieldRow(*grid, 3, "S_MINUS_MATERIAL", ebMaterial);
    // The friction caption heads the friction code column, above the four material rows that start
    // at row 4.
    grid->addWidget(lbl_friction, 3, 3);
    AddMaterialRows(*grid, 4,
                    {{"S_CURVE", cbCurve, edt_frc_mat_code_curve},
                     {"S_STRAIGHT_UPPER_PART", cbUpper, edt_frc_mat_code_upper},
                     {"S_STRAIGHT_RETURN_PART", cbReturn, edt_frc_mat_code_return},
                     {"S_MATERIAL_PRODUCT", cbProduct, edt_frc_mat_code_product}},
                    kEditWidth);
    return grp_chain;
}

QWidget* TFrm_Ket_Invoer::BuildProductGroup() {
    grp_product = NewGroup("grp_product", this);
    QGridLayout* grid = NewFormGrid(grp_product, kStretchColumn);
    QWidget* body = grid->parentWidget();
    ebProdperhour = NewEdit("ebProdperhour", body, kEditWidth);
    ebSpeed = NewEdit("ebSpeed", body, kEditWidth);
    cbSmering = NewCombo("cbSmering", body);
    ebTracks = NewEdit("ebTracks", body, kEditWidth);
    cbSprocket = NewCombo("cbSprocket", body);
    ebProddiameter = NewEdit("ebProddiameter", body, kEditWidth);
    ebProdweight = NewEdit("ebProdweight", body, kEditWidth);
    ebHeight = NewEdit("ebHeight", body, kEditWidth);
    // Rows are counted by row++ from 0, so inserting a line here moves every later row down.
    int row = 0;
    AddFieldRow(*grid, row++, "S_PRODUCT_/_HOUR", ebProdperhour);
    AddFieldRow(*grid, row++, "S_CHAINSPEED", ebSpeed, NewUnitLabel("M/MIN", body));
    AddFieldRow(*grid, row++, "S_LUBRICATION", cbSmering);
    AddFieldRow(*grid, row++, "S_NR_OF_TRACKS", ebTracks);
    AddFieldRow(*grid, row++, "S_SPROCKET_SIZE", cbSprocket);
    AddFieldRow(*grid, row++, "S_DIAMETER_PRODUCT", ebProddiameter, NewUnitLabel("MM", body));
    AddFieldRow(*grid, row++, "S_WEIGHT_PRODUCT", ebProdweight, NewUnitLabel("GR", body));
    AddFieldRow(*grid, row++, "S_HEIGHT_DIFFERENCE", ebHeight, NewUnitLabel("MM", body));
    return grp_product;
}

QWidget* TFrm_Ket_Invoer::BuildLayoutGroup() {
    grp_layout = NewGroup("grp_layout", this);
    grd_layout = NewCurveLayoutGrid(grp_layout);
    // The connection is queued, so the results are worked out after the grid's signal has
    // returned, not while the grid is still handling the edit.
    connect(
        grd_layout, &CurveLayoutGrid::inputFinished, this,
        [this] { guarded(this, [this] { act_resultsExecute(); }); }, Qt::QueuedConnection);
    return grp_layout;
}

void TFrm_Ket_Invoer::SetTabOrder() {
    // Each material combo is followed by its friction code edit in the tab order.
    SetTabChain({ebProject, cbChaintype, cbCurve, edt_frc_mat_code_curve, cbUpper,
                 edt_frc_mat_code_upper, cbReturn, edt_frc_mat_code_return, cbProduct,
                 edt_frc_mat_code_product, ebProdperhour, ebSpeed, cbSmering, ebTracks, cbSprocket,
                 ebProddiameter, ebProdweight, ebHeight, grd_layout});
}

void TFrm_Ket_Invoer::BindControls() {
    BindEdits({{ebProject, "project"},
               {ebWidth, "breedte"},
               {ebMaterial, "materiaal"},
               {edt_frc_mat_code_curve, "frc_mat_code_curve"},
               {edt_frc_mat_code_upper, "frc_mat_code_upper"},
               {edt_frc_mat_code_return, "frc_mat_code_return"},
               {edt_frc_mat_code_product, "frc_mat_code_product"},
               {ebProdperhour, "product_per_uur"},
               {ebSpeed, "matsnelheid"},
               {ebTracks, "aantal_rijen"},
               {ebProddiameter, "product_diameter"},
               {ebProdweight, "product_gewicht"},
               {ebHeight, "hoogteverschil"}});
    BindLookups({{cbChaintype, "ketting"},
                 {cbCurve, "c_mat_code"},
                 {cbUpper, "g_mat_code_upper"},
                 {cbReturn, "g_mat_code_return"},
                 {cbProduct, "p_mat_code"},
                 {cbSmering, "smering"},
                 {cbSprocket, "tandwiel_grootte"}});
    grd_layout->SetDataModule(&DataModule(),
                              {"lengte", "hoek", "radius", "accumulatie", "bezetting"});
    // The rule is passed as a function rather than a value, so the grid can ask about the chain
    // chosen at that moment instead of the one at binding time.
    grd_layout->SetCurvesAllowed([this] { return !DataModule().IsStraightChain(); });
}

// ---- language ----

void TFrm_Ket_Invoer::Relabel(lang::ITaalSubject& subject) {
    const auto text = [&](const char* key) { return lang::TaalText(subject, key); };
    // The first heading shows its text as the language file has it.
    grp_chain->setTitle(TaalToQt(text("S_CHAIN_AND_MATERIAL_SPECIF")));
    grp_product->setTitle(TaalToQt(common::CapitalizeFirst(text("S_PRODUCT_DETAILS_AND_CONVE"))));
    grp_layout->setTitle(TaalToQt(common::CapitalizeFirst(text("S_CONVEYOR_LAYOUT_FROM_IDLER"))));
    FitToWords(*lbl_friction, TaalToQt(text("S_COEFFICIENT_OF_FRICTION")), kEditWidth);
    // The sprocket texts are worked out in the language of the moment, and the data module
    // does not reopen their list: worked out again here, on the same sprocket.
    DataModule().cds_kettype_tandwiel.refresh();
}

void TFrm_Ket_Invoer::ProjectReplaced() {
    // After a new project, the curve combo and the friction edits are both brought in line with
    // the loaded record.
    UpdateCurveList();
    UpdateFrictionEdits();
}

// ---- data-change rules ----

void TFrm_Ket_Invoer::UpdateFrictionEdits() {
    // Does nothing while overrides_ is null, that is before the constructor creates it or after
    // the destructor resets it.
    if (overrides_)
        overrides_->UpdateFrictionEdits();
}

void TFrm_Ket_Invoer::UpdateCurveList() {
    // A chain that runs no curves needs no curve material (the module has emptied it).
    cbCurve->setEnabled(!DataModule().IsStraightChain());
}

void TFrm_Ket_Invoer::FieldChanged(const std::string& fieldName) {
    if (fieldName == "ketting") {
        UpdateCurveList();
        // Repaints the layout grid so its cells show whether curves are still allowed for the new
        // chain.
        grd_layout->viewport()->update();
    }
}

void TFrm_Ket_Invoer::ProductsPerHourTyped() {
    // Products per hour lead: the speed follows from them, so the cursor skips it.
    if (DataModule().Invoer("product_per_uur").isNull())
        return;
    QWidget* focus = QApplication::focusWidget();
    // Focus is moved only when it is on products per hour or on the speed; focus elsewhere is left
    // alone.
    if (focus != ebProdperhour && focus != ebSpeed)
        return;
    // The move is deferred to the event loop, so it happens after the commit and the key that
    // caused it have been handled. With cbSmering as context, the call is dropped if the combo is
    // gone. For example, with 1200 products per hour entered, focus on either edit goes on to the
    // lubrication combo.
    QTimer::singleShot(0, cbSmering, [this] { cbSmering->setFocus(Qt::TabFocusReason); });
}

namespace {

// The main window's Chain button and menu launch this window.
const RegisterModule registerChain(TModule::Chain,
                                   [](TZRN_main&) -> QWidget* { return new TFrm_Ket_Invoer; });

} // namespace

} // namespace zrn::ui
