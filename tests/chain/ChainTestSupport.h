#pragma once

#include "chain/d_ketting.h"
#include "common/Algemeen.h"
#include "lang/MetricField.h"
#include "lang/TaalComponent.h"
#include "rtl/NumberFormat.h"
#include "rtl/Paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace zrn::chain::test {

//! The delivered data directory (copied beside the test program).
inline std::string DeliveredDataDir() {
    return rtl::ExeDirectory() + "data/";
}

//! The delivered language directory (copied beside the test program).
inline std::string DeliveredTaalDir() {
    return rtl::ExeDirectory() + "taal/";
}

//! A chain data module on the delivered data, wired to a language service reading the
//! delivered language files in English and metric units, with "." as decimal separator.
//! Puts the number format back afterwards and removes the scratch directory.
class ChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = rtl::FormatSettings();
        rtl::FormatSettings().decimalSeparator = '.';
        rtl::FormatSettings().thousandSeparator = ',';
        taal_.SetLoading(true);
        taal_.SetTaal("engels");
        taal_.SetLoading(false);
        taal_.SetTaalDirectory(DeliveredTaalDir());
    }
    void TearDown() override {
        dm_.reset();
        rtl::FormatSettings() = saved_;
        if (!scratch_.empty())
            std::filesystem::remove_all(scratch_);
    }

    //! Creates the module on a data directory and attaches the language service, as the input
    //! window does.
    Tdm_ketting& Open(const std::string& dataDir = DeliveredDataDir()) {
        dm_ = std::make_unique<Tdm_ketting>();
        dm_->SetDataDirectory(dataDir);
        dm_->SetTaalComponent(&taal_);
        lang::TaalNotify(taal_);
        return *dm_;
    }

    //! The base conveyor of the hand calculations: chain ZRN 300 K83 (0.9 kg/m, 2100 N,
    //! 82.5 mm, curves from 500 mm), UHMW-PE guides everywhere (0.15 dry on acetal), PET
    //! products (0.16) of 66 mm and 500 g, dry, one track, sprocket 12 (Dp 147.2 mm), level,
    //! 30 m/min. No layout rows yet.
    Tdm_ketting& OpenBase(const std::string& dataDir = DeliveredDataDir()) {
        Tdm_ketting& dm = Open(dataDir);
        dm.EnterText("project", "base");
        dm.PickLookup("ketting", "ZRN 300 K83");
        dm.PickLookup("c_mat_code", "S_UHMWPE");
        dm.PickLookup("g_mat_code_upper", "S_UHMWPE");
        dm.PickLookup("g_mat_code_return", "S_UHMWPE");
        dm.PickLookup("p_mat_code", "S_PET");
        dm.PickLookup("smering", "D");
        dm.EnterText("aantal_rijen", "1");
        dm.PickLookup("tandwiel_grootte", "12");
        dm.EnterText("product_diameter", "66");
        dm.EnterText("product_gewicht", "500");
        dm.EnterText("hoogteverschil", "0");
        dm.EnterText("matsnelheid", "30");
        return dm;
    }

    //! A copy of the delivered data directory in which `file` has every `from` replaced by
    //! `to`, for data that does not agree with itself.
    std::string DataWith(const std::string& file, const std::string& from, const std::string& to) {
        if (scratch_.empty())
            scratch_ =
                std::filesystem::temp_directory_path() /
                ("chain_data_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Each call starts from the delivered files, so faults do not pile up.
        const std::filesystem::path dir = scratch_ / std::to_string(++copies_);
        std::filesystem::create_directories(dir);
        std::filesystem::copy(DeliveredDataDir(), dir);
        const std::filesystem::path path = dir / file;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string content = text.str();
        bool found = false;
        for (std::size_t at = content.find(from); at != std::string::npos;
             at = content.find(from, at + to.size())) {
            content.replace(at, from.size(), to);
            found = true;
        }
        EXPECT_TRUE(found) << from << " not in " << file;
        std::ofstream(path, std::ios::binary) << content;
        return dir.string() + "/";
    }

    //! A metric value of the record (NaN when empty).
    double Metric(const std::string& name) const {
        const ds::Field& f = dm_->Invoer(name);
        if (f.isNull())
            return std::nan("");
        if (auto* m = dynamic_cast<const lang::TMetricField*>(&f))
            return m->MetricValue();
        return f.asFloat();
    }
    //! A field of the record as its stored text.
    std::string Str(const std::string& name) const { return dm_->Invoer(name).asString(); }
    //! A field of the layout row with that index, metric; NaN when empty.
    double Zone(int index, const std::string& name) const {
        ds::Table& t = dm_->cds_invoer_zones;
        for (int pos = 0; pos < t.recordCount(); ++pos) {
            ds::RowPeek peek = t.peekRow(pos);
            if (t.fieldByName("index").asInteger() != index)
                continue;
            ds::Field& f = t.fieldByName(name);
            if (f.isNull())
                return std::nan("");
            if (auto* m = dynamic_cast<lang::TMetricField*>(&f))
                return m->MetricValue();
            return f.asFloat();
        }
        ADD_FAILURE() << "no layout row " << index;
        return std::nan("");
    }

    lang::TTaalComponent taal_;
    std::unique_ptr<Tdm_ketting> dm_;

private:
    rtl::NumberFormat saved_;
    std::filesystem::path scratch_;
    int copies_ = 0;
};

//! Every number of the record and its layout rows is finite.
inline void ExpectAllFinite(Tdm_ketting& dm, const std::string& where) {
    for (ds::Table* t : {&dm.cds_invoer, &dm.cds_invoer_zones}) {
        for (int pos = 0; pos < t->recordCount(); ++pos) {
            ds::RowPeek peek = t->peekRow(pos);
            for (int i = 0; i < t->fieldCount(); ++i) {
                ds::Field& f = t->field(i);
                if (f.type() != ds::FieldType::Float || f.isNull())
                    continue;
                const auto* m = dynamic_cast<lang::TMetricField*>(&f);
                const double v = m ? m->MetricValue() : f.asFloat();
                EXPECT_TRUE(std::isfinite(v)) << where << ": " << t->name() << " " << f.name();
            }
        }
    }
}

} // namespace zrn::chain::test
