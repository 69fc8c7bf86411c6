#pragma once

#include "dataset/Table.h"

// The field layouts of the reference tables every module with guide materials reads from the
// same files, so that each module sees them alike.
namespace zrn::module {

//! Product materials ("product_materiaal.xml"): `mat_code`, `materiaal` (the language text
//! of `mat_code`, worked out when a row is read), `mat_wrijvings_code`.
void DeclareProductMaterials(ds::Table& table);
//! Lubrication ("smering.xml"): `smeer_code`, `smering` ("D" is dry), `smeer_oms` (the
//! language text of `smeer_code`, worked out when a row is read).
void DeclareLubrication(ds::Table& table);

} // namespace zrn::module
