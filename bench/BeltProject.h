#pragma once

// The project of the belt benchmarks, shared by the calculation and the window benchmarks.

#include "belt/d_mat.h"

#include <string>

namespace zrn::bench {

// A 20 m conveyor in ten zones of 2 m, 20 to 38 °C, typed in as a user would.
inline void TypeTenZoneProject(belt::Tdm_mat& m) {
    m.EnterText("project", "Ten zones");
    m.PickLookup("mattype", "ZRN 120 FT PP");
    m.EnterText("lengte", "20");
    m.EnterText("breedte", "600");
    m.PickLookup("p_mat_code", "S_PET");
    m.EnterText("gewicht", "500");
    m.EnterText("diameter", "66");
    m.PickLookup("geleidingsmateriaal", "S_SUPPORT_WEARSTRIPS");
    m.PickLookup("g_mat_code", "S_UHMWPE");
    m.EnterText("product_per_uur", "3000");
    m.PickLookup("smering", "D");
    m.PickLookup("tandwiel_grootte", "16");
    m.PickLookup("asdiameter", "25 rd");
    m.EnterText("temp_zones", "10");
    for (int i = 1; i <= 10; ++i) {
        m.EnterZoneText(i, "lengte", "2");
        m.EnterZoneText(i, "temp", std::to_string(18 + 2 * i));
    }
}

} // namespace zrn::bench
