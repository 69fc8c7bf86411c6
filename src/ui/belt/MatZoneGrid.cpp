#include "ui/belt/MatZoneGrid.h"

#include "belt/d_mat.h"
#include "dataset/Field.h"
#include "ui/common/ErrorDisplay.h"

namespace zrn::ui {

TMatZoneGrid::TMatZoneGrid(QWidget* parent) : LayoutGrid(parent) {
    setObjectName(QStringLiteral("grd_zones"));
}

void TMatZoneGrid::SetDataModule(belt::Tdm_mat* module) {
    module_ = module;
    SetLayout(module ? &module->cds_invoer_zones : nullptr, {"lengte", "temp"});
}

int TMatZoneGrid::RowsInUse() const {
    if (!module_ || !module_->cds_invoer.isActive())
        return 1;
    const ds::Field& zones = module_->Invoer("temp_zones");
    return zones.isNull() ? 1 : static_cast<int>(zones.asInteger());
}

void TMatZoneGrid::LastColumnLeft(int row, bool rowChanged) {
    // Moving to another row posted the zone, which keeps its temperature in range; within
    // the row the zone is still being edited.
    if (module_ && !rowChanged)
        guarded(this, [this] { module_->ClampZoneTemperature(); });
    LayoutGrid::LastColumnLeft(row, rowChanged);
}

} // namespace zrn::ui
