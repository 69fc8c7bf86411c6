// Project load through the module frame, for every module: the input is the project file.
// A load that fails says why and leaves the open project, language and unit system as they
// were; one that succeeds has run a calculation pass that ended or stopped with a message,
// and no real number of the record or its rows is infinite or NaN. What loaded and saves
// loads back as the same project.

#include "FuzzSupport.h"

#include "belt/d_mat.h"
#include "chain/d_ketting.h"
#include "flexbelt/d_flexmat.h"
#include "lang/MetricField.h"
#include "lang/TaalComponent.h"
#include "module/CalcModule.h"
#include "rtl/NumberFormat.h"
#include "rtl/Paths.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using zrn::module::CalcModule;

template <class M> std::unique_ptr<CalcModule> Make() {
    return std::make_unique<M>();
}

struct ModuleEntry {
    const char* name;
    std::unique_ptr<CalcModule> (*make)();
};

// Every module of the program; a new one joins with one line.
const ModuleEntry kModules[] = {
    {"belt", &Make<zrn::belt::Tdm_mat>},
    {"chain", &Make<zrn::chain::Tdm_ketting>},
    {"flexbelt", &Make<zrn::flexbelt::Tdm_flexmat>},
};

struct Program {
    zrn::lang::TTaalComponent taal;
    std::vector<std::unique_ptr<CalcModule>> modules;
    std::string file;
    std::string saved;

    Program() {
        const std::string dir = zrn::rtl::ExeDirectory();
        taal.SetLoading(true);
        taal.SetTaal("engels");
        taal.SetLoading(false);
        taal.SetTaalDirectory(dir + "taal/");
        for (const ModuleEntry& entry : kModules) {
            modules.push_back(entry.make());
            modules.back()->SetDataDirectory(dir + "data/");
            modules.back()->SetTaalComponent(&taal);
            modules.back()->ResetAll();
        }
        const auto tmp = std::filesystem::temp_directory_path();
        file = (tmp / ("zrn_fuzz_project_" + std::to_string(::getpid()))).string();
        saved = file + "_saved";
    }
    ~Program() {
        std::remove(file.c_str());
        std::remove(saved.c_str());
    }
};

// Every real number of every row of the table and of its nested rows.
void CheckFinite(zrn::ds::Table& table, const char* module) {
    if (!table.isActive())
        return;
    for (int pos = 0; pos < table.recordCount(); ++pos) {
        zrn::ds::RowPeek peek = table.peekRow(pos);
        for (int i = 0; i < table.fieldCount(); ++i) {
            zrn::ds::Field& f = table.field(i);
            if (f.type() == zrn::ds::FieldType::Nested) {
                CheckFinite(f.nestedTable(), module);
                continue;
            }
            if (f.type() != zrn::ds::FieldType::Float || f.isNull())
                continue;
            const auto* metric = dynamic_cast<const zrn::lang::TMetricField*>(&f);
            const double v = metric ? metric->MetricValue() : f.asFloat();
            if (!std::isfinite(v))
                zrn::fuzz::Fault(std::string(module) + ": " + table.name() + "." + f.name() +
                                 " holds " + std::to_string(v) + " after a load");
        }
    }
}

// Loads the file; true when it loaded (also when its calculation pass stopped).
bool Load(CalcModule& m, const std::string& file, const char* module) {
    const std::string before = m.ProjectFingerprint();
    zrn::lang::TTaalComponent* taal = m.TaalComponent();
    const std::string taalBefore = taal->Taal();
    const zrn::lang::TEenheid eenheidBefore = taal->Eenheid();
    try {
        m.LoadProject(file);
    } catch (const zrn::module::CalculationStopped& e) {
        zrn::fuzz::CheckMessage(e, "a calculation pass");
        if (m.LastStop().empty())
            zrn::fuzz::Fault(std::string(module) + ": a stopped pass left no message");
        return true;
    } catch (const zrn::Error& e) {
        zrn::fuzz::CheckMessage(e, "loading a project");
        if (m.ProjectFingerprint() != before)
            zrn::fuzz::Fault(std::string(module) + ": a failed load changed the open project");
        if (taal->Taal() != taalBefore || taal->Eenheid() != eenheidBefore)
            zrn::fuzz::Fault(std::string(module) + ": a failed load changed the language");
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Program program;
    {
        std::ofstream out(program.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (std::size_t i = 0; i < program.modules.size(); ++i) {
        CalcModule& m = *program.modules[i];
        const char* name = kModules[i].name;
        if (!Load(m, program.file, name))
            continue;
        CheckFinite(m.cds_invoer, name);
        // What loaded is a project of this module: it saves (a record that misses a required
        // value is refused, with a message) and loads back the same.
        const std::string print = m.ProjectFingerprint();
        try {
            m.SaveProject(program.saved);
        } catch (const zrn::Error& e) {
            zrn::fuzz::CheckMessage(e, "saving a project");
            continue;
        }
        if (!Load(m, program.saved, name))
            zrn::fuzz::Fault(std::string(name) + ": a saved project does not load");
        if (m.ProjectFingerprint() != print)
            zrn::fuzz::Fault(std::string(name) + ": a saved project loads back different");
    }
    return 0;
}
