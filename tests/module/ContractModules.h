#pragma once

// The modules the contract suite runs over. A module joins with a traits struct:
//   using Module = the data module class;
//   static constexpr const char* kName;            // for the test names
//   static std::vector<Step> CompleteProject();    // typed from the template, calculates
//   static Step StoppingStep();                    // a value whose pass cannot finish
//   static std::string ForeignFile();              // a data file that is no project of it
//   static std::vector<Step> RefusedSteps();       // negative quantities, refused on entry
//   static std::vector<Step> HugeSteps();          // values far beyond any conveyor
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
    static std::vector<Step> RefusedSteps() {
        return {{"lengte", "-10"},     {"breedte", "-600"},  {"belasting", "-30"},
                {"gewicht", "-500"},   {"diameter", "-65"},  {"product_per_uur", "-808"},
                {"matsnelheid", "-1"}, {"aslengte", "-700"}, {"frc_prod_afw", "-0.1"},
                {"1:lengte", "-5"},    {"1:temp", "-300"}};
    }
    static std::vector<Step> HugeSteps() {
        return {{"aslengte", "1e30"},  {"breedte", "1e30"},    {"lengte", "1e30"},
                {"aslengte", "1e10"},  {"breedte", "1e10"},    {"matsnelheid", "1e30"},
                {"diameter", "1e-30"}, {"belasting", "1e300"}, {"1:lengte", "1e30"}};
    }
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
    static std::vector<Step> RefusedSteps() {
        return {{"matsnelheid", "-30"},      {"product_per_uur", "-100"},
                {"product_diameter", "-66"}, {"product_gewicht", "-500"},
                {"aantal_rijen", "-2"},      {"frc_mat_code_upper", "-0.2"},
                {"1:lengte", "-2000"},       {"2:radius", "-500"}};
    }
    static std::vector<Step> HugeSteps() {
        return {{"matsnelheid", "1e30"},      {"product_diameter", "1e-30"},
                {"product_gewicht", "1e300"}, {"aantal_rijen", "1e30"},
                {"1:lengte", "1e30"},         {"3:lengte", "1e10"}};
    }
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
    static std::vector<Step> RefusedSteps() {
        return {{"breedte", "-340"},     {"product_gewicht", "-20"},   {"matsnelheid", "-30"},
                {"temperatuur", "-300"}, {"frc_mat_code_curve", "-1"}, {"1:lengte", "-2000"}};
    }
    static std::vector<Step> HugeSteps() {
        return {{"matsnelheid", "1e30"},
                {"product_gewicht", "1e300"},
                {"1:lengte", "1e30"},
                {"3:lengte", "1e10"},
                {"breedte", "1e30"}};
    }
};

using ContractTypes = ::testing::Types<BeltContract, ChainContract, FlexbeltContract>;

} // namespace zrn::module::test
