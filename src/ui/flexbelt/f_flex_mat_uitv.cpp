/*
 * Builds the flexbelt results form: a left column with the calculated values and a right column
 * with the friction coefficients, remarks and recommendations, then hands the assembled body to
 * the frame. The constructor only builds, and the group titles come from Relabel, which translates
 * and capitalises each key. DataModule casts the frame's module pointer, so it is null whenever
 * Module() returns null.
 */
#include "ui/flexbelt/f_flex_mat_uitv.h"

#include "common/TextHelpers.h"
#include "flexbelt/d_flexmat.h"
#include "lang/TaalComponent.h"
#include "ui/common/TDBMemo.h"
#include "ui/lang/TaalQt.h"
#include "ui/module/WindowParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zrn::ui {

// The frame gets the window's object name, its caption key and a fixed text; BuildForm then fills
// the client area, leaving both group boxes untitled until Relabel sets them.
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

// Only the right column stretches, and within it the remarks and recommendations share the spare
// height equally while the friction group keeps its natural height; the left column's stretch
// keeps the results at the top.
void Tfrm_flex_mat_uitv::BuildForm() {
    QHBoxLayout* columns = NewFormColumns(this);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildResultsGroup());
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(BuildFrictionGroup());
    right->addWidget(BuildRemarksGroup(4), 1);
    right->addWidget(BuildRecommendationsGroup(4, 2), 1);
    // The speed/load lines stand apart from the recommendations in grey.
    dbt_pv->setStyleSheet(QStringLiteral("background-color: #C0C0C0;"));
    columns->addLayout(left);
    columns->addLayout(right, 1);
    FinishForm(columns->parentWidget());
}

QWidget* Tfrm_flex_mat_uitv::BuildResultsGroup() {
    grp_results = NewGroup("grp_results", this);
    QGridLayout* grid = NewValueGrid(NewGroupBody(grp_results));
    // Each row gives a label key, a record field and a unit key; the two calculated work-load rows
    // add a fifth entry with their _perc field, and the speed row passes no unit key but the text
    // 1/min in the fourth place.
    AddValueRows(*grid, {
                            {"S_MAX_WORK_LOAD_CURVE", "uit_max_belasting_curve", "N"},
                            {"S_CALC_WORK_LOAD_CURVE", "uit_werk_belasting_curve", "N", nullptr,
                             "uit_belast_curve_perc"},
                            {"S_MAX_WORK_LOAD_STRAIGHT", "uit_max_belasting_recht", "N/M"},
                            {"S_CALC_WORK_LOAD_STRAIGHT", "uit_werk_belasting_recht", "N/M",
                             nullptr, "uit_belast_recht_perc"},
                            {"S_TORQUE", "uit_draaimoment", "NM"},
                            {"S_SHAFT_POWER", "uit_vermogen_as", "WATT"},
                            {"S_MOTOR_POWER_(EFF_75%)", "uit_motorvermogen", "WATT"},
                            {"S_RPM", "uit_omwentelingen", nullptr, "1/min"},
                            {"S_TOTAL_CONVEYOR_LENGTH", "uit_lengte_mat", "M"},
                            {"S_AMOUNT_OF_BELT", "uit_mat_benodigd", "M"},
                            {"S_AMOUNT_OF_CURVE", "uit_curve_benodigd", "M"},
                            {"S_THERMAL_LENGTH_EXPANSION", "uit_uitzetting_lengte", "MM"},
                            {"S_THERMAL_WIDTH_EXPANSION", "uit_uitzetting_breedte", "MM"},
                            {"S_NR_SPROCKETS_DRIVE", "uit_aandrijf_wielen"},
                            {"S_NR_SPROCKETS_IDLER", "uit_retour_wielen"},
                        });
    // Column 5 of this value grid takes all spare width, so the columns before it keep their
    // fitted size.
    grid->setColumnStretch(5, 1);
    return grp_results;
}

QWidget* Tfrm_flex_mat_uitv::BuildFrictionGroup() {
    grp_friction = NewGroup("grp_friction", this);
    QGridLayout* grid = NewValueGrid(NewGroupBody(grp_friction));
    AddValueRows(*grid, {{"S_BELT_TO_CURVE", "uit_wrijf_curve"},
                         {"S_PRODUCT_TO_BELT", "uit_wrijf_product"},
                         {"S_BELT_TO_SUPPORT_UPPER_PAR", "uit_wrijf_boven"},
                         {"S_BELT_TO_SUPPORT_LOWER_PAR", "uit_wrijf_onder"}});
    // The friction rows hold only a label and a field, so here column 2 already takes the spare
    // width.
    grid->setColumnStretch(2, 1);
    return grp_friction;
}

// ---- wiring ----

void Tfrm_flex_mat_uitv::Relabel(lang::ITaalSubject& subject) {
    // The text lambda translates a key in the given subject's language and capitalises its first
    // letter before converting it to a QString.
    const auto text = [&](const char* key) {
        return TaalToQt(common::CapitalizeFirst(lang::TaalText(subject, key)));
    };
    grp_results->setTitle(text("S_BELT_CALCULATION_RESULTS"));
    grp_friction->setTitle(text("S_COEFFICIENT_OF_FRICTION"));
}

} // namespace zrn::ui
