#pragma once

#include "dataset/Table.h"

// The field layouts of the flexbelt module's own tables. Rules and events are attached by
// Tdm_flexmat.
namespace zrn::flexbelt::tables {

//! Belt types ("f_flexmattype.XML") with the series of their sprockets and curve radii.
void DeclareBeltTypes(ds::Table& table);
//! Belt rows, one per belt type and material ("f_flexmat.XML").
void DeclareBelts(ds::Table& table);
//! Sprockets by series ("f_tandwiel.xml"), ordered by teeth; `TandenDP` calculated.
void DeclareSprockets(ds::Table& table);
//! Drive types ("f_drivetype.XML"); `DriveOms` calculated.
void DeclareDriveTypes(ds::Table& table);
//! Smallest inner curve radius per width band of a series ("f_radiusbreedte_verhouding.XML").
void DeclareRadiusRatios(ds::Table& table);
//! Sprocket spacing by series ("mat_wielafstand.xml"); read, not used by the calculation.
void DeclareWheelSpacing(ds::Table& table);
//! The input and result record in record order, with its nested layout rows and the
//! aggregate `SumHoek`. Returns the detail table of the layout rows.
ds::Table& DeclareInvoer(ds::Table& invoer);

} // namespace zrn::flexbelt::tables
