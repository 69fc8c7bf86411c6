/*
 * Declares the product-material and lubrication table layouts through the field helpers, with
 * fields in declaration order and the widths given.
 */
#include "module/SharedTables.h"

#include "module/FieldDeclarations.h"

namespace zrn::module {

using namespace fields;

void DeclareProductMaterials(ds::Table& t) {
    Text(t, "mat_code", 50);
    Calculated(t, "materiaal", 20);
    Text(t, "mat_wrijvings_code", 50);
}

void DeclareLubrication(ds::Table& t) {
    Text(t, "smeer_code", 25);
    Text(t, "smering", 3);
    Calculated(t, "smeer_oms", 20);
}

} // namespace zrn::module
