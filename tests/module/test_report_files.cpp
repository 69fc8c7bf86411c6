// The report file commands without their dialogs: save, make, and the two append rules.

#include "module/ReportFile.h"

#include "belt/d_mat.h"
#include "common/Algemeen.h"
#include "common/RtfDocument.h"
#include "lang/TaalComponent.h"
#include "rtl/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zrn::module {
namespace {

namespace fs = std::filesystem;

// The fixture root: the language directory, the data directory and the project.xml that SetUp
// loads all sit beneath it.
const std::string kDir = std::string(ZRN_FIXTURES_DIR) + "/belt_report/";

// Reads the file as raw bytes in binary mode, so the line ends stay as written, for a
// byte-for-byte comparison before and after a rejected append.
std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cases show the joining rules: blank lines before the first text are dropped, a last line
// without its line end gets one, and a file holding only white space is replaced by the addition
// as built.
TEST(AppendedReportText, JoinsOldAndNewLines) {
    struct Case {
        const char* existing;
        const char* addition;
        const char* expected;
    };
    const Case cases[] = {
        {"", "new\r\n", "new\r\n"},                                     // a new file
        {"old 1\r\nold 2\r\n", "new\r\n", "old 1\r\nold 2\r\nnew\r\n"}, // no empty line between
        {"old 1\r\nold 2", "new\r\n", "old 1\r\nold 2\r\nnew\r\n"},
        {"\r\n \r\n   Title\r\nold\r\n", "new\r\n", "   Title\r\nold\r\nnew\r\n"},
        {" \t\r\n", "  new\r\n", "  new\r\n"}, // a blank file starts with the addition as built
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppendedReportText(c.existing, c.addition), c.expected) << c.existing;
}

class ReportFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own directory, named from the random seed and the test name;
        // remove_all first clears one left behind by an earlier run with the same seed.
        dir_ = fs::temp_directory_path() /
               ("zrn_belt_report_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The language service gets its directory and language before the module is bound to it,
        // and the stored project is loaded into the input record before the lookup rows are
        // positioned.
        service_.SetTaalDirectory(kDir + "taal");
        service_.SetTaal("engels");
        module_.SetDataDirectory(kDir + "data");
        module_.SetTaalComponent(&service_);
        common::LoadTable(module_.cds_invoer, kDir + "project.xml");
        module_.PositionLookupRows();
    }
    // Runs even when a test has failed, so no report files stay in the temp directory.
    void TearDown() override { fs::remove_all(dir_); }

    std::string File(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
    lang::TTaalComponent service_;
    belt::Tdm_mat module_;
};

// The file starts with unrelated text, so the check shows that both commands overwrite it rather
// than add to it; the columnar make writes its line with the header (true).
TEST_F(ReportFileTest, SaveAndMakeReplaceTheFile) {
    const std::string file = File("report.rtf");
    common::SaveRtfDocument(file, "something else\r\n");
    SaveTextReport(module_, file);
    EXPECT_EQ(common::LoadRtfDocumentText(file), module_.BuildTextReport());
    MakeColumnarReport(module_, file);
    EXPECT_EQ(common::LoadRtfDocumentText(file), module_.BuildColumnarLine(true));
}

// The old first line begins with spaces, which shows that the leading white space of an existing
// report is kept and only the new report is added after it.
TEST_F(ReportFileTest, AddToTextReportKeepsTheOldLines) {
    const std::string file = File("report.rtf");
    common::SaveRtfDocument(file, "        Earlier report\r\nits last line\r\n");
    AppendTextReport(module_, file);
    EXPECT_EQ(common::LoadRtfDocumentText(file),
              "        Earlier report\r\nits last line\r\n" + module_.BuildTextReport());
}

TEST_F(ReportFileTest, AddToTextReportCreatesAMissingFile) {
    const std::string file = File("new.rtf");
    AppendTextReport(module_, file);
    EXPECT_EQ(common::LoadRtfDocumentText(file), module_.BuildTextReport());
}

// The first append on a missing file writes the line with its header; the second adds only a line
// without the header.
TEST_F(ReportFileTest, AddToColumnarReportWritesTheHeaderOnlyOnce) {
    const std::string file = File("columns.rtf");
    AppendColumnarReport(module_, file);
    const std::string first = module_.BuildColumnarLine(true);
    EXPECT_EQ(common::LoadRtfDocumentText(file), first);
    AppendColumnarReport(module_, file);
    EXPECT_EQ(common::LoadRtfDocumentText(file), first + module_.BuildColumnarLine(false));
}

// A zero-byte file and an RTF document without text are both treated as empty, so each gets the
// header line.
TEST_F(ReportFileTest, AddToColumnarReportGivesAnEmptyFileItsHeader) {
    for (const char* name : {"empty.rtf", "blank.rtf"}) {
        const std::string file = File(name);
        if (std::string(name) == "empty.rtf")
            std::ofstream(file, std::ios::binary).flush(); // no bytes at all
        else
            common::SaveRtfDocument(file, ""); // a document without text
        AppendColumnarReport(module_, file);
        EXPECT_EQ(common::LoadRtfDocumentText(file), module_.BuildColumnarLine(true)) << name;
    }
}

// Both appends throw Error on a file that is not an RTF report, and the byte comparison shows that
// neither wrote anything before failing.
TEST_F(ReportFileTest, AFileThatIsNoReportIsLeftAlone) {
    const std::string file = File("notes.rtf");
    std::ofstream(file, std::ios::binary) << "plain notes, not a report\n";
    const std::string before = FileBytes(file);
    EXPECT_THROW(AppendTextReport(module_, file), Error);
    EXPECT_THROW(AppendColumnarReport(module_, file), Error);
    EXPECT_EQ(FileBytes(file), before);
}

} // namespace
} // namespace zrn::module
