#include "Helpers.h"

#include "dataset/Packet.h"
#include "dataset/Table.h"
#include "rtl/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

// The two table forms carry the same tables: what one reader refuses the other refuses too,
// no writer writes what its reader refuses, and whatever a reader accepts reads back the same
// from either form.
using namespace zrn::ds;
using zrn::ds::test::AddRow;
using zrn::ds::test::Dump;

namespace {

// A binary packet put together byte by byte, so that it can hold what no writer writes.
class Binary {
public:
    Binary() {
        out_.append("ZRNTABL\x1A", 8);
        u8(1);
        u8(0);
    }
    Binary& u8(uint8_t v) {
        out_ += static_cast<char>(v);
        return *this;
    }
    Binary& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            u8(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Binary& f64(double d) {
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        for (int i = 0; i < 8; ++i)
            u8(static_cast<uint8_t>(bits >> (8 * i)));
        return *this;
    }
    Binary& str(const std::string& s) {
        u32(static_cast<uint32_t>(s.size()));
        out_ += s;
        return *this;
    }
    //! One field: name, type (0 text, 1 real, 2 whole, 3 yes/no, 4 nested), width; no
    //! subtype, not required. A nested field's own schema follows by the caller.
    Binary& field(const std::string& name, uint8_t type, uint32_t width = 0) {
        return str(name).u8(type).u32(width).str("").u8(0);
    }
    //! A text value of a row.
    Binary& text(const std::string& s) { return u8(1).str(s); }
    std::string bytes() const { return out_; }

private:
    std::string out_;
};

// A binary packet of one text field of the given name and one row holding `value`.
std::string OneTextField(const std::string& name, const std::string& value = "x") {
    return Binary().u32(1).field(name, 0, 20).u32(1).text(value).bytes();
}

const std::string kHead = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">";

// An XML packet of one text field (attrname written as given, already escaped) and one row.
std::string XmlOneTextField(const std::string& attrname, const std::string& row) {
    return kHead + "<METADATA><FIELDS><FIELD attrname=\"" + attrname +
           "\" fieldtype=\"string\" WIDTH=\"20\"/></FIELDS><PARAMS/></METADATA><ROWDATA>" + row +
           "</ROWDATA></DATAPACKET>";
}

// Reads either form into a fresh table; the message of a refusal, or "" when accepted.
std::string Refusal(Table& t, const std::string& bytes, const std::string& source) {
    try {
        LoadFromBytes(t, bytes, source);
        return {};
    } catch (const zrn::Error& e) {
        return e.what();
    }
}

// Saving in either form and reading back gives the same table, both ways from each form.
void ExpectBothFormsKeep(Table& t, const std::string& what) {
    const std::string expected = Dump(t);
    Table fromXml;
    LoadFromXml(fromXml, SaveToXml(t), "back.xml");
    EXPECT_EQ(Dump(fromXml), expected) << what;
    Table fromBinary;
    LoadFromBinary(fromBinary, SaveToBinary(t), "back.CDS");
    EXPECT_EQ(Dump(fromBinary), expected) << what;
    EXPECT_EQ(SaveToBinary(fromXml), SaveToBinary(t)) << what;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(PacketForms, BothReadersRefuseWhatOneFormCannotCarryAndNameTheFile) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        // field names the XML form cannot write as attribute names
        {"binary: space", OneTextField("mat type"), "'mat type' is not a valid field name"},
        {"binary: quote", OneTextField("a\" b=\"c"), "not a valid field name"},
        {"binary: control", OneTextField("a\x01"), "'a\\x01' is not a valid field name"},
        {"binary: digit first", OneTextField("1a"), "not a valid field name"},
        {"binary: not UTF-8", OneTextField("\xE9t\xE9"), "'\\xE9t\\xE9' is not a valid"},
        {"binary: equal but for case",
         Binary().u32(2).field("Naam", 0, 5).field("naam", 0, 5).u32(0).bytes(),
         "the field 'naam' appears twice"},
        {"binary: nested equal but for case",
         Binary()
             .u32(1)
             .field("zones", 4)
             .u32(2)
             .field("index", 2)
             .field("INDEX", 1)
             .u32(0)
             .bytes(),
         "'INDEX' appears twice"},
        {"xml: space", XmlOneTextField("mat type", ""), "'mat type' is not a valid field name"},
        {"xml: quote", XmlOneTextField("a&quot;b", ""), "not a valid field name"},
        {"xml: control", XmlOneTextField("a&#009;b", ""), "'a\\x09b' is not a valid"},
        // texts the XML form cannot hold or the binary form would store as not UTF-8
        {"binary: value not UTF-8", OneTextField("naam", "caf\xE9"), "invalid value"},
        {"binary: value with NUL", OneTextField("naam", std::string("a\0b", 3)), "invalid value"},
        {"xml: beyond U+10FFFF", XmlOneTextField("naam", "<ROW naam=\"a&#x1FFFFF;\"/>"),
         "'&#x1FFFFF;' names no character"},
        {"xml: beyond U+10FFFF, decimal", XmlOneTextField("naam", "<ROW naam=\"&#1114112;\"/>"),
         "'&#1114112;' names no character"},
        {"xml: wraps round 32 bits", XmlOneTextField("naam", "<ROW naam=\"&#x100000041;\"/>"),
         "names no character"},
        {"xml: surrogate", XmlOneTextField("naam", "<ROW naam=\"&#xD83D;&#xDE00;\"/>"),
         "'&#xD83D;' names no character"},
        {"xml: NUL", XmlOneTextField("naam", "<ROW naam=\"ab&#0;cd\"/>"), "'&#0;'"},
        {"xml: in a field name", XmlOneTextField("a&#x110000;", ""), "names no character"},
        // rows that hold nothing
        {"xml: rows without fields",
         kHead + "<METADATA><FIELDS/><PARAMS/></METADATA><ROWDATA><ROW/><ROW/></ROWDATA>"
                 "</DATAPACKET>",
         "rows but no fields"},
        {"binary: rows without fields", Binary().u32(0).u32(2).bytes(), "rows without fields"},
    };
    for (const Case& c : cases) {
        Table t;
        t.addStringField("oud", 5);
        t.open();
        AddRow(t, {"keep"});
        const std::string message = Refusal(t, c.bytes, "kapot.CDS");
        ASSERT_NE(message, "") << c.what << ": accepted";
        EXPECT_NE(message.find("\"kapot.CDS\""), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
        EXPECT_FALSE(t.isActive()) << c.what;
        t.open();
        EXPECT_EQ(t.recordCount(), 1) << c.what << ": the old rows stay";
    }
}

TEST(PacketForms, NamesAndTextsBothFormsCarryAreAcceptedAndKept) {
    const std::string names[] = {
        "mat_code",         "_x",         "a.b-c",           "ns:veld", "\xC3\xA9t\xC3\xA9",
        "\xE2\x84\xA6mega", "x\xC2\xB7y", "\xF0\x90\x80\x80"};
    for (const std::string& name : names) {
        Table t;
        ASSERT_EQ(Refusal(t, OneTextField(name), "goed.CDS"), "") << name;
        EXPECT_EQ(t.field(0).name(), name);
        ExpectBothFormsKeep(t, name);
    }
    // every character reference that names a character, the highest plane included
    Table t;
    ASSERT_EQ(Refusal(t,
                      XmlOneTextField("naam", "<ROW naam=\"&#x10FFFF;&#xFFFD;&#1;&#x7F;&#233;"
                                              "&#x1F600;\"/>"),
                      "goed.xml"),
              "");
    t.first();
    EXPECT_EQ(t.field(0).asString(),
              "\xF4\x8F\xBF\xBF\xEF\xBF\xBD\x01\x7F\xC3\xA9\xF0\x9F\x98\x80");
    ExpectBothFormsKeep(t, "references");

    // nested fields named like the row elements of the XML form
    Table rows;
    const std::string nested = Binary()
                                   .u32(1)
                                   .field("ROW", 4)
                                   .u32(1)
                                   .field("ROWa", 2)
                                   .u32(1)
                                   .u32(2)
                                   .u8(1)
                                   .u32(7)
                                   .u8(0)
                                   .bytes();
    ASSERT_EQ(Refusal(rows, nested, "rows.CDS"), "");
    EXPECT_EQ(rows.field(0).nestedTable().recordCount(), 2);
    ExpectBothFormsKeep(rows, "nested ROW");
}

TEST(PacketForms, AWriterRefusesBeforeItTouchesTheFile) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "zrn_packet_forms";
    fs::remove_all(dir);
    fs::create_directories(dir);

    Table spaced;
    spaced.addStringField("mat type", 10);
    spaced.open();
    AddRow(spaced, {"a"});
    Table badText;
    badText.addStringField("naam", 10);
    badText.addNestedField("zones").nestedTable().addStringField("code", 10);
    badText.open();
    Table& zones = badText.field(1).nestedTable();
    badText.append();
    badText.field(0).setAsString("a");
    zones.append();
    zones.field(0).setAsString("x\xFFy"); // a text that is not UTF-8, set by code
    zones.post();
    badText.post();
    Table rowsOnly;
    rowsOnly.addStringField("getoond", 10).setFieldKind(FieldKind::Calculated);
    rowsOnly.open();
    rowsOnly.append();
    rowsOnly.post();

    struct Case {
        const char* what;
        Table* table;
        const char* says;
    };
    const Case cases[] = {
        {"name with a space", &spaced, "'mat type' is not a valid field name"},
        {"text that is not UTF-8", &badText, "invalid value for field 'code'"},
        {"rows without stored fields", &rowsOnly, "rows but no fields"},
    };
    for (const Case& c : cases)
        for (const char* name : {"oud.xml", "oud.CDS"}) {
            const fs::path path = dir / name;
            { std::ofstream(path, std::ios::binary) << "old contents"; }
            try {
                SaveToFile(*c.table, path.string());
                ADD_FAILURE() << c.what << " written to " << name;
            } catch (const zrn::Error& e) {
                const std::string message = e.what();
                EXPECT_NE(message.find(name), std::string::npos) << message;
                EXPECT_NE(message.find(c.says), std::string::npos) << message;
            }
            EXPECT_EQ(ReadFile(path), "old contents") << c.what << ", " << name;
            EXPECT_FALSE(fs::exists(dir / (std::string(name) + ".tmp"))) << c.what;
        }
    fs::remove_all(dir);
}

// Random packets of both forms from a fixed seed: names from every kind of character, every
// field kind, nested rows, texts of any character, numbers of any bit pattern. Whatever a
// reader accepts reads back the same from either form; whatever it refuses it refuses with
// the file's name.
TEST(PacketForms, WhatEitherReaderAcceptsEitherFormKeeps) {
    std::mt19937 random(20261213);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Mostly names both forms carry, else any mix of the parts below.
    const std::string goodParts[] = {"a", "Z", "_", ":", "\xC3\xA9", "A", "a", "b"};
    const std::string anyParts[] = {"a",   "Z",    "_",        ":",        "-",
                                    ".",   "7",    " ",        "\"",       "<",
                                    "&",   "\x01", "\xC3\xA9", "\xC2\xB7", "\xE2\x80\xBF",
                                    "\xFF"};
    auto randomName = [&]() {
        std::string name;
        const int length = 1 + pick(4);
        const bool good = pick(4) != 0;
        for (int i = 0; i < length; ++i)
            name += good ? goodParts[pick(static_cast<int>(std::size(goodParts)))]
                         : anyParts[pick(static_cast<int>(std::size(anyParts)))];
        return name;
    };
    const std::string textParts[] = {"x",
                                     " ",
                                     "'",
                                     "\"",
                                     "<>",
                                     "&",
                                     "\\",
                                     "\r\n",
                                     "\t",
                                     "\x01",
                                     "\x7F",
                                     "\xC3\xA9",
                                     "]]>",
                                     "&#x41;",
                                     "\xEF\xBF\xBE",
                                     "\xE2\x82\xAC",
                                     "\xF4\x8F\xBF\xBF"};
    auto randomText = [&]() {
        std::string text;
        const int length = pick(6);
        for (int i = 0; i < length; ++i)
            text += textParts[pick(static_cast<int>(std::size(textParts)))];
        // now and then a text neither form may hold
        if (pick(40) == 0)
            text += pick(2) == 0 ? std::string(1, '\0') : std::string("\xC3");
        return text;
    };
    // One level: count, fields (a nested one holds two plain fields), then rows.
    auto randomPacket = [&]() {
        Binary b;
        const int count = 1 + pick(4);
        std::vector<uint8_t> types;
        b.u32(static_cast<uint32_t>(count));
        for (int i = 0; i < count; ++i) {
            const auto type = static_cast<uint8_t>(pick(5));
            types.push_back(type);
            b.field(randomName(), type, type == 0 ? static_cast<uint32_t>(pick(8)) : 0);
            if (type == 4)
                b.u32(2).field("index", 2).field("lengte", 1);
        }
        auto value = [&](uint8_t type) {
            if (pick(5) == 0) {
                b.u8(0);
                return;
            }
            b.u8(1);
            switch (type) {
            case 0:
                b.str(randomText());
                break;
            case 1: {
                double d;
                do {
                    const uint64_t bits = (uint64_t(random()) << 32) | random();
                    std::memcpy(&d, &bits, sizeof d);
                } while (!std::isfinite(d));
                b.f64(d);
                break;
            }
            case 2:
                b.u32(static_cast<uint32_t>(random()));
                break;
            default:
                b.u8(static_cast<uint8_t>(pick(2)));
            }
        };
        const int rows = pick(4);
        b.u32(static_cast<uint32_t>(rows));
        for (int r = 0; r < rows; ++r)
            for (uint8_t type : types) {
                if (type != 4) {
                    value(type);
                    continue;
                }
                const int nestedRows = pick(3);
                b.u32(static_cast<uint32_t>(nestedRows));
                for (int n = 0; n < nestedRows; ++n) {
                    value(2);
                    value(1);
                }
            }
        return b.bytes();
    };

    int accepted = 0;
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string binary = randomPacket();
        Table t;
        const std::string message = Refusal(t, binary, "r.CDS");
        if (!message.empty()) {
            ++refused;
            EXPECT_EQ(message.rfind("\"r.CDS\": ", 0), 0u) << message;
            continue;
        }
        ++accepted;
        ExpectBothFormsKeep(t, "packet " + std::to_string(i));
        if (HasFailure())
            break;
    }
    // Both outcomes occur often enough for the property to mean something.
    EXPECT_GT(accepted, 1000);
    EXPECT_GT(refused, 300);
}

// A hostile file passes none of the limits far above any real table: each is refused with the
// limit it passes, and a document type (with its entities) is never read.
TEST(PacketForms, HostileFilesAreRefusedWithTheLimitTheyPass) {
    auto xmlFields = [](int count, const std::string& rows) {
        std::string fields;
        for (int i = 0; i < count; ++i)
            fields += "<FIELD attrname=\"f" + std::to_string(i) + "\" fieldtype=\"i4\"/>";
        return kHead + "<METADATA><FIELDS>" + fields + "</FIELDS><PARAMS/></METADATA><ROWDATA>" +
               rows + "</ROWDATA></DATAPACKET>";
    };
    auto repeat = [](const std::string& s, std::size_t n) {
        std::string out;
        out.reserve(s.size() * n);
        for (std::size_t i = 0; i < n; ++i)
            out += s;
        return out;
    };
    Binary manyFields;
    manyFields.u32(2001);
    for (int i = 0; i < 2001; ++i)
        manyFields.field("f" + std::to_string(i), 2);
    manyFields.u32(0);
    Binary manyRows;
    manyRows.u32(1).field("ja", 3).u32(1000001);
    for (int i = 0; i < 1000001; ++i)
        manyRows.u8(0);
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"xml: entities",
         "<?xml version=\"1.0\"?><!DOCTYPE DATAPACKET [<!ENTITY a \"aaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>" +
             XmlOneTextField("naam", "<ROW naam=\"&b;\"/>").substr(kHead.find("<DATAPACKET")),
         "no document type declaration"},
        {"xml: fields", xmlFields(2001, ""), "more than 2000 fields"},
        {"binary: fields", manyFields.bytes(), "more than 2000 fields"},
        {"xml: rows", XmlOneTextField("naam", repeat("<ROW/>", 1000001)), "more than 1000000 rows"},
        {"binary: rows", manyRows.bytes(), "more than 1000000 rows"},
        {"xml: values", xmlFields(2000, repeat("<ROW/>", 2001)), "more than 4000000 values"},
        {"xml: bytes", XmlOneTextField("naam", std::string(16 * 1024 * 1024, ' ')),
         "larger than 16 MB"},
    };
    for (const Case& c : cases) {
        Table t;
        const std::string message = Refusal(t, c.bytes, "groot.xml");
        EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
    }

    // A file that large is refused before it is read.
    const auto path = std::filesystem::temp_directory_path() / "zrn_packet_too_large.xml";
    {
        std::ofstream out(path, std::ios::binary);
        out.seekp(16 * 1024 * 1024);
        out.put(' ');
    }
    Table t;
    try {
        LoadFromFile(t, path.string());
        ADD_FAILURE() << "a file of 16 MB and a byte was read";
    } catch (const zrn::Error& e) {
        EXPECT_NE(std::string(e.what()).find("larger than 16 MB"), std::string::npos) << e.what();
    }
    std::filesystem::remove(path);
}
