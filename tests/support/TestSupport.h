#pragma once

// What the test programs share: the number format put back after a test, the program's own
// language service, and values read from rows of a table.

#include "dataset/Table.h"
#include "lang/MetricField.h"
#include "lang/TaalComponent.h"
#include "rtl/NumberFormat.h"
#include "rtl/Paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zrn::test {

//! Sets the program-wide number format for one test and puts the previous one back after
//! it, so a failing case cannot leave a decimal comma behind for the next test.
class NumberFormatGuard {
public:
    //! '.' with ',' for thousands, or ',' with '.' for thousands.
    explicit NumberFormatGuard(char decimalSeparator = '.') : saved_(rtl::FormatSettings()) {
        rtl::FormatSettings().decimalSeparator = decimalSeparator;
        rtl::FormatSettings().thousandSeparator = decimalSeparator == ',' ? '.' : ',';
    }
    ~NumberFormatGuard() { rtl::FormatSettings() = saved_; }
    NumberFormatGuard(const NumberFormatGuard&) = delete;
    NumberFormatGuard& operator=(const NumberFormatGuard&) = delete;

private:
    rtl::NumberFormat saved_;
};

//! The delivered language directory (copied beside the test program).
inline std::string DeliveredTaalDir() {
    return rtl::ExeDirectory() + "taal/";
}

//! The delivered data directory (copied beside the test program).
inline std::string DeliveredDataDir() {
    return rtl::ExeDirectory() + "data/";
}

//! Starts a language service as the main window does: English until the directory is read,
//! then the files of the directory, metric units.
inline void StartProgramLanguage(lang::TTaalComponent& service,
                                 const std::string& directory = DeliveredTaalDir()) {
    service.SetLoading(true);
    service.SetTaal("engels");
    service.SetLoading(false);
    service.SetTaalDirectory(directory);
}

//! The stored value of a field: metric for a quantity; NaN when the field is empty.
inline double StoredNumber(const ds::Field& f) {
    if (f.isNull())
        return std::nan("");
    if (auto* m = dynamic_cast<const lang::TMetricField*>(&f))
        return m->MetricValue();
    return f.asFloat();
}

//! A field of the row whose `index` is the given one, as StoredNumber reads it (NaN, and a
//! test failure, when there is no such row).
inline double RowValue(ds::Table& t, long long index, const std::string& name) {
    for (int pos = 0; pos < t.recordCount(); ++pos) {
        ds::RowPeek peek = t.peekRow(pos);
        if (t.fieldByName("index").asInteger() != index)
            continue;
        return StoredNumber(t.fieldByName(name));
    }
    ADD_FAILURE() << "no row with index " << index << " in " << t.name();
    return std::nan("");
}

//! Every real number of every row of the table (and of its nested rows) is finite.
inline void ExpectAllFinite(ds::Table& t, const std::string& where) {
    if (!t.isActive())
        return;
    for (int pos = 0; pos < t.recordCount(); ++pos) {
        ds::RowPeek peek = t.peekRow(pos);
        for (int i = 0; i < t.fieldCount(); ++i) {
            ds::Field& f = t.field(i);
            if (f.type() == ds::FieldType::Float && !f.isNull()) {
                EXPECT_TRUE(std::isfinite(StoredNumber(f)))
                    << where << " row " << pos << " " << f.name();
            }
        }
    }
}

//! One change to a copied data file: every `from` becomes `to`.
struct DataEdit {
    std::string file;
    std::string from;
    std::string to;
};

//! A copy of the delivered data directory in `dir` (made anew) with the edits made, for data
//! that does not agree with itself. An edit whose text is not in its file fails the test.
inline std::string DataDirWith(const std::filesystem::path& dir,
                               const std::vector<DataEdit>& edits) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy(DeliveredDataDir(), dir);
    for (const DataEdit& edit : edits) {
        const std::filesystem::path path = dir / edit.file;
        std::stringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        std::string content = text.str();
        bool found = false;
        for (std::size_t at = content.find(edit.from); at != std::string::npos;
             at = content.find(edit.from, at + edit.to.size())) {
            content.replace(at, edit.from.size(), edit.to);
            found = true;
        }
        EXPECT_TRUE(found) << edit.from << " not in " << edit.file;
        std::ofstream(path, std::ios::binary) << content;
    }
    return dir.string() + "/";
}

} // namespace zrn::test
