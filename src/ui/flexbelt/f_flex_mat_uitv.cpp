#include "ui/flexbelt/f_flex_mat_uitv.h"

#include "common/TextHelpers.h"
#include "flexbelt/d_flexmat.h"
#include "lang/TaalComponent.h"
#include "ui/common/TDBMemo.h"
#include "ui/common/TDBText.h"
#include "ui/lang/TaalLabel.h"
#include "ui/lang/TaalQt.h"
#include "ui/module/FieldRows.h"
#include "ui/module/WindowParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace zrn::ui {

namespace {

QGridLayout* NewGrid(QWidget* body) {
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    return grid;
}

TDBMemo* NewMemo(const char* name, QWidget* parent, int lines) {
    auto* memo = new TDBMemo(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setMemoReadOnly(true);
    memo->setMinimumHeight(lines * memo->fontMetrics().lineSpacing() + 12);
    return memo;
}

} // namespace

Tfrm_flex_mat_uitv::Tfrm_flex_mat_uitv(QWidget* parent)
    : ModuleResultsWindow({"frm_flex_mat_uitv", "S_FLEXBELT_CALCULATION_RESULTS",
                           QStringLiteral("Flexmat resultaten")},
                          parent) {
    BuildForm();
}

Tfrm_flex_mat_uitv::~Tfrm_flex_mat_uitv() = default;

flexbelt::Tdm_flexmat* Tfrm_flex_mat_uitv::DataModule() const {
    return static_cast<flexbelt::Tdm_flexmat*>(Module());
}

void Tfrm_flex_mat_uitv::BuildForm() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("pnl_client"));
    auto* columns = new QHBoxLayout(client);
    columns->setContentsMargins(6, 6, 6, 6);
    columns->setSpacing(6);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildResultsGroup());
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(BuildFrictionGroup());
    right->addWidget(BuildRemarksGroup(), 1);
    right->addWidget(BuildRecommendationsGroup(), 1);
    columns->addLayout(left);
    columns->addLayout(right, 1);
    FinishForm(client);
}

QWidget* Tfrm_flex_mat_uitv::BuildResultsGroup() {
    grp_results = NewGroup("grp_results", this);
    QWidget* body = NewGroupBody(grp_results);
    QGridLayout* grid = NewGrid(body);
    struct Row {
        const char* key;
        const char* field;
        const char* unit;       // unit code
        const char* fixed;      // fixed unit text
        const char* percentage; // the load as a percentage of the maximum, beside it
    };
    const Row rows[] = {
        {"S_MAX_WORK_LOAD_CURVE", "uit_max_belasting_curve", "N", nullptr, nullptr},
        {"S_CALC_WORK_LOAD_CURVE", "uit_werk_belasting_curve", "N", nullptr,
         "uit_belast_curve_perc"},
        {"S_MAX_WORK_LOAD_STRAIGHT", "uit_max_belasting_recht", "N/M", nullptr, nullptr},
        {"S_CALC_WORK_LOAD_STRAIGHT", "uit_werk_belasting_recht", "N/M", nullptr,
         "uit_belast_recht_perc"},
        {"S_TORQUE", "uit_draaimoment", "NM", nullptr, nullptr},
        {"S_SHAFT_POWER", "uit_vermogen_as", "WATT", nullptr, nullptr},
        {"S_MOTOR_POWER_(EFF_75%)", "uit_motorvermogen", "WATT", nullptr, nullptr},
        {"S_RPM", "uit_omwentelingen", nullptr, "1/min", nullptr},
        {"S_TOTAL_CONVEYOR_LENGTH", "uit_lengte_mat", "M", nullptr, nullptr},
        {"S_AMOUNT_OF_BELT", "uit_mat_benodigd", "M", nullptr, nullptr},
        {"S_AMOUNT_OF_CURVE", "uit_curve_benodigd", "M", nullptr, nullptr},
        {"S_THERMAL_LENGTH_EXPANSION", "uit_uitzetting_lengte", "MM", nullptr, nullptr},
        {"S_THERMAL_WIDTH_EXPANSION", "uit_uitzetting_breedte", "MM", nullptr, nullptr},
        {"S_NR_SPROCKETS_DRIVE", "uit_aandrijf_wielen", nullptr, nullptr, nullptr},
        {"S_NR_SPROCKETS_IDLER", "uit_retour_wielen", nullptr, nullptr, nullptr},
    };
    int row = 0;
    for (const Row& entry : rows) {
        grid->addWidget(NewCaption(entry.key, body), row, 0);
        grid->addWidget(NewValue(entry.field, body), row, 1);
        if (entry.unit)
            grid->addWidget(NewUnitLabel(entry.unit, body), row, 2);
        else if (entry.fixed)
            grid->addWidget(NewFixedUnit(QString::fromLatin1(entry.fixed), body), row, 2);
        if (entry.percentage) {
            grid->addWidget(NewValue(entry.percentage, body), row, 3);
            grid->addWidget(NewFixedUnit(QStringLiteral("%"), body), row, 4);
        }
        ++row;
    }
    grid->setColumnStretch(5, 1);
    return grp_results;
}

QWidget* Tfrm_flex_mat_uitv::BuildFrictionGroup() {
    grp_friction = NewGroup("grp_friction", this);
    QWidget* body = NewGroupBody(grp_friction);
    QGridLayout* grid = NewGrid(body);
    const char* const rows[][2] = {{"S_BELT_TO_CURVE", "uit_wrijf_curve"},
                                   {"S_PRODUCT_TO_BELT", "uit_wrijf_product"},
                                   {"S_BELT_TO_SUPPORT_UPPER_PAR", "uit_wrijf_boven"},
                                   {"S_BELT_TO_SUPPORT_LOWER_PAR", "uit_wrijf_onder"}};
    int row = 0;
    for (const auto& entry : rows) {
        grid->addWidget(NewCaption(entry[0], body), row, 0);
        grid->addWidget(NewValue(entry[1], body), row, 1);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    return grp_friction;
}

QWidget* Tfrm_flex_mat_uitv::BuildRemarksGroup() {
    grp_remarks = NewGroup("grp_remarks", this);
    QWidget* body = NewGroupBody(grp_remarks);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    mem_warning = NewMemo("mem_warning", body, 4);
    column->addWidget(mem_warning);
    return grp_remarks;
}

QWidget* Tfrm_flex_mat_uitv::BuildRecommendationsGroup() {
    grp_recommendations = NewGroup("grp_recommendations", this);
    QWidget* body = NewGroupBody(grp_recommendations);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    mem_aanbeveling = NewMemo("mem_aanbeveling", body, 4);
    mem_aanbeveling->installEventFilter(this);
    column->addWidget(mem_aanbeveling, 1);
    dbt_pv = NewMemo("dbt_pv", body, 2);
    dbt_pv->setFocusPolicy(Qt::NoFocus);
    dbt_pv->setStyleSheet(QStringLiteral("background-color: #C0C0C0;"));
    dbt_pv->setVisible(false);
    column->addWidget(dbt_pv);
    return grp_recommendations;
}

bool Tfrm_flex_mat_uitv::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+P, and only Ctrl with P, in the recommendations shows or hides the speed/load lines.
    if (watched == mem_aanbeveling && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_P && key->modifiers() == Qt::ControlModifier) {
            dbt_pv->setVisible(dbt_pv->isHidden());
            return true;
        }
    }
    return ModuleResultsWindow::eventFilter(watched, event);
}

// ---- wiring ----

void Tfrm_flex_mat_uitv::ModuleChanged() {
    flexbelt::Tdm_flexmat* module = DataModule();
    ds::Table* invoer = module ? &module->cds_invoer : nullptr;
    const std::pair<TDBMemo*, const char*> memos[] = {
        {mem_warning, "uit_warning"}, {mem_aanbeveling, "uit_aanbeveling"}, {dbt_pv, "uit_PVText"}};
    for (const auto& [memo, field] : memos) {
        memo->setTable(invoer);
        memo->setDataField(field);
    }
}

void Tfrm_flex_mat_uitv::Relabel(lang::ITaalSubject& subject) {
    const auto text = [&](const char* key) {
        return TaalToQt(common::CapitalizeFirst(lang::TaalText(subject, key)));
    };
    grp_results->setTitle(text("S_BELT_CALCULATION_RESULTS"));
    grp_friction->setTitle(text("S_COEFFICIENT_OF_FRICTION"));
    grp_remarks->setTitle(text("S_REMARKS"));
    grp_recommendations->setTitle(text("S_RECOMMENDATIONS"));
}

} // namespace zrn::ui
