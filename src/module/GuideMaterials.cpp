/*
 * Declares the columns of a guide material view and installs its row filter.
 */
#include "module/GuideMaterials.h"

#include "module/FieldDeclarations.h"

namespace zrn::module {

void DeclareGuideMaterialView(ds::Table& view, int nameWidth) {
    using namespace fields;
    Text(view, "mat_code", 50);
    Calculated(view, "materiaal", nameWidth);
    Text(view, "mat_wrijvings_code", 50);
    for (const char* flag : {"ind_mat", "ind_flex_upper", "ind_flex_return", "ind_flex_curve",
                             "ind_ket_upper", "ind_ket_return", "ind_ket_curve", "ind_KM4625"})
        Boolean(view, flag);
}

void FilterGuideMaterialView(ds::Table& view, const std::string& flag,
                             std::function<bool(ds::Table&)> alsoAccept) {
    // The flag name and alsoAccept are captured by value, so the filter outlives the caller's
    // arguments. A row passes when its flag column is true, and otherwise only when alsoAccept is
    // set and returns true.
    view.setFilterHandler([flag, alsoAccept = std::move(alsoAccept)](ds::Table& t) {
        if (t.fieldByName(flag).asBoolean())
            return true;
        return alsoAccept && alsoAccept(t);
    });
}

} // namespace zrn::module
