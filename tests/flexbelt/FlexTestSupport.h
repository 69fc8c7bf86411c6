#pragma once

#include "flexbelt/d_flexmat.h"
#include "lang/TaalComponent.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zrn::flexbelt::test {

//! A flexbelt data module on the delivered data (or a changed copy), wired to the program's
//! language service in English and metric units, with "." as decimal separator.
class FlexTest : public ::testing::Test {
protected:
    void SetUp() override { zrn::test::StartProgramLanguage(taal_); }
    void TearDown() override {
        dm_.reset();
        if (!scratch_.empty())
            std::filesystem::remove_all(scratch_);
    }

    //! Creates the module on a data directory and attaches the language service, as the input
    //! window does.
    Tdm_flexmat& Open(const std::string& dataDir = zrn::test::DeliveredDataDir()) {
        dm_ = std::make_unique<Tdm_flexmat>();
        dm_->SetDataDirectory(dataDir);
        dm_->SetTaalComponent(&taal_);
        lang::TaalNotify(taal_);
        return *dm_;
    }

    //! The base conveyor: ZRN F250 FT in POM (8.4 kg/m2, curves up to 612 mm), 340 mm wide,
    //! UHMW-PE guides everywhere, PET products of 20 kg/m, dry, 30 m/min, sprocket 16 (Dp
    //! 130.2 mm, 1500), end drive. No layout rows yet.
    Tdm_flexmat& OpenBase(const std::string& dataDir = zrn::test::DeliveredDataDir()) {
        Tdm_flexmat& dm = Open(dataDir);
        dm.EnterText("project", "base");
        dm.PickLookup("mattype", "ZRN F250 FT");
        dm.PickLookup("materiaal", "POM");
        dm.EnterText("breedte", "340");
        dm.PickLookup("c_mat_code", "S_UHMWPE");
        dm.PickLookup("g_mat_code_upper", "S_UHMWPE");
        dm.PickLookup("g_mat_code_return", "S_UHMWPE");
        dm.PickLookup("p_mat_code", "S_PET");
        dm.EnterText("product_gewicht", "20");
        dm.EnterText("matsnelheid", "30");
        dm.PickLookup("smering", "D");
        dm.PickLookup("tandwiel_grootte", "16");
        dm.PickLookup("drive_type", "END");
        return dm;
    }

    //! The delivered data with the edits made (a fresh copy per call).
    std::string DataWith(const std::vector<zrn::test::DataEdit>& edits) {
        if (scratch_.empty())
            scratch_ = std::filesystem::temp_directory_path() /
                       ("flexbelt_data_" + std::to_string(::getpid()) + "_" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        return zrn::test::DataDirWith(scratch_ / std::to_string(++copies_), edits);
    }

    //! The example belt of the hand calculations: the base conveyor with a belt of 8 kg/m2,
    //! sprocket spacing 30 to 100 mm, a drive type that adds nothing at the idler turn (Y = 1,
    //! 0.5 m of belt), radius factor 1.4 above 204 mm, and the user's coefficients of friction
    //! 0.2 return, 0.25 upper, 0.3 curve and 0.3 product.
    Tdm_flexmat& OpenExample(std::vector<zrn::test::DataEdit> more = {}) {
        std::vector<zrn::test::DataEdit> edits{
            {"f_flexmat.XML", "massa=\"8.4\"", "massa=\"8\""},
            {"f_flexmat.XML", "min_afst_tw=\"34\"", "min_afst_tw=\"30\""},
            {"f_flexmat.XML", "max_afst_tw=\"102\"", "max_afst_tw=\"100\""},
            {"f_drivetype.XML", "Y=\"1.05\"", "Y=\"1\""},
            {"f_radiusbreedte_verhouding.XML", "factor=\"2.4\"", "factor=\"1.4\""}};
        edits.insert(edits.end(), more.begin(), more.end());
        Tdm_flexmat& dm = OpenBase(DataWith(edits));
        dm.EnterText("frc_mat_code_return", "0.2");
        dm.EnterText("frc_mat_code_upper", "0.25");
        dm.EnterText("frc_mat_code_curve", "0.3");
        dm.EnterText("frc_mat_code_product", "0.3");
        return dm;
    }

    //! A stored value of the record (metric; NaN when empty).
    double Metric(const std::string& name) const {
        return zrn::test::StoredNumber(dm_->Invoer(name));
    }
    //! A field of the record as its stored text.
    std::string Str(const std::string& name) const { return dm_->Invoer(name).asString(); }
    //! A stored value of the layout row with that index (metric; NaN when empty).
    double Zone(int index, const std::string& name) const {
        return zrn::test::RowValue(dm_->cds_invoer_zones, index, name);
    }
    //! Types a layout of rows: a number is a straight of that length, "<angle>@<radius>" (or
    //! "<angle>@") a curve.
    void Layout(const std::vector<std::string>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            const std::size_t at = rows[i].find('@');
            if (at == std::string::npos) {
                dm_->EnterZoneText(index, "lengte", rows[i]);
                continue;
            }
            dm_->EnterZoneText(index, "hoek", rows[i].substr(0, at));
            if (at + 1 < rows[i].size())
                dm_->EnterZoneText(index, "radius", rows[i].substr(at + 1));
        }
    }

    zrn::test::NumberFormatGuard format_{'.'};
    lang::TTaalComponent taal_;
    std::unique_ptr<Tdm_flexmat> dm_;

private:
    std::filesystem::path scratch_;
    int copies_ = 0;
};

} // namespace zrn::flexbelt::test
