/*
 * Tests the layer that moves ds::Table contents between memory and files, in an XML form and a
 * binary packet form. ReadTextFile makes every line end in CR LF. LoadTable looks up names
 * ignoring case, through FindFileIgnoringCase, and prefers an override file named by
 * OverrideFileName. A FolderListingScope caches each folder's listing for as long as the scope
 * lives. SaveTable chooses the form by the extension and posts a pending edit. On failure it
 * leaves the old file byte for byte, with no other file beside it. Each test works in its own
 * ScratchDir and builds packets with MassaPacket, whose rows are pairs of code and massa.
 */
#include "common/Algemeen.h"
#include "common/TableFileNames.h"
#include "dataset/Packet.h"
#include "dataset/Table.h"
#include "rtl/Error.h"
#include "rtl/NumberFormat.h"

#include "../dataset/Helpers.h"
#include "../rtl/SettingsGuard.h"
#include "TableFileFixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sys/resource.h>

namespace zrn::common {
namespace {

using test::Column;
using test::Exists;
using test::FileBytes;
using test::MassaPacket;
using test::ScratchDir;
using test::WriteBytes;

// A table with the declared fields of MassaPacket.
void DeclareMassa(ds::Table& table) {
    // The required flag makes an empty code refuse to save, which FailedSaveLeavesTheOldFile
    // relies on.
    table.addStringField("code", 10).setRequired(true);
    table.addFloatField("massa");
}

TEST(ReadTextFile, EveryLineEndsInCrLf) {
    ScratchDir dir;
    struct Case {
        const char* bytes;
        const char* text;
    };
    // The last line gets CR LF even when the file ends without a break. "\r\r\n" is a lone CR
    // followed by CR LF, so it makes two breaks, and an empty file stays empty.
    const Case cases[] = {
        {"", ""},
        {"a", "a\r\n"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\nb\r\n"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"a\n\nb", "a\r\n\r\nb\r\n"},
        {"a\r\r\nb", "a\r\n\r\nb\r\n"},
        {"\n", "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        WriteBytes(dir.file("t.txt"), c.bytes);
        EXPECT_EQ(ReadTextFile(dir.file("t.txt")), c.text);
    }
}

TEST(ReadTextFile, MissingFileNamesIt) {
    ScratchDir dir;
    try {
        ReadTextFile(dir.file("nothing.xml"));
        FAIL() << "no error";
    } catch (const Error& e) {
        // The message is exact: the quoted path, then the system's reason.
        EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + dir.file("nothing.xml") +
                                             "\". No such file or directory");
    }
}

TEST(TableFileNames, OverrideNameReplacesTheExtension) {
    struct Case {
        const char* name;
        const char* override;
    };
    // Only the last extension of the final name is replaced. A dot in a folder name, as in
    // "dir.v2/mat", is no extension, so ".CDS" is appended there. A name that already ends in .CDS
    // stays as it is.
    const Case cases[] = {
        {"data/mat.xml", "data/mat.CDS"}, {"data/ketting.XML", "data/ketting.CDS"},
        {"a/b.c.xml", "a/b.c.CDS"},       {"mat", "mat.CDS"},
        {"dir.v2/mat", "dir.v2/mat.CDS"}, {"data/mat.CDS", "data/mat.CDS"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OverrideFileName(c.name), c.override) << c.name;
}

TEST(LoadTable, OverridePreferredAndIgnoredAgainAfterRemoval) {
    ScratchDir dir;
    WriteBytes(dir.file("mat.xml"), MassaPacket({{"xml", "1"}}));
    {
        ds::Table edited;
        DeclareMassa(edited);
        LoadTable(edited, dir.file("mat.xml"));
        edited.edit();
        edited.fieldByName("code").setAsString("override");
        // The edited rows go to the override file beside mat.xml; mat.xml itself is unchanged.
        SaveTable(edited, dir.file("mat.CDS"));
    }
    ds::Table table;
    DeclareMassa(table);
    LoadTable(table, dir.file("mat.xml"));
    EXPECT_EQ(Column(table, "code"), "override");
    // LoadTable does not bind the table to the file it read.
    EXPECT_EQ(table.fileName(), "");

    std::filesystem::remove(dir.file("mat.CDS"));
    // With the override gone, the same call reads mat.xml again.
    LoadTable(table, dir.file("mat.xml"));
    EXPECT_EQ(Column(table, "code"), "xml");
}

// The names on disk and the names the program asks for need not agree in case.
TEST(LoadTable, NamesMatchedIgnoringCase) {
    struct Case {
        const char* onDisk;
        const char* overrideOnDisk; // "" for none
        const char* asked;
        const char* expected;
    };
    // The asked name differs in case from the name on disk, and the override is also found
    // whatever its case.
    const Case cases[] = {
        {"ketting.XML", "", "ketting.xml", "file"},
        {"KETTING.xml", "", "ketting.XML", "file"},
        {"mat.xml", "MAT.cds", "mat.xml", "override"},
        {"mat.xml", "mat.Cds", "MAT.XML", "override"},
    };
    for (const Case& c : cases)
        for (bool listedOnce : {false, true}) {
            SCOPED_TRACE(std::string(c.onDisk) + " " + c.overrideOnDisk + " asked as " + c.asked +
                         (listedOnce ? " in a listing scope" : ""));
            ScratchDir dir;
            WriteBytes(dir.file(c.onDisk), MassaPacket({{"file", "1"}}));
            if (*c.overrideOnDisk)
                WriteBytes(dir.file(c.overrideOnDisk), MassaPacket({{"override", "1"}}));
            // The scope is an optional so that it exists only in the listedOnce run and lives
            // until the load is done.
            std::optional<FolderListingScope> scope;
            if (listedOnce)
                scope.emplace();
            ds::Table table;
            LoadTable(table, dir.file(c.asked));
            EXPECT_EQ(Column(table, "code"), c.expected);
        }
}

// Within one scope a folder is listed once: a file that comes meanwhile is seen from the next
// scope on.
TEST(TableFileNames, AListingScopeListsEachFolderOnce) {
    ScratchDir dir;
    WriteBytes(dir.file("mat.xml"), "x");
    {
        FolderListingScope scope;
        EXPECT_EQ(FindFileIgnoringCase(dir.file("MAT.XML")), dir.file("mat.xml"));
        EXPECT_EQ(FindFileIgnoringCase(dir.file("mat.CDS")), std::nullopt);
        // This file appears after the folder was listed in this scope.
        WriteBytes(dir.file("mat.cds"), "y");
        // The cached listing does not hold the new file yet.
        EXPECT_EQ(FindFileIgnoringCase(dir.file("mat.CDS")), std::nullopt);
    }
    // The scope has ended, so the folder is listed afresh and mat.cds is found.
    EXPECT_EQ(FindFileIgnoringCase(dir.file("mat.CDS")), dir.file("mat.cds"));
}

// What the listing says a name is decides only for a plain file: a folder of the asked name
// is passed over for another spelling, and a link is followed, in a scope or not.
TEST(TableFileNames, OnlyAPlainFileIsTakenOnTheListingsWord) {
    struct Case {
        const char* name;
        const char* expected; // "" for none
        std::function<void(const ScratchDir&)> make;
    };
    // Case 1: a folder named mat.xml is passed over for the file MAT.XML. Case 2: a link to an
    // existing file is found under its own name. Case 3: a link to nothing is passed over for
    // Mat.xml. Case 4: with only a folder there, nothing is found.
    const Case cases[] = {
        {"mat.xml", "MAT.XML",
         [](const ScratchDir& d) {
             std::filesystem::create_directory(d.file("mat.xml"));
             WriteBytes(d.file("MAT.XML"), "x");
         }},
        {"mat.xml", "mat.xml",
         [](const ScratchDir& d) {
             WriteBytes(d.file("target.xml"), "x");
             std::filesystem::create_symlink(d.file("target.xml"), d.file("mat.xml"));
         }},
        {"mat.xml", "Mat.xml",
         [](const ScratchDir& d) {
             std::filesystem::create_symlink(d.file("gone.xml"), d.file("mat.xml"));
             WriteBytes(d.file("Mat.xml"), "x");
         }},
        {"mat.xml", "",
         [](const ScratchDir& d) { std::filesystem::create_directory(d.file("mat.xml")); }},
    };
    for (const Case& c : cases)
        for (bool scoped : {false, true}) {
            ScratchDir dir;
            c.make(dir);
            SCOPED_TRACE(std::string(c.expected) + (scoped ? " in a listing scope" : ""));
            std::optional<FolderListingScope> scope;
            if (scoped)
                scope.emplace();
            const auto found = FindFileIgnoringCase(dir.file(c.name));
            // An empty expected name means no file may be found.
            if (*c.expected)
                EXPECT_EQ(found, dir.file(c.expected));
            else
                EXPECT_EQ(found, std::nullopt);
        }
}

// A table file too large is refused by its size, before it is read.
TEST(LoadTable, AFileLargerThanAnyTableIsRefusedUnread) {
    ScratchDir dir;
    WriteBytes(dir.file("big.xml"), MassaPacket({{"a", "1"}}));
    // Growing the file to 64 MiB pads it past the 16 MB limit named in the message.
    std::filesystem::resize_file(dir.file("big.xml"), 64ull * 1024 * 1024);
    ds::Table table;
    DeclareMassa(table);
    try {
        LoadTable(table, dir.file("big.xml"));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "\"" + dir.file("big.xml") +
                                             "\": the file is larger than 16 MB, more than any "
                                             "table or project can be");
    }
    // The table is left inactive, with no partial rows.
    EXPECT_FALSE(table.isActive());
}

TEST(TableFiles, DecimalCommaOfTheUserNeverReachesTheFile) {
    // The user's decimal separator is a comma for this test. The file reader and writer must still
    // use a point.
    rtl::test::SettingsGuard comma(',');
    ScratchDir dir;
    WriteBytes(dir.file("t.xml"), MassaPacket({{"a", "0.25"}}));
    ds::Table table;
    DeclareMassa(table);
    LoadTable(table, dir.file("t.xml"));
    EXPECT_DOUBLE_EQ(table.fieldByName("massa").asFloat(), 0.25);
    EXPECT_EQ(rtl::FormatSettings().decimalSeparator, ',');
    // Shown to the user, the value uses the comma of the settings.
    EXPECT_EQ(table.fieldByName("massa").asString(), "0,25");

    table.edit();
    table.fieldByName("massa").setAsFloat(0.75);
    table.fieldByName("code").setAsString("b");
    SaveTable(table, dir.file("out.xml"));
    // Saving does not change the user's separator setting.
    EXPECT_EQ(rtl::FormatSettings().decimalSeparator, ',');
    const std::string xml = FileBytes(dir.file("out.xml"));
    EXPECT_NE(xml.find("massa=\"0.75\""), std::string::npos) << xml;
}

TEST(SaveTable, FormFollowsTheExtension) {
    struct Case {
        const char* name;
        bool xml;
    };
    // XML is chosen only for a last extension of .xml, in any case. "t6.xml.bak" ends in .bak, so
    // it is written in binary.
    const Case cases[] = {{"t1.xml", true},  {"t2.XML", true},  {"t3.Xml", true},
                          {"t4.MAT", false}, {"t5.CDS", false}, {"t6.xml.bak", false}};
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ds::Table table;
        DeclareMassa(table);
        table.open();
        table.append();
        // The line break in the value tests that it survives both forms unchanged.
        table.fieldByName("code").setAsString("x\r\ny");
        // 13.0 / 10.0 is not exactly 1.3, so the check below uses EXPECT_DOUBLE_EQ.
        table.fieldByName("massa").setAsFloat(13.0 / 10.0);
        // Left in insert: saving posts it.
        SaveTable(table, dir.file(c.name));
        // SaveTable posts the pending insert, so the table is back in Browse with no changes left.
        EXPECT_EQ(table.state(), ds::TableState::Browse);
        EXPECT_EQ(table.changeCount(), 0);

        const std::string bytes = FileBytes(dir.file(c.name));
        // A binary packet must not begin like an XML document, and an XML one must not pass as
        // binary.
        EXPECT_EQ(ds::IsBinaryPacket(bytes), !c.xml);
        EXPECT_EQ(bytes.rfind("<?xml", 0) == 0, c.xml);

        // Read back whole: a binary file must not go through the text reader's line rule.
        ds::Table back;
        LoadTable(back, dir.file(c.name));
        EXPECT_EQ(Column(back, "code"), "x\r\ny");
        EXPECT_DOUBLE_EQ(back.fieldByName("massa").asFloat(), 1.3);
    }
}

// Makes writes to files beyond a few bytes fail, for the length of one test (also as root,
// whom a read-only folder does not stop).
class FileSizeLimit {
public:
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of the signal
    // ending the process. Only the soft limit is lowered.
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The size limit is restored first, then the old handler.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    // The limits as they were before, put back by the destructor.
    rlimit old_{};
    // The SIGXFSZ handler as it was before, put back by the destructor.
    void (*oldHandler_)(int) = nullptr;
};

TEST(SaveTable, FailedSaveLeavesTheOldFile) {
    // RequiredFieldEmpty is refused before anything is written. WriteFails passes the field checks
    // but fails while writing a file limited to 16 bytes.
    enum class Failure { RequiredFieldEmpty, WriteFails };
    for (Failure failure : {Failure::RequiredFieldEmpty, Failure::WriteFails}) {
        SCOPED_TRACE(failure == Failure::WriteFails ? "write fails" : "required field empty");
        ScratchDir dir;
        const std::string old = MassaPacket({{"old", "1"}, {"old2", "2"}});
        WriteBytes(dir.file("t.xml"), old);
        ds::Table table;
        DeclareMassa(table);
        LoadTable(table, dir.file("t.xml"));
        table.edit();
        if (failure == Failure::WriteFails)
            table.fieldByName("code").setAsString("new");
        else
            table.fieldByName("code").clear();
        table.fieldByName("massa").setAsFloat(1000000.5);

        if (failure == Failure::WriteFails) {
            // This post lets the required-field check pass, so only the write can fail.
            table.post();
            // The limit lasts only until the end of this block, so it covers just this SaveTable.
            FileSizeLimit limit(16);
            EXPECT_THROW(SaveTable(table, dir.file("t.xml")), Error);
        } else {
            EXPECT_THROW(SaveTable(table, dir.file("t.xml")), Error);
            // The failed save did not post or cancel the edit.
            EXPECT_EQ(table.state(), ds::TableState::Edit);
        }
        // The old file is unchanged byte for byte.
        EXPECT_EQ(FileBytes(dir.file("t.xml")), old);
        // Nothing left beside it, and the edit is still pending for another try.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1);
        if (failure == Failure::WriteFails) {
            // The posted change is still counted, so a later save would write it.
            EXPECT_GT(table.changeCount(), 0);
        }
    }
}

TEST(LoadTable, EditedAndClosedTableLeavesItsFileAlone) {
    ScratchDir dir;
    const std::string original = MassaPacket({{"a", "1"}});
    WriteBytes(dir.file("t.xml"), original);
    WriteBytes(dir.file("bound.xml"), original);
    ds::Table table;
    DeclareMassa(table);
    // A binding from before is dropped, changes and all, not written back.
    table.setFileName(dir.file("bound.xml"));
    LoadTable(table, dir.file("t.xml"));
    table.edit();
    table.fieldByName("massa").setAsFloat(2);
    table.post();
    table.close();
    EXPECT_EQ(FileBytes(dir.file("t.xml")), original);
    EXPECT_EQ(FileBytes(dir.file("bound.xml")), original);
}

TEST(LoadTable, FailureLeavesTableClosedAndNamesTheFile) {
    struct Case {
        const char* what;
        const char* bytes; // nullptr: no file at all
    };
    // The four cases are: no file; text that is no packet; an XML packet that lacks the declared
    // massa field; and a binary file cut short.
    const Case cases[] = {
        {"missing", nullptr},
        {"not a packet", "hello\n"},
        {"declared field missing",
         "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA>"
         "<FIELDS><FIELD attrname=\"code\" fieldtype=\"string\" WIDTH=\"10\"/></FIELDS>"
         "<PARAMS/></METADATA><ROWDATA/></DATAPACKET>"},
        {"truncated binary", "ZRNTABL\x1a\x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        WriteBytes(dir.file("good.xml"), MassaPacket({{"a", "1"}}));
        if (c.bytes)
            WriteBytes(dir.file("t.xml"), c.bytes);
        ds::Table table;
        DeclareMassa(table);
        // The table is first opened from a good file, so the failing load must close it and not
        // keep the old rows.
        LoadTable(table, dir.file("good.xml"));
        try {
            LoadTable(table, dir.file("t.xml"));
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(dir.file("t.xml")), std::string::npos) << e.what();
        }
        EXPECT_FALSE(table.isActive());
    }
}

TEST(TableFiles, EveryDeliveredTableReadsBackTheSameFromEitherForm) {
    namespace fs = std::filesystem;
    const std::string source = ZRN_SOURCE_DIR;
    // The fixture sample and every file in the data and taal folders of the source tree. The set
    // drops duplicates.
    std::set<std::string> files = {std::string(ZRN_FIXTURES_DIR) + "/tables/sample.xml"};
    for (const char* folder : {"/data", "/taal"})
        for (const auto& entry : fs::directory_iterator(source + folder))
            files.insert(entry.path().string());
    ScratchDir dir;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        ds::Table original;
        ReadTableFile(original, file);
        const std::string expected = ds::test::Dump(original);
        for (const char* copy : {"copy.CDS", "copy.xml"}) {
            // Each table is written in the binary form, then in XML, and each copy must read back
            // to the same dump.
            SaveTable(original, dir.file(copy));
            ds::Table back;
            ReadTableFile(back, dir.file(copy));
            EXPECT_EQ(ds::test::Dump(back), expected) << copy;
        }
    }
    // Checks that the folders were found and held files, since an empty list would pass everything
    // above.
    EXPECT_GT(files.size(), 20u);
}

TEST(TableFiles, WhatOneFormCannotCarryIsRefusedOnReadingAndNeverWritten) {
    const std::string head =
        "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">";
    const std::string oneText = "<METADATA><FIELDS><FIELD attrname=\"t\" fieldtype=\"string\" "
                                "WIDTH=\"20\"/></FIELDS><PARAMS/></METADATA>";
    // one text field "mat type" and one row "a", in the binary form
    const std::string spaced("ZRNTABL\x1A\x01\x00\x01\x00\x00\x00\x08\x00\x00\x00mat type"
                             "\x00\x0A\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x01\x01\x00"
                             "\x00\x00"
                             "a",
                             46);
    struct Case {
        const char* what;
        std::string name;
        std::string bytes;
        const char* says;
    };
    // The three inputs are: a field name with a space in the binary form; an XML packet with a row
    // but no fields; and a character reference above U+10FFFF.
    const Case cases[] = {
        {"field name with a space", "spaced.CDS", spaced, "'mat type' is not a valid field name"},
        {"rows without fields", "leeg.xml",
         head + "<METADATA><FIELDS/><PARAMS/></METADATA><ROWDATA><ROW/></ROWDATA></DATAPACKET>",
         "rows but no fields"},
        {"reference beyond U+10FFFF", "ref.xml",
         head + oneText + "<ROWDATA><ROW t=\"caf\xC3\xA9 &#x1FFFFF;\"/></ROWDATA></DATAPACKET>",
         "'&#x1FFFFF;' names no character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        WriteBytes(dir.file(c.name), c.bytes);
        // Pre-filled so that the check after the loop sees any write to it.
        WriteBytes(dir.file("out.CDS"), "old");
        ds::Table table;
        try {
            ReadTableFile(table, dir.file(c.name));
            ADD_FAILURE() << "accepted";
            // This runs only if the read wrongly succeeds, so that a table written out is also
            // caught by the check on out.CDS.
            SaveTable(table, dir.file("out.CDS"));
        } catch (const Error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(dir.file(c.name)), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
        EXPECT_FALSE(table.isActive());
        EXPECT_EQ(FileBytes(dir.file("out.CDS")), "old");
    }

    // A table holding such a name never reaches a file, and its changes stay pending.
    ScratchDir dir;
    WriteBytes(dir.file("t.xml"), "old");
    ds::Table table;
    // The name with a space is made in memory, bypassing the readers that refuse it.
    table.addStringField("mat type", 10);
    table.open();
    table.append();
    table.fieldByName("mat type").setAsString("a");
    // Both forms must refuse the name and keep the insert pending.
    for (const char* name : {"t.xml", "t.CDS"}) {
        try {
            SaveTable(table, dir.file(name));
            ADD_FAILURE() << name << " written";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(dir.file(name)), std::string::npos) << e.what();
        }
        EXPECT_GT(table.changeCount(), 0);
    }
    // t.xml keeps its old bytes, and no t.CDS was created.
    EXPECT_EQ(FileBytes(dir.file("t.xml")), "old");
    EXPECT_FALSE(Exists(dir.file("t.CDS")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
} // namespace zrn::common
