/*
 * Moves a lookup list to the row with a given key; a missing or inactive list gives false.
 */
#include "module/LookupEntry.h"

#include "dataset/Table.h"

namespace zrn::module {

bool ChooseLookupRow(const LookupEntry& lookup, const std::string& key) {
    if (!lookup.list || !lookup.list->isActive())
        return false;
    return lookup.list->locate(lookup.keyField, {ds::Value(key)});
}

} // namespace zrn::module
