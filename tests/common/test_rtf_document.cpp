/*
 * Checks that TextToRtf turns text into a plain-ASCII Courier RTF document with one indented
 * paragraph per line, and that RtfToText reads back the same text with line breaks made CR LF. It
 * also checks that the page width grows with the longest line, up to a fixed widest page. A
 * fixture with its own temporary folder checks the file side. SaveRtfDocument must replace an old
 * file, leave no extra file and name the file when it fails. LoadRtfDocumentText must refuse
 * missing files and files that are not RTF.
 */
#include "common/RtfDocument.h"
#include "common/RtfReader.h"
#include "common/RtfWriter.h"
#include "rtl/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;
using zrn::common::LoadRtfDocumentText;
using zrn::common::RtfToText;
using zrn::common::SaveRtfDocument;
using zrn::common::TextToRtf;

namespace {

// Rule character and degree sign of the report text.
const std::string Rule = "\x97\x97\x97\x97";
// There are three lines: a title with leading blanks, two runs of four rule characters around "
// data ", and a temperature line. So the RTF holds 3 paragraphs, 8 escaped rule characters and 1
// degree sign. The "C" is a separate literal because a hex escape takes every following hex digit,
// and C is one.
const std::string ThreeLines = "   Belt report\r\n" + Rule + " data " + Rule +
                               "\r\nTemperature : 40 \xB0"
                               "C";

// Occurrences may overlap, because the search goes on from pos + 1. For example, "aaa" holds "aa"
// twice.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1))
        ++n;
    return n;
}

// Gives the number after the first \paperw control word, or -1 when the RTF has none.
int paperWidth(const std::string& rtf) {
    std::smatch match;
    const std::regex paperw(R"(\\paperw(\d+))");
    return std::regex_search(rtf, match, paperw) ? std::stoi(match[1]) : -1;
}

// The file is read in binary mode so that CR LF bytes are compared exactly as written.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

TEST(RtfWriter, ThreeLinesAreThreeCourierParagraphsWithTheIndent) {
    const std::string rtf = TextToRtf(ThreeLines);
    // rfind from position 0 is a starts-with check.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0", 0), 0u);
    EXPECT_NE(rtf.find("{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}"), std::string::npos);
    // Each of the three lines opens a paragraph with a first-line indent of 800 twips, font 0 and
    // size 16 half-points.
    EXPECT_EQ(count(rtf, "\\pard\\fi800\\f0\\fs16 "), 3u);
    EXPECT_EQ(count(rtf, "\\par\r\n"), 3u);
    // The high bytes must be written as \'hh escapes, which is why the loop below finds no byte of
    // 0x80 or above.
    EXPECT_EQ(count(rtf, "\\'97"), 8u);
    EXPECT_EQ(count(rtf, "\\'b0"), 1u);
    for (const char c : rtf)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "not plain ASCII";
    EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
}

TEST(RtfWriter, ReadsBackTheTextItWrote) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Lone LF and lone CR become CR LF. RTF's own characters {, } and \, and a literal "\par" in
    // the text, must come back as text and not as control words.
    const Case cases[] = {
        {"three lines with rule and degree", ThreeLines, ThreeLines},
        {"final line break kept", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"lone LF becomes CR LF", "a\nb\n\nc", "a\r\nb\r\n\r\nc"},
        {"lone CR becomes CR LF", "a\rb", "a\r\nb"},
        {"empty text", "", ""},
        {"only a line break", "\r\n", "\r\n"},
        {"escapes and tabs", "{x}\\y\tz \\par", "{x}\\y\tz \\par"},
        {"leading and trailing blanks", "  two  ", "  two  "},
        {"every high byte", std::string("\x80\x81\x9f\xa0\xff"),
         std::string("\x80\x81\x9f\xa0\xff")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RtfToText(TextToRtf(c.text)), c.expected) << c.name;
}

TEST(RtfWriter, PageIsWideEnoughThatNoLineWraps) {
    // 11906 twips is the width of an A4 page.
    EXPECT_EQ(paperWidth(TextToRtf(ThreeLines)), 11906) << "a normal report stays on A4";

    const std::string longLine(200, 'x');
    const std::string rtf = TextToRtf("short\r\n" + longLine);
    // Margins (2 x 1134) + first-line indent + 200 columns of 96 twips.
    EXPECT_GE(paperWidth(rtf), 2 * 1134 + 800 + 200 * 96);
    EXPECT_EQ(RtfToText(rtf), "short\r\n" + longLine) << "the long line stays one line";

    // 31680 twips is 22 inches; a 5000-character line is clamped to it.
    EXPECT_EQ(paperWidth(TextToRtf(std::string(5000, 'x'))), 31680) << "widest page there is";
}

// 3,000,000 * 720 and 22,500,000 * 96 are both 2,160,000,000, above the int maximum of
// 2,147,483,647. The width must still come out as the widest page.
TEST(RtfWriter, ALineOfAnyLengthIsWrittenAndReadBack) {
    // Lines whose width in twips is beyond what an int holds: 3 million tabs of 720 twips,
    // 22.5 million characters of 96.
    const std::string lines[] = {std::string(3000000, '\t'), std::string(22500000, 'x')};
    for (const std::string& line : lines) {
        const std::string text = "first\r\n" + line + "\r\nlast";
        const std::string rtf = TextToRtf(text);
        EXPECT_EQ(paperWidth(rtf), 31680) << line.size();
        // EXPECT_TRUE with == keeps a failure from printing two strings many megabytes long.
        EXPECT_TRUE(RtfToText(rtf) == text) << line.size() << ": not read back as written";
    }
}

class RtfDocumentFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() / ("zrn_rtf_test_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    // remove_all also clears whatever a failing test left behind.
    void TearDown() override { fs::remove_all(dir_); }

    std::size_t filesInDir() const {
        // Counts the entries directly in dir_, including folders.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }

    fs::path dir_;
};

TEST_F(RtfDocumentFile, SavesAndLoadsReplacingTheOldFile) {
    const std::string file = (dir_ / "report.rtf").string();
    // The first save creates the file, so the second one must replace it.
    SaveRtfDocument(file, "old report\r\n");
    SaveRtfDocument(file, ThreeLines);
    EXPECT_EQ(readFile(file), TextToRtf(ThreeLines));
    EXPECT_EQ(LoadRtfDocumentText(file), ThreeLines);
    // The one entry is report.rtf itself.
    EXPECT_EQ(filesInDir(), 1u) << "no temporary file left behind";

    // What the report commands do to add a report to an existing file.
    SaveRtfDocument(file, LoadRtfDocumentText(file) + "\r\nnext report");
    EXPECT_EQ(LoadRtfDocumentText(file), ThreeLines + "\r\nnext report");
}

TEST_F(RtfDocumentFile, FailedSaveNamesTheFileAndLeavesNoTrace) {
    // A directory where the file should go cannot be replaced by it.
    const fs::path target = dir_ / "taken.rtf";
    // A folder now takes the name that the file would need.
    fs::create_directory(target);
    const std::string inMissingDir = (dir_ / "missing" / "report.rtf").string();
    // This tries two causes of failure: the name is taken by a folder, or the parent folder does
    // not exist.
    for (const std::string& file : {target.string(), inMissingDir}) {
        try {
            SaveRtfDocument(file, ThreeLines);
            ADD_FAILURE() << "saving to " << file << " succeeded";
        } catch (const zrn::Error& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }
    // The failed save neither removed nor replaced the folder.
    EXPECT_TRUE(fs::is_directory(target));
    // The one entry is the taken.rtf folder.
    EXPECT_EQ(filesInDir(), 1u) << "no temporary file left behind";
}

TEST_F(RtfDocumentFile, LoadingRefusesMissingAndNonRtfFiles) {
    const std::string missing = (dir_ / "missing.rtf").string();
    const std::string plain = (dir_ / "plain.rtf").string();
    // A plain-text file that still has the .rtf extension.
    std::ofstream(plain) << "Belt report\r\n";
    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {missing, "Cannot open the file \"" + missing + "\""},
        {plain, "The file is not a Rich Text Format document: " + plain},
    };
    for (const auto& c : cases) {
        try {
            LoadRtfDocumentText(c.file);
            ADD_FAILURE() << "loaded " << c.file;
        } catch (const zrn::Error& e) {
            // The message must begin with the expected text; more detail may follow it.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}
