// The language file and the unit-conversion file readers. The first byte chooses the file (even:
// the language file, odd: "eenheden.xml"), the rest is its content; the other file is the
// delivered one. A file is read or refused with a message; a refused file leaves the texts and
// unit labels of the previous read in force. The conversions of what was read end with a
// number or a message.

#include "FuzzSupport.h"

#include "lang/TaalComponent.h"
#include "rtl/Paths.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

const char* const kKeys[] = {"S_LANGUAGE", "S_YES", "S_NO", "S_ERROR", "S_CANNOT_READ_FILE"};
const char* const kCodes[] = {"MM",   "M",    "M/MIN", "N",  "N/M", "NM",
                              "WATT", "KG/M", "KG/M2", "GR", "C",   ""};

struct Service {
    fs::path dir;
    zrn::lang::TTaalComponent taal;

    Service() {
        dir = fs::temp_directory_path() / ("zrn_fuzz_taal_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const fs::path delivered = zrn::rtl::ExeDirectory() + "taal/";
        for (const char* name : {"engels.xml", "eenheden.xml"})
            fs::copy_file(delivered / name, dir / name, fs::copy_options::overwrite_existing);
        taal.SetLoading(true);
        taal.SetTaal("engels");
        taal.SetLoading(false);
        taal.SetTaalDirectory(dir.string());
    }
    ~Service() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // What the service answers: the texts of some keys and the labels of the unit codes.
    std::string Answers() {
        std::string out;
        std::string text;
        for (const char* key : kKeys) {
            taal.GetText(key, text);
            out += text + '\n';
        }
        for (const char* code : kCodes) {
            taal.GetUnitLabel(code, text);
            out += text + '\n';
        }
        return out;
    }
};

void Convert(zrn::lang::TTaalComponent& taal) {
    for (const char* code : kCodes)
        for (double x : {0.0, 1.5, -40.0}) {
            try {
                taal.ToMetric(code, taal.ToImperial(code, x));
            } catch (const zrn::Error& e) {
                zrn::fuzz::CheckMessage(e, "a unit conversion");
            }
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Service service;
    if (size == 0)
        return 0;
    const bool unitFile = data[0] & 1;
    {
        std::ofstream out(service.dir / (unitFile ? "eenheden.xml" : "engels.xml"),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    const std::string before = service.Answers();
    try {
        if (unitFile)
            service.taal.LoadUnitFile(true);
        else
            service.taal.LoadLanguageFile(true);
    } catch (const zrn::Error& e) {
        zrn::fuzz::CheckMessage(e, "reading a language or unit file");
        if (service.Answers() != before)
            zrn::fuzz::Fault("a refused file changed the texts or unit labels");
        return 0;
    }
    service.Answers();
    Convert(service.taal);
    return 0;
}
