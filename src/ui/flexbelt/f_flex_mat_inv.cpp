#include "ui/flexbelt/f_flex_mat_inv.h"

#include "common/TextHelpers.h"
#include "dataset/Field.h"
#include "dataset/Table.h"
#include "flexbelt/d_flexmat.h"
#include "lang/TaalComponent.h"
#include "module/FieldValues.h"
#include "rtl/NumberFormat.h"
#include "ui/app/ImageList.h"
#include "ui/app/ModuleRegistry.h"
#include "ui/common/ErrorDisplay.h"
#include "ui/common/TDBEdit.h"
#include "ui/common/TDBLookupComboBox.h"
#include "ui/common/TableModel.h"
#include "ui/common/WindowHelpers.h"
#include "ui/flexbelt/f_flex_mat_uitv.h"
#include "ui/lang/TaalAction.h"
#include "ui/lang/TaalLabel.h"
#include "ui/lang/TaalQt.h"
#include "ui/module/CurveLayoutGrid.h"
#include "ui/module/FieldRows.h"
#include "ui/module/FieldWatcher.h"
#include "ui/module/FrictionOverrides.h"
#include "ui/module/WindowParts.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace zrn::ui {

namespace {

//! A fixed-width number edit: wide enough for the values of the form, not wider.
constexpr int kEditWidth = 90;
//! The column of a form grid that takes the spare width.
constexpr int kStretchColumn = 4;

} // namespace

// ---- creation ----

Tfrm_flex_mat_inv::Tfrm_flex_mat_inv(QWidget* parent)
    : ModuleInputWindow(std::make_unique<flexbelt::Tdm_flexmat>(),
                        {"frm_flex_mat_inv", "S_FLEXBELT_CALCULATION_PROGRAM",
                         QStringLiteral("Flexmat"), ImageList::Flexbelt,
                         QStringLiteral("FLX-files|*.FLX|All files|*.*"), QStringLiteral("FLX"),
                         "S_CLEAR_LAYOUT", "&Clear lay-out"},
                        parent) {
    // Save has no key of its own here; Save As keeps Ctrl+Alt+S.
    act_file_save->setShortcut(QKeySequence());
    QWidget* client = BuildForm();
    SetTabOrder();
    BindControls();
    overrides_ = std::make_unique<FrictionOverrides>(DataModule(), lbl_friction);
    overrides_->AddGuideMaterials(edt_frc_mat_code_curve, edt_frc_mat_code_upper,
                                  edt_frc_mat_code_return, edt_frc_mat_code_product);
    overrides_->Watch();
    watcher_ = std::make_unique<FieldWatcher>(
        DataModule().cds_invoer, std::vector<std::string>{"mattype", "materiaal", "breedte"});
    watcher_->onChanged = [this](ds::Field&) { UpdateWidthNotice(); };
    watcher_->onReplaced = [this] { UpdateWidthNotice(); };
    // An emptied layout is started again where it is typed.
    connect(act_clear_zones, &QAction::triggered, this,
            [this] { grd_layout->setFocus(Qt::ShortcutFocusReason); });
    FinishForm(client);
}

Tfrm_flex_mat_inv::~Tfrm_flex_mat_inv() {
    // The watchers observe the module's record: they go before the module.
    watcher_.reset();
    overrides_.reset();
}

flexbelt::Tdm_flexmat& Tfrm_flex_mat_inv::DataModule() const {
    return static_cast<flexbelt::Tdm_flexmat&>(Module());
}

Tfrm_flex_mat_uitv& Tfrm_flex_mat_inv::ResultsWindow() {
    return static_cast<Tfrm_flex_mat_uitv&>(ModuleInputWindow::ResultsWindow());
}

Tfrm_flex_mat_uitv* Tfrm_flex_mat_inv::ExistingResultsWindow() const {
    return static_cast<Tfrm_flex_mat_uitv*>(ModuleInputWindow::ExistingResultsWindow());
}

ModuleResultsWindow* Tfrm_flex_mat_inv::CreateResultsWindow() {
    return new Tfrm_flex_mat_uitv(nullptr);
}

QWidget* Tfrm_flex_mat_inv::BuildForm() {
    QHBoxLayout* columns = NewFormColumns(this);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildBeltGroup());
    left->addWidget(BuildProductGroup());
    left->addStretch(1);
    columns->addLayout(left);
    columns->addWidget(BuildLayoutGroup(), 1);
    return columns->parentWidget();
}

QWidget* Tfrm_flex_mat_inv::BuildBeltGroup() {
    grp_belt = NewGroup("grp_belt", this);
    QGridLayout* grid = NewFormGrid(grp_belt, kStretchColumn);
    QWidget* body = grid->parentWidget();
    edt_project = NewEdit("edt_project", body, kEditWidth);
    edt_project->setMinimumWidth(kEditWidth * 2);
    edt_project->setMaximumWidth(QWIDGETSIZE_MAX);
    cbx_mat = NewCombo("cbx_mat", body);
    dbl_materiaal = NewCombo("dbl_materiaal", body);
    Edit3 = NewEdit("Edit3", body, kEditWidth);
    Edit3->installEventFilter(this);
    cbCurve = NewCombo("cbCurve", body);
    cbUpper = NewCombo("cbUpper", body);
    cbReturn = NewCombo("cbReturn", body);
    cbProduct = NewCombo("cbProduct", body);
    edt_frc_mat_code_curve = NewEdit("edt_frc_mat_code_curve", body, kEditWidth);
    edt_frc_mat_code_upper = NewEdit("edt_frc_mat_code_upper", body, kEditWidth);
    edt_frc_mat_code_return = NewEdit("edt_frc_mat_code_return", body, kEditWidth);
    edt_frc_mat_code_product = NewEdit("edt_frc_mat_code_product", body, kEditWidth);
    lbl_friction = NewFrictionCaption(body);
    lbl_friction->SetFirstCharUpper(false);
    lbl_friction->setVisible(false);

    AddWideFieldRow(*grid, 0, "S_PROJECTNAME", edt_project, 3);
    AddFieldRow(*grid, 1, "S_BELTTYPE", cbx_mat);
    AddFieldRow(*grid, 2, "S_MATERIAL", dbl_materiaal);
    AddFieldRow(*grid, 3, "S_MINUS_WIDTH", Edit3, NewUnitLabel("MM", body));
    grid->addWidget(lbl_friction, 3, 3);
    AddMaterialRows(*grid, 4,
                    {{"S_CURVE", cbCurve, edt_frc_mat_code_curve},
                     {"S_STRAIGHT_UPPER_PART", cbUpper, edt_frc_mat_code_upper},
                     {"S_STRAIGHT_RETURN_PART", cbReturn, edt_frc_mat_code_return},
                     {"S_MATERIAL_PRODUCT", cbProduct, edt_frc_mat_code_product}},
                    kEditWidth);
    return grp_belt;
}

QWidget* Tfrm_flex_mat_inv::BuildProductGroup() {
    grp_product = NewGroup("grp_product", this);
    QGridLayout* grid = NewFormGrid(grp_product, kStretchColumn);
    QWidget* body = grid->parentWidget();
    ebProductWeight = NewEdit("ebProductWeight", body, kEditWidth);
    ebSpeed = NewEdit("ebSpeed", body, kEditWidth);
    cbSmering = NewCombo("cbSmering", body);
    cbSprocket = NewCombo("cbSprocket", body);
    Edit2 = NewEdit("Edit2", body, kEditWidth);
    ComboBox1 = NewCombo("ComboBox1", body);
    int row = 0;
    AddFieldRow(*grid, row++, "S_PRODUCT_WEIGHT", ebProductWeight, NewUnitLabel("KG/M", body));
    AddFieldRow(*grid, row++, "S_BELTSPEED", ebSpeed, NewUnitLabel("M/MIN", body));
    AddFieldRow(*grid, row++, "S_LUBRICATION", cbSmering);
    AddFieldRow(*grid, row++, "S_SPROCKET_SIZE", cbSprocket);
    AddFieldRow(*grid, row++, "S_TEMPERATURE", Edit2, NewUnitLabel("C", body));
    AddFieldRow(*grid, row, "S_DRIVE_TYPE", ComboBox1);
    // The notice wraps beside the drive type rather than widen the form. It is no field
    // caption: marking the missing input leaves its bold red alone (Relabel sets its text).
    lblBreedteText = new QLabel(body);
    lblBreedteText->setObjectName(QStringLiteral("lblBreedteText"));
    lblBreedteText->setTextFormat(Qt::PlainText);
    lblBreedteText->setWordWrap(true);
    QFont bold = lblBreedteText->font();
    bold.setBold(true);
    lblBreedteText->setFont(bold);
    QPalette red = lblBreedteText->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblBreedteText->setPalette(red);
    lblBreedteText->setVisible(false);
    grid->addWidget(lblBreedteText, row, 2, 1, 3);
    return grp_product;
}

QWidget* Tfrm_flex_mat_inv::BuildLayoutGroup() {
    grp_layout = NewGroup("grp_layout", this);
    grd_layout = NewCurveLayoutGrid(grp_layout);
    grd_layout->installEventFilter(this);
    connect(
        grd_layout, &CurveLayoutGrid::inputFinished, this,
        [this] { guarded(this, [this] { act_resultsExecute(); }); }, Qt::QueuedConnection);
    return grp_layout;
}

void Tfrm_flex_mat_inv::SetTabOrder() {
    SetTabChain({edt_project, cbx_mat, dbl_materiaal, Edit3, cbCurve, edt_frc_mat_code_curve,
                 cbUpper, edt_frc_mat_code_upper, cbReturn, edt_frc_mat_code_return, cbProduct,
                 edt_frc_mat_code_product, ebProductWeight, ebSpeed, cbSmering, cbSprocket, Edit2,
                 ComboBox1, grd_layout});
}

void Tfrm_flex_mat_inv::BindControls() {
    BindEdits({{edt_project, "project"},
               {Edit3, "breedte"},
               {edt_frc_mat_code_curve, "frc_mat_code_curve"},
               {edt_frc_mat_code_upper, "frc_mat_code_upper"},
               {edt_frc_mat_code_return, "frc_mat_code_return"},
               {edt_frc_mat_code_product, "frc_mat_code_product"},
               {ebProductWeight, "product_gewicht"},
               {ebSpeed, "matsnelheid"},
               {Edit2, "temperatuur"}});
    BindLookups({{cbx_mat, "mattype"},
                 {dbl_materiaal, "materiaal"},
                 {cbCurve, "c_mat_code"},
                 {cbUpper, "g_mat_code_upper"},
                 {cbReturn, "g_mat_code_return"},
                 {cbProduct, "p_mat_code"},
                 {cbSmering, "smering"},
                 {cbSprocket, "tandwiel_grootte"},
                 {ComboBox1, "drive_type"}});
    grd_layout->SetDataModule(
        &DataModule(), {"lengte", "hoek", "radius", "accumulatie", "bezetting", "hoogteverschil"});
    // A curve has no length and climbs nothing.
    grd_layout->SetCurveLockedFields({"lengte", "hoogteverschil"});
    grd_layout->SetMayStartLayout([this] { return MayStartLayout(); });
}

// ---- language ----

void Tfrm_flex_mat_inv::Relabel(lang::ITaalSubject& subject) {
    const auto text = [&](const char* key) {
        return TaalToQt(common::CapitalizeFirst(lang::TaalText(subject, key)));
    };
    grp_belt->setTitle(text("S_BELT_SPECIFICATION"));
    grp_product->setTitle(text("S_PRODUCT_DETAILS_AND_CONVE"));
    grp_layout->setTitle(text("S_CONVEYOR_LAYOUT_FROM_IDLER"));
    lblBreedteText->setText(text("S_STRAIGHT_ONLY"));
    // The layout titles are in the new language now (the module relabels first): shown again,
    // the columns take their widths from them (the height difference title is wider than its
    // numbers in most languages).
    grd_layout->tableModel()->reload();
    FitToWords(*lbl_friction, TaalToQt(lang::TaalText(subject, "S_COEFFICIENT_OF_FRICTION")),
               kEditWidth);
    // The sprocket texts are worked out in the language of the moment, and the data module
    // does not reopen their list: worked out again here, on the same sprocket.
    if (DataModule().cds_matserie_tandwiel.isActive())
        DataModule().cds_matserie_tandwiel.refresh();
}

void Tfrm_flex_mat_inv::ProjectReplaced() {
    UpdateFrictionEdits();
    UpdateWidthNotice();
}

// ---- data-change rules ----

void Tfrm_flex_mat_inv::UpdateFrictionEdits() {
    if (overrides_)
        overrides_->UpdateFrictionEdits();
}

bool Tfrm_flex_mat_inv::TooWideForCurves() const {
    flexbelt::Tdm_flexmat& dm = DataModule();
    const ds::Field& width = dm.Invoer("breedte");
    const ds::Field& material = dm.Invoer("materiaal");
    ds::Table& belts = dm.cds_flexmat;
    if (!dm.cds_invoer.isActive() || width.isNull() || material.isNull() || !belts.isActive())
        return false;
    // The belt rows shown are those of the chosen type; the chosen one is read in place, so
    // the row the lookup list stands on stays where it is.
    for (int pos = 0; pos < belts.recordCount(); ++pos) {
        ds::RowPeek peek = belts.peekRow(pos);
        if (belts.fieldByName("materiaal").asString() != material.asString())
            continue;
        const ds::Field& maxCurve = belts.fieldByName("max_width_curve");
        return !maxCurve.isNull() && module::MetricOf(width) > maxCurve.asFloat();
    }
    return false;
}

void Tfrm_flex_mat_inv::UpdateWidthNotice() {
    lblBreedteText->setVisible(TooWideForCurves());
}

bool Tfrm_flex_mat_inv::MayStartLayout() {
    // The layout is typed last: first the label of what is still missing turns red.
    ds::Field* missing = DataModule().CheckInput();
    HighlightFieldLabel(this, missing);
    return missing == nullptr;
}

bool Tfrm_flex_mat_inv::eventFilter(QObject* watched, QEvent* event) {
    // A metric width is a whole number of millimetres: the decimal separator does nothing.
    if (watched == Edit3 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        lang::TTaalComponent* service = TaalComponent();
        const bool metric = !service || service->Eenheid() == lang::ehMetrisch;
        if (metric && key->text() == QString(QLatin1Char(rtl::FormatSettings().decimalSeparator)))
            return true;
    }
    // Insert adds a row; it gets the next number, so it comes last.
    if (watched == grd_layout && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            if (grd_layout->AppendRow())
                grd_layout->setCurrentIndex(grd_layout->model()->index(
                    grd_layout->model()->rowCount() - 1, LayoutGrid::kFirstColumn));
            return true;
        }
    }
    return ModuleInputWindow::eventFilter(watched, event);
}

namespace {

// The main window's Flexbelt button and menu launch this window.
const RegisterModule registerFlexbelt(TModule::Flexbelt,
                                      [](TZRN_main&) -> QWidget* { return new Tfrm_flex_mat_inv; });

} // namespace

} // namespace zrn::ui
