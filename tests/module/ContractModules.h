#pragma once

// The modules the contract suite runs over. A module joins with a traits struct:
//   using Module = the data module class;
//   static constexpr const char* kName;            // for the test names
//   static std::vector<Step> CompleteProject();    // typed from the template, calculates
//   static Step StoppingStep();                    // a value whose pass cannot finish
//   static std::string ForeignFile();              // a data file that is no project of it
// and its entry in ContractTypes below.

#include "belt/d_mat.h"
#include "chain/d_ketting.h"
#include "flexbelt/d_flexmat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zrn::module::test {

//! One thing a user does: type into a field of the record ("field"), or into a column of a
//! layout row ("3:lengte").
struct Step {
    std::string where;
    std::string text;
};

struct BeltContract {
    using Module = belt::Tdm_mat;
    static constexpr const char* kName = "Belt";
    static std::vector<Step> CompleteProject() {
        return {{"project", "Contract"},    {"mattype", "ZRN 250 FT PP"},
                {"lengte", "12"},           {"breedte", "600"},
                {"p_mat_code", "S_PET"},    {"belasting", "30"},
                {"diameter", "65"},         {"geleidingsmateriaal", "S_SUPPORT_WEARSTRIPS"},
                {"g_mat_code", "S_UHMWPE"}, {"smering", "W"},
                {"matsnelheid", "30"},      {"tandwiel_grootte", "12"},
                {"asdiameter", "40 sq"},    {"temp_zones", "2"},
                {"1:lengte", "5"},          {"1:temp", "30"},
                {"2:lengte", "7"},          {"2:temp", "40"}};
    }
    static Step StoppingStep() { return {"diameter", "0"}; }
    static std::string ForeignFile() { return "mat.xml"; }
};

struct ChainContract {
    using Module = chain::Tdm_ketting;
    static constexpr const char* kName = "Chain";
    static std::vector<Step> CompleteProject() {
        return {{"project", "Contract"},
                {"ketting", "ZRN 300 K83"},
                {"c_mat_code", "S_UHMWPE"},
                {"g_mat_code_upper", "S_UHMWPE"},
                {"g_mat_code_return", "S_HDPE"},
                {"p_mat_code", "S_PET"},
                {"smering", "D"},
                {"aantal_rijen", "2"},
                {"tandwiel_grootte", "15"},
                {"product_diameter", "66"},
                {"product_gewicht", "500"},
                {"hoogteverschil", "200"},
                {"matsnelheid", "30"},
                {"1:lengte", "2000"},
                {"2:hoek", "90"},
                {"3:lengte", "1500"}};
    }
    static Step StoppingStep() { return {"product_diameter", "0"}; }
    static std::string ForeignFile() { return "ketting.XML"; }
};

struct FlexbeltContract {
    using Module = flexbelt::Tdm_flexmat;
    static constexpr const char* kName = "Flexbelt";
    static std::vector<Step> CompleteProject() {
        return {{"project", "Contract"},
                {"mattype", "ZRN F250 FT"},
                {"materiaal", "POM"},
                {"breedte", "340"},
                {"c_mat_code", "S_UHMWPE"},
                {"g_mat_code_upper", "S_UHMWPE"},
                {"g_mat_code_return", "S_HDPE"},
                {"p_mat_code", "S_PET"},
                {"product_gewicht", "20"},
                {"matsnelheid", "30"},
                {"smering", "W"},
                {"tandwiel_grootte", "16"},
                {"drive_type", "END"},
                {"1:lengte", "2000"},
                {"2:hoek", "90"},
                {"3:lengte", "2000"}};
    }
    //! The first straight rising more than its length.
    static Step StoppingStep() { return {"1:hoogteverschil", "3000"}; }
    static std::string ForeignFile() { return "k_invoer.xml"; }
};

using ContractTypes = ::testing::Types<BeltContract, ChainContract, FlexbeltContract>;

} // namespace zrn::module::test
