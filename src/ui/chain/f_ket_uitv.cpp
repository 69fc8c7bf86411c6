#include "ui/chain/f_ket_uitv.h"

#include "chain/d_ketting.h"
#include "common/TextHelpers.h"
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

Tfrm_ket_uitv::Tfrm_ket_uitv(QWidget* parent)
    : ModuleResultsWindow(
          {"Frm_ket_uitv", "S_CHAIN_CALCULATION_RESULTS", QStringLiteral("Ketting resultaten")},
          parent) {
    BuildForm();
}

Tfrm_ket_uitv::~Tfrm_ket_uitv() = default;

chain::Tdm_ketting* Tfrm_ket_uitv::DataModule() const {
    return static_cast<chain::Tdm_ketting*>(Module());
}

void Tfrm_ket_uitv::BuildForm() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("pnl_client"));
    auto* columns = new QHBoxLayout(client);
    columns->setContentsMargins(6, 6, 6, 6);
    columns->setSpacing(6);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildFrictionGroup());
    left->addWidget(BuildResultsGroup());
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(BuildRemarksGroup(), 1);
    right->addWidget(BuildRecommendationsGroup(), 1);
    columns->addLayout(left);
    columns->addLayout(right, 1);
    FinishForm(client);
}

QWidget* Tfrm_ket_uitv::BuildFrictionGroup() {
    grp_friction = NewGroup("grp_friction", this);
    QWidget* body = NewGroupBody(grp_friction);
    QGridLayout* grid = NewGrid(body);
    const char* const rows[][2] = {{"S_CHAIN_TO_CURVE", "uit_wrijf_curve"},
                                   {"S_PRODUCT_TO_CHAIN", "uit_wrijf_product"},
                                   {"S_CHAIN_TO_STRAIGHT_UP", "uit_wrijf_boven"},
                                   {"S_CHAIN_TO_STRAIGHT", "uit_wrijf_onder"}};
    int row = 0;
    for (const auto& entry : rows) {
        grid->addWidget(NewCaption(entry[0], body), row, 0);
        grid->addWidget(NewValue(entry[1], body), row, 1);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    return grp_friction;
}

QWidget* Tfrm_ket_uitv::BuildResultsGroup() {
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
        {"S_STARTUP_FACTOR", "uit_opstartfactor", nullptr, nullptr, nullptr},
        {"S_MAX_WORKING_LOAD", "uit_max_belasting_recht", "N", nullptr, nullptr},
        {"S_CALCULATED_CHAINLOAD_CONT", "uit_werk_belasting_recht", "N", nullptr,
         "uit_belast_recht_perc"},
        {"S_CALCULATED_CHAINLOAD_STARTUP", "uit_werk_belasting_startup", "N", nullptr,
         "uit_belast_startup_perc"},
        {"S_TORQUE", "uit_draaimoment", "NM", nullptr, nullptr},
        {"S_SHAFT_POWER", "uit_vermogen_as", "WATT", nullptr, nullptr},
        {"S_MOTOR_POWER_(EFF_75%)", "uit_motorvermogen", "WATT", nullptr, nullptr},
        {"S_RPM", "uit_omwentelingen", nullptr, "1/min", nullptr},
        {"S_TOTAL_CONVEYOR_LENGTH", "uit_lengte_mat", "MM", nullptr, nullptr},
        {"S_AMOUNT_OF_CHAIN", "uit_mat_benodigd", "M", nullptr, nullptr},
        {"S_NR_OF_PRODUCTS_ON_CONVEY", "uit_product_op_baan", nullptr, nullptr, nullptr},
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

QWidget* Tfrm_ket_uitv::BuildRemarksGroup() {
    grp_remarks = NewGroup("grp_remarks", this);
    QWidget* body = NewGroupBody(grp_remarks);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    mem_warning = NewMemo("mem_warning", body, 5);
    column->addWidget(mem_warning);
    return grp_remarks;
}

QWidget* Tfrm_ket_uitv::BuildRecommendationsGroup() {
    grp_recommendations = NewGroup("grp_recommendations", this);
    QWidget* body = NewGroupBody(grp_recommendations);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    mem_aanbeveling = NewMemo("mem_aanbeveling", body, 5);
    mem_aanbeveling->installEventFilter(this);
    column->addWidget(mem_aanbeveling, 1);
    dbt_pv = NewMemo("dbt_pv", body, 3);
    dbt_pv->setFocusPolicy(Qt::NoFocus);
    dbt_pv->setVisible(false);
    column->addWidget(dbt_pv);
    return grp_recommendations;
}

bool Tfrm_ket_uitv::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+P, and only Ctrl with P, in the recommendations shows or hides the PV information.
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

void Tfrm_ket_uitv::ModuleChanged() {
    chain::Tdm_ketting* module = DataModule();
    ds::Table* invoer = module ? &module->cds_invoer : nullptr;
    const std::pair<TDBMemo*, const char*> memos[] = {
        {mem_warning, "uit_warning"}, {mem_aanbeveling, "uit_aanbeveling"}, {dbt_pv, "uit_PVText"}};
    for (const auto& [memo, field] : memos) {
        memo->setTable(invoer);
        memo->setDataField(field);
    }
}

void Tfrm_ket_uitv::Relabel(lang::ITaalSubject& subject) {
    const auto text = [&](const char* key) {
        return TaalToQt(common::CapitalizeFirst(lang::TaalText(subject, key)));
    };
    grp_friction->setTitle(text("S_COEFFICIENT_OF_FRICTION"));
    grp_results->setTitle(text("S_CHAIN_CALCULATION_RESULTS"));
    grp_remarks->setTitle(text("S_REMARKS"));
    grp_recommendations->setTitle(text("S_RECOMMENDATIONS"));
}

} // namespace zrn::ui
