#pragma once

#include "ui/module/LayoutGrid.h"

namespace zrn::belt {
class Tdm_mat;
}

namespace zrn::ui {

//! The temperature-zone grid of the belt input window: zone number, length and temperature
//! of the ten layout rows. The zones in use are `temp_zones`; leaving the temperature column
//! keeps the zone's temperature within the belt's range.
class TMatZoneGrid : public LayoutGrid {
    Q_OBJECT
public:
    explicit TMatZoneGrid(QWidget* parent = nullptr);

    //! Shows the layout rows of the module.
    void SetDataModule(belt::Tdm_mat* module);

    //! Column of the zone length.
    static constexpr int kLengthColumn = 1;
    //! Column of the zone temperature.
    static constexpr int kTempColumn = 2;

    //! The zone number shown in a grid row (0 when there is none).
    int ZoneIndexAt(int row) const { return IndexAt(row); }
    //! The grid row showing a zone number, or -1.
    int RowOfZone(int zoneIndex) const { return RowOfIndex(zoneIndex); }

protected:
    int RowsInUse() const override;
    void LastColumnLeft(int row, bool rowChanged) override;

private:
    belt::Tdm_mat* module_ = nullptr;
};

} // namespace zrn::ui
