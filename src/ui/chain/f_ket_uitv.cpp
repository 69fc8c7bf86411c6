/*
 * Builds the chain results window's form in two columns: on the left a group of friction
 * coefficients and a group of calculation results, on the right the remarks and recommendations
 * groups of the base window. Each value row is declared as a text key and a field of the shown
 * record, optionally followed by a unit key, a literal unit text and a second field shown on the
 * same row. Relabel later retitles the two groups this file creates from the current language.
 */
#include "ui/chain/f_ket_uitv.h"

#include "chain/d_ketting.h"
#include "common/TextHelpers.h"
#include "lang/TaalComponent.h"
#include "ui/lang/TaalQt.h"
#include "ui/module/WindowParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zrn::ui {

Tfrm_ket_uitv::Tfrm_ket_uitv(QWidget* parent)
    : ModuleResultsWindow(
          {"Frm_ket_uitv", "S_CHAIN_CALCULATION_RESULTS", QStringLiteral("Ketting resultaten")},
          parent) {
    // The groups are created here, in the constructor; Relabel dereferences grp_friction and
    // grp_results, so it relies on them existing.
    BuildForm();
}

Tfrm_ket_uitv::~Tfrm_ket_uitv() = default;

chain::Tdm_ketting* Tfrm_ket_uitv::DataModule() const {
    // An unchecked cast: the module shown is taken to be the chain module, and a null module stays
    // null.
    return static_cast<chain::Tdm_ketting*>(Module());
}

void Tfrm_ket_uitv::BuildForm() {
    QHBoxLayout* columns = NewFormColumns(this);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildFrictionGroup());
    left->addWidget(BuildResultsGroup());
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    // Remarks and recommendations take equal shares of the right column's height.
    right->addWidget(BuildRemarksGroup(5), 1);
    right->addWidget(BuildRecommendationsGroup(5, 3), 1);
    columns->addLayout(left);
    // Only the right column stretches, so spare width goes to remarks and recommendations, not to
    // the value groups.
    columns->addLayout(right, 1);
    FinishForm(columns->parentWidget());
}

QWidget* Tfrm_ket_uitv::BuildFrictionGroup() {
    grp_friction = NewGroup("grp_friction", this);
    QGridLayout* grid = NewValueGrid(NewGroupBody(grp_friction));
    AddValueRows(*grid, {{"S_CHAIN_TO_CURVE", "uit_wrijf_curve"},
                         {"S_PRODUCT_TO_CHAIN", "uit_wrijf_product"},
                         {"S_CHAIN_TO_STRAIGHT_UP", "uit_wrijf_boven"},
                         {"S_CHAIN_TO_STRAIGHT", "uit_wrijf_onder"}});
    grid->setColumnStretch(2, 1);
    return grp_friction;
}

QWidget* Tfrm_ket_uitv::BuildResultsGroup() {
    grp_results = NewGroup("grp_results", this);
    QGridLayout* grid = NewValueGrid(NewGroupBody(grp_results));
    // The fourth element is a literal unit text, used for RPM which has no unit key; the fifth
    // field (the load percentages) is shown on the same row as its load.
    AddValueRows(*grid, {
                            {"S_STARTUP_FACTOR", "uit_opstartfactor"},
                            {"S_MAX_WORKING_LOAD", "uit_max_belasting_recht", "N"},
                            {"S_CALCULATED_CHAINLOAD_CONT", "uit_werk_belasting_recht", "N",
                             nullptr, "uit_belast_recht_perc"},
                            {"S_CALCULATED_CHAINLOAD_STARTUP", "uit_werk_belasting_startup", "N",
                             nullptr, "uit_belast_startup_perc"},
                            {"S_TORQUE", "uit_draaimoment", "NM"},
                            {"S_SHAFT_POWER", "uit_vermogen_as", "WATT"},
                            {"S_MOTOR_POWER_(EFF_75%)", "uit_motorvermogen", "WATT"},
                            {"S_RPM", "uit_omwentelingen", nullptr, "1/min"},
                            {"S_TOTAL_CONVEYOR_LENGTH", "uit_lengte_mat", "MM"},
                            {"S_AMOUNT_OF_CHAIN", "uit_mat_benodigd", "M"},
                            {"S_NR_OF_PRODUCTS_ON_CONVEY", "uit_product_op_baan"},
                        });
    // Spare width goes to column 5 of this grid, so the columns before it keep their natural
    // width.
    grid->setColumnStretch(5, 1);
    return grp_results;
}

// ---- wiring ----

void Tfrm_ket_uitv::Relabel(lang::ITaalSubject& subject) {
    // Translates a key and capitalises its first letter before converting it to a QString.
    const auto text = [&](const char* key) {
        return TaalToQt(common::CapitalizeFirst(lang::TaalText(subject, key)));
    };
    grp_friction->setTitle(text("S_COEFFICIENT_OF_FRICTION"));
    grp_results->setTitle(text("S_CHAIN_CALCULATION_RESULTS"));
}

} // namespace zrn::ui
