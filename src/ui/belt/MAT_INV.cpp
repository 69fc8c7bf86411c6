/*
 * Builds and runs the belt input form. The constructor lays out four groups in three columns and
 * sets the tab chain. It binds each edit, lookup box, check box, text and the zone grid to fields
 * of the data module's input table, and only after that starts a field watcher on the two material
 * codes. Choosing a material whose friction code matches W_ANDERS shows that material's friction
 * panel and proposes a coefficient of 1. Any other material clears the typed coefficient and hides
 * the panel. A load committed while the cursor moves to the weight clears the weight, and
 * finishing input in the zone grid calls act_resultsExecute.
 */
#include "ui/belt/MAT_INV.h"

#include "belt/d_mat.h"
#include "common/TextHelpers.h"
#include "dataset/Field.h"
#include "dataset/Table.h"
#include "lang/TaalComponent.h"
#include "ui/app/ImageList.h"
#include "ui/app/ModuleRegistry.h"
#include "ui/belt/MatZoneGrid.h"
#include "ui/belt/Mat_uitv.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/TDBCheckBox.h"
#include "ui/common/TDBEdit.h"
#include "ui/common/TDBLookupComboBox.h"
#include "ui/common/TDBText.h"
#include "ui/lang/TaalLabel.h"
#include "ui/lang/TaalQt.h"
#include "ui/module/FieldRows.h"
#include "ui/module/FieldWatcher.h"
#include "ui/module/WindowParts.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTimer>
#include <QVBoxLayout>

namespace zrn::ui {

namespace {

//! A fixed-width number edit: wide enough for the values of the form, not wider.
constexpr int kEditWidth = 110;
//! The column of a form grid that takes the spare width.
constexpr int kStretchColumn = 3;

} // namespace

// ---- creation ----

TMat_Invoer::TMat_Invoer(QWidget* parent)
    : ModuleInputWindow(std::make_unique<belt::Tdm_mat>(),
                        {"Mat_Invoer", "S_BELT_CALCULATION_PROGRAM",
                         QStringLiteral("Belt calculation program"), ImageList::Belt,
                         QStringLiteral("MAT-Files|*.MAT|All files|*.*"), QStringLiteral("MAT"),
                         "S_CLEAR_ZONES", "&Clear zones"},
                        parent) {
    // The controls must exist before SetTabOrder and BindControls use them, because every control
    // pointer stays null until its Build method creates it.
    QWidget* client = BuildForm();
    SetTabOrder();
    BindControls();
    // The watcher starts only after binding, so the first friction rule runs against bound
    // controls; it follows just the two material code fields of cds_invoer.
    watcher_ = std::make_unique<FieldWatcher>(DataModule().cds_invoer,
                                              std::vector<std::string>{"p_mat_code", "g_mat_code"});
    // The changed field's name tells MaterialChanged which friction field, panel and edit to use,
    // and the call runs inside guarded like the other handlers of these windows.
    watcher_->onChanged = [this](ds::Field& field) {
        guarded(this, [&] { MaterialChanged(field.name()); });
    };
    // A replacement only re-syncs the panels; unlike MaterialChanged, it never clears or proposes
    // a friction value.
    watcher_->onReplaced = [this] { SyncFrictionPanels(); };
    // The calculation fills the load from a typed weight; only a load the user types
    // replaces the weight.
    connect(edt_load, &TDBEdit::committed, this, [this] {
        // A load committed empty calls nothing, so clearing the load never clears the weight;
        // LoadTyped further requires that focus has moved to the weight edit.
        if (!DataModule().Invoer("belasting").isNull())
            LoadTyped();
    });
    // BuildForm returned the widget that holds the three columns, and that widget becomes the
    // window's client.
    FinishForm(client);
}

// The destructor is defined here rather than in the header, so the unique_ptr can destroy
// FieldWatcher, which the header only declares.
TMat_Invoer::~TMat_Invoer() = default;

belt::Tdm_mat& TMat_Invoer::DataModule() const {
    // The constructor handed the base a Tdm_mat, so the object Module returns is always of this
    // type and the static_cast holds.
    return static_cast<belt::Tdm_mat&>(Module());
}

TMat_uitvoer& TMat_Invoer::ResultsWindow() {
    // CreateResultsWindow below only ever makes a TMat_uitvoer, so this cast matches the object
    // the base creates.
    return static_cast<TMat_uitvoer&>(ModuleInputWindow::ResultsWindow());
}

TMat_uitvoer* TMat_Invoer::ExistingResultsWindow() const {
    // Before the results window is first created this returns null, because a static_cast of a
    // null pointer stays null.
    return static_cast<TMat_uitvoer*>(ModuleInputWindow::ExistingResultsWindow());
}

ModuleResultsWindow* TMat_Invoer::CreateResultsWindow() {
    // No Qt parent, so the results window is a top-level window rather than a child widget of this
    // form.
    return new TMat_uitvoer(nullptr);
}

QWidget* TMat_Invoer::BuildForm() {
    // The groups are parented to the widget behind the column layout, which is the widget returned
    // at the end.
    QHBoxLayout* columns = NewFormColumns(this);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildBeltGroup());
    left->addWidget(BuildProductGroup());
    // The stretch pushes the groups to the top of each column instead of spreading them over its
    // height.
    left->addStretch(1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(BuildConveyorGroup());
    middle->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(BuildZonesGroup());
    right->addStretch(1);
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);
    // The layout's parent widget is the client that the constructor passes to FinishForm.
    return columns->parentWidget();
}

QWidget* TMat_Invoer::BuildBeltGroup() {
    grp_belt = NewGroup("grp_belt", this);
    // Controls are created on the grid's own widget, so they sit inside the group box, and column
    // 3 takes the spare width.
    QGridLayout* grid = NewFormGrid(grp_belt, kStretchColumn);
    QWidget* body = grid->parentWidget();
    Edit1 = NewEdit("Edit1", body, kEditWidth);
    // The project name gets double the standard width, 2 × 110 = 220 px, overriding the width
    // passed to NewEdit.
    Edit1->setFixedWidth(kEditWidth * 2);
    cbx_mat = NewCombo("cbx_mat", body);
    Edit2 = NewEdit("Edit2", body, kEditWidth);
    Edit3 = NewEdit("Edit3", body, kEditWidth);
    AddFieldRow(*grid, 0, "S_PROJECTNAME", Edit1);
    AddFieldRow(*grid, 1, "S_BELTTYPE", cbx_mat);
    AddFieldRow(*grid, 2, "S_MINUS_LENGTH", Edit2, NewUnitLabel("M", body));
    AddFieldRow(*grid, 3, "S_MINUS_WIDTH", Edit3, NewUnitLabel("MM", body));
    return grp_belt;
}

QWidget* TMat_Invoer::BuildProductGroup() {
    grp_product = NewGroup("grp_product", this);
    QGridLayout* grid = NewFormGrid(grp_product, kStretchColumn);
    QWidget* body = grid->parentWidget();
    cbx_product = NewCombo("cbx_product", body);
    // The friction edit sits in its own panel so that SyncFrictionPanels can show or hide the edit
    // by toggling one widget.
    pnl_frc_prod = new QWidget(body);
    pnl_frc_prod->setObjectName(QStringLiteral("pnl_frc_prod"));
    auto* panel = new QHBoxLayout(pnl_frc_prod);
    panel->setContentsMargins(0, 0, 0, 0);
    edt_frc_prod = NewEdit("edt_frc_prod", pnl_frc_prod, kEditWidth);
    panel->addWidget(edt_frc_prod);
    edt_load = NewEdit("edt_load", body, kEditWidth);
    edt_weight = NewEdit("edt_weight", body, kEditWidth);
    edt_diameter = NewEdit("edt_diameter", body, kEditWidth);
    Edit7 = NewEdit("Edit7", body, kEditWidth);
    AddFieldRow(*grid, 0, "S_MATERIAL_PRODUCT", cbx_product);
    // The caption's buddy is the edit, not the panel; SyncFrictionPanels finds the caption through
    // this buddy and hides it together with the panel.
    AddFieldRow(*grid, 1, "S_COEFFICIENT_OF_FRICTION", pnl_frc_prod)->setBuddy(edt_frc_prod);
    AddFieldRow(*grid, 2, "S_LOAD", edt_load, NewUnitLabel("KG/M2", body));
    AddFieldRow(*grid, 3, "S_WEIGHT_PRODUCT", edt_weight, NewUnitLabel("GR", body));
    AddFieldRow(*grid, 4, "S_DIAMETER_PRODUCT", edt_diameter, NewUnitLabel("MM", body));
    AddFieldRow(*grid, 5, "S_OCCUPATION_PERCENTAGE", Edit7,
                NewFixedUnit(QStringLiteral("%"), body));
    return grp_product;
}

QWidget* TMat_Invoer::BuildConveyorGroup() {
    grp_conveyor = NewGroup("grp_conveyor", this);
    QGridLayout* grid = NewFormGrid(grp_conveyor, kStretchColumn);
    QWidget* body = grid->parentWidget();
    cbx_support = NewCombo("cbx_support", body);
    cbx_geleiding = NewCombo("cbx_geleiding", body);
    Edit13 = NewEdit("Edit13", body, kEditWidth);
    Edit8 = NewEdit("Edit8", body, kEditWidth);
    cbx_smering = NewCombo("cbx_smering", body);
    Edit9 = NewEdit("Edit9", body, kEditWidth);
    Edit10 = NewEdit("Edit10", body, kEditWidth);
    Edit11 = NewEdit("Edit11", body, kEditWidth);
    cbx_tandwiel = NewCombo("cbx_tandwiel", body);
    cbx_boring = NewCombo("cbx_boring", body);
    Edit12 = NewEdit("Edit12", body, kEditWidth);

    // The check box and the text beside it are bound to the same field in BindControls; the text
    // takes the row's spare width.
    auto* centre = new QWidget(body);
    auto* centreRow = new QHBoxLayout(centre);
    centreRow->setContentsMargins(0, 0, 0, 0);
    chk_centerdrive = new TDBCheckBox(centre);
    chk_centerdrive->setObjectName(QStringLiteral("chk_centerdrive"));
    txt_centerdrive = new TDBText(centre);
    txt_centerdrive->setObjectName(QStringLiteral("txt_centerdrive"));
    centreRow->addWidget(chk_centerdrive);
    centreRow->addWidget(txt_centerdrive, 1);

    pnl_frc_geleiding = new QWidget(body);
    pnl_frc_geleiding->setObjectName(QStringLiteral("pnl_frc_geleiding"));
    auto* panel = new QHBoxLayout(pnl_frc_geleiding);
    panel->setContentsMargins(0, 0, 0, 0);
    edt_frc_geleiding = NewEdit("edt_frc_geleiding", pnl_frc_geleiding, kEditWidth);
    panel->addWidget(edt_frc_geleiding);

    // A running row counter lets a row be inserted or moved without renumbering the rows after it.
    int row = 0;
    AddFieldRow(*grid, row++, "S_TYPE_OF_SUPPORT", cbx_support);
    AddFieldRow(*grid, row++, "S_WEARSTRIP_MATERIAL", cbx_geleiding);
    AddFieldRow(*grid, row++, "S_PRODUCT_/_HOUR", Edit13);
    AddFieldRow(*grid, row++, "S_BELTSPEED", Edit8, NewUnitLabel("M/MIN", body));
    AddFieldRow(*grid, row++, "S_LUBRICATION", cbx_smering);
    AddFieldRow(*grid, row++, "S_ACCUMULATION", Edit9, NewFixedUnit(QStringLiteral("%"), body));
    AddFieldRow(*grid, row++, "S_HEIGHT_DIFFERENCE", Edit10, NewUnitLabel("MM", body));
    AddFieldRow(*grid, row++, "S_NR_TEMP_ZONES", Edit11);
    AddFieldRow(*grid, row++, "S_SPROCKET_SIZE", cbx_tandwiel);
    AddFieldRow(*grid, row++, "S_DIAMETER_SHAFT", cbx_boring);
    AddFieldRow(*grid, row++, "S_LENGTH_SHAFT", Edit12, NewUnitLabel("MM", body));
    // The caption's buddy is the check box inside the row widget, so the label's mnemonic focuses
    // the box.
    AddFieldRow(*grid, row++, "S_CENTERDRIVE_(Y/N)", centre)->setBuddy(chk_centerdrive);
    // As with the product panel, this caption is found through its buddy edit and shown or hidden
    // with the panel.
    AddFieldRow(*grid, row++, "S_COEFFICIENT_OF_FRICTION", pnl_frc_geleiding)
        ->setBuddy(edt_frc_geleiding);
    return grp_conveyor;
}

QWidget* TMat_Invoer::BuildZonesGroup() {
    grp_zones = NewGroup("grp_zones", this);
    QWidget* body = NewGroupBody(grp_zones);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    grd_zones = new TMatZoneGrid(body);
    // The grid sizes itself to its rows and has no scroll bars, so every layout row stays visible;
    // rows are the font height plus 8 px, for example 24 px with a 16 px font.
    grd_zones->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    grd_zones->verticalHeader()->setDefaultSectionSize(grd_zones->fontMetrics().height() + 8);
    grd_zones->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grd_zones->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(grd_zones);
    // The warning text is bound to uit_invoerwarning in BindControls and shown bold, red and
    // word-wrapped below the grid.
    txt_invoerwarning = new TDBText(body);
    txt_invoerwarning->setObjectName(QStringLiteral("txt_invoerwarning"));
    txt_invoerwarning->setWordWrap(true);
    QFont bold = txt_invoerwarning->font();
    bold.setBold(true);
    txt_invoerwarning->setFont(bold);
    QPalette red = txt_invoerwarning->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    txt_invoerwarning->setPalette(red);
    column->addWidget(txt_invoerwarning);
    // The queued connection runs the results command only after inputFinished has returned and the
    // grid has finished its own handling.
    connect(
        grd_zones, &TMatZoneGrid::inputFinished, this,
        [this] { guarded(this, [this] { act_resultsExecute(); }); }, Qt::QueuedConnection);
    return grp_zones;
}

void TMat_Invoer::SetTabOrder() {
    // The chain follows the screen order: down the left column, then the middle one, with the zone
    // grid last.
    SetTabChain({Edit1,
                 cbx_mat,
                 Edit2,
                 Edit3,
                 cbx_product,
                 edt_frc_prod,
                 edt_load,
                 edt_weight,
                 edt_diameter,
                 Edit7,
                 cbx_support,
                 cbx_geleiding,
                 Edit13,
                 Edit8,
                 cbx_smering,
                 Edit9,
                 Edit10,
                 Edit11,
                 cbx_tandwiel,
                 cbx_boring,
                 Edit12,
                 chk_centerdrive,
                 edt_frc_geleiding,
                 grd_zones});
}

void TMat_Invoer::BindControls() {
    // Each edit is bound to the named field of the input record; the names must match fields of
    // cds_invoer.
    BindEdits({{Edit1, "project"},
               {Edit2, "lengte"},
               {Edit3, "breedte"},
               {edt_frc_prod, "frc_prod_afw"},
               {edt_load, "belasting"},
               {edt_weight, "gewicht"},
               {edt_diameter, "diameter"},
               {Edit7, "bezettingsgraad"},
               {Edit13, "product_per_uur"},
               {Edit8, "matsnelheid"},
               {Edit9, "stuw"},
               {Edit10, "hoogteverschil"},
               {Edit11, "temp_zones"},
               {Edit12, "aslengte"},
               {edt_frc_geleiding, "frc_geleiding_afw"}});
    // Each lookup box gets a field of the input record and a second field name; the p_mat_code and
    // g_mat_code boxes here hold the fields the watcher follows.
    BindLookups({{cbx_mat, "mattype", "mattype"},
                 {cbx_product, "p_mat_code", "materiaal"},
                 {cbx_support, "geleidingsmateriaal", "Support"},
                 {cbx_geleiding, "g_mat_code", "materiaal"},
                 {cbx_smering, "smering", "smeer_oms"},
                 {cbx_tandwiel, "tandwiel_grootte", "TandenDP"},
                 {cbx_boring, "asdiameter", "boring"}});
    ds::Table* invoer = &DataModule().cds_invoer;
    // The check box and the text beside it both show aandrijving_centraal from the input record.
    chk_centerdrive->setTable(invoer);
    chk_centerdrive->setDataField("aandrijving_centraal");
    txt_centerdrive->setTable(invoer);
    txt_centerdrive->setDataField("aandrijving_centraal");
    txt_invoerwarning->setTable(invoer);
    txt_invoerwarning->setDataField("uit_invoerwarning");
    // Through the module, the grid shows the zone layout rows and reads temp_zones to know how
    // many rows are in use.
    grd_zones->SetDataModule(&DataModule());
}

// ---- language ----

void TMat_Invoer::Relabel(lang::ITaalSubject& subject) {
    // The translated text is capitalized at its first letter before it becomes a group title.
    const auto heading = [&](QGroupBox* group, const char* key) {
        group->setTitle(TaalToQt(common::CapitalizeFirst(lang::TaalText(subject, key))));
    };
    heading(grp_belt, "S_BELT_SPECIFICATION");
    heading(grp_product, "S_PRODUCT_SPECIFICATION");
    heading(grp_conveyor, "S_CONVEYOR_SPECIFICATION");
    heading(grp_zones, "S_TEMPERATURE_ZONES");
    // The sprocket texts are worked out in the language of the moment, and the data module
    // does not reopen their list: worked out again here, on the same sprocket.
    DataModule().cds_matserie_tandwiel.refresh();
}

void TMat_Invoer::ProjectReplaced() {
    // Loading another project re-evaluates both panels but leaves the loaded friction values as
    // they are.
    SyncFrictionPanels();
}

// ---- data-change rules ----

bool TMat_Invoer::IsOtherMaterial(const std::string& fieldName) const {
    // The result is false when there is no lookup table, the table is inactive or empty, or the
    // input record's material field is null.
    ds::Table* list = DataModule().LookupTable(fieldName);
    if (!list || !list->isActive() || list->isEmpty() || DataModule().Invoer(fieldName).isNull())
        return false;
    // The material row in use is the list's current row (the lookup box keeps it there).
    const ds::Field* code = list->findField("mat_wrijvings_code");
    // A list with no mat_wrijvings_code field, or a null code, counts as a listed material.
    if (!code || code->isNull())
        return false;
    // The comparison ignores case, so w_anders matches as well as W_ANDERS.
    return QString::fromStdString(code->asString())
               .compare(QStringLiteral("W_ANDERS"), Qt::CaseInsensitive) == 0;
}

QWidget* TMat_Invoer::FrictionPanel(const std::string& fieldName) const {
    // Any name other than p_mat_code, such as g_mat_code, gives the wearstrip panel.
    return fieldName == "p_mat_code" ? pnl_frc_prod : pnl_frc_geleiding;
}

TDBEdit* TMat_Invoer::FrictionEdit(const std::string& fieldName) const {
    // As in FrictionPanel, only p_mat_code selects the product edit; every other name gives the
    // wearstrip edit.
    return fieldName == "p_mat_code" ? edt_frc_prod : edt_frc_geleiding;
}

void TMat_Invoer::MaterialChanged(const std::string& fieldName) {
    // Outside edit mode the rule does nothing, so friction values are only cleared or proposed
    // while the record is being edited.
    if (!DataModule().cds_invoer.isEditing())
        return;
    // The product code pairs with frc_prod_afw and any other code with frc_geleiding_afw.
    ds::Field& friction =
        DataModule().Invoer(fieldName == "p_mat_code" ? "frc_prod_afw" : "frc_geleiding_afw");
    // For a listed material a typed coefficient is cleared, but only when one is set, so a null
    // field is not written again.
    if (!IsOtherMaterial(fieldName)) {
        if (!friction.isNull())
            friction.clear();
        SyncFrictionPanels();
        return;
    }
    // The proposed 1 marks a combination that is not recommended: the warning stays until
    // the real coefficient is typed.
    if (friction.isNull())
        friction.setAsFloat(1);
    SyncFrictionPanels();
    TDBEdit* edit = FrictionEdit(fieldName);
    // The proposal is selected: what the user types replaces it.
    QTimer::singleShot(0, edit, [edit] {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    });
}

void TMat_Invoer::SyncFrictionPanels() {
    // Both materials are evaluated on every call, whichever field changed.
    for (const char* name : {"p_mat_code", "g_mat_code"}) {
        // While the input table is inactive, both panels and their captions are hidden.
        const bool shown = DataModule().cds_invoer.isActive() && IsOtherMaterial(name);
        QWidget* panel = FrictionPanel(name);
        panel->setVisible(shown);
        // The panel's caption goes with it.
        for (TTaalLabel* label : Labels())
            if (label->buddy() == FrictionEdit(name))
                label->setVisible(shown);
    }
}

void TMat_Invoer::LoadTyped() {
    // Typing a load and moving on to the weight: the load describes the product, so the
    // weight goes and the cursor skips to the diameter.
    if (!DataModule().cds_invoer.isEditing() || QApplication::focusWidget() != edt_weight)
        return;
    ds::Field& weight = DataModule().Invoer("gewicht");
    if (!weight.isNull())
        weight.clear();
    // The deferred call overrides the focus change to the weight that is still under way, so the
    // cursor lands on the diameter with its text selected.
    QTimer::singleShot(0, edt_diameter, [this] {
        edt_diameter->setFocus(Qt::OtherFocusReason);
        edt_diameter->selectAll();
    });
}

namespace {

// The main window's Belt button and menu launch this window.
const RegisterModule registerBelt(TModule::Belt,
                                  [](TZRN_main&) -> QWidget* { return new TMat_Invoer; });

} // namespace

} // namespace zrn::ui
