#pragma once

#include "dataset/Table.h"

// The field layouts of the chain module's tables. Rules and events are attached by
// Tdm_ketting.
namespace zrn::chain::tables {

//! Chain materials ("k_materiaal.xml"); `Materiaal` calculated.
void DeclareChainMaterials(ds::Table& table);
//! Chain types ("ketting.XML").
void DeclareChains(ds::Table& table);
//! Sprockets ("k_tandwiel.xml"), ordered by teeth; `TandenDP` calculated.
void DeclareSprockets(ds::Table& table);
//! PV limits of the curves ("k_pv_limiet.xml").
void DeclarePvLimits(ds::Table& table);
//! Speed limits by lubrication code ("k_snelheid.xml").
void DeclareSpeedLimits(ds::Table& table);
//! Start-up factors ("k_opstartfactor.xml"), holding the built-in speed bands until the file
//! replaces them.
void DeclareStartupFactors(ds::Table& table);
//! The input and result record in record order, with its nested layout rows. Returns the
//! detail table of the layout rows.
ds::Table& DeclareInvoer(ds::Table& invoer);

} // namespace zrn::chain::tables
