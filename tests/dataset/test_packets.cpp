/*
 * Tests that dataset tables save to and load from packet files, in an XML form and a binary form.
 * It checks field types, character references, nested rows, declared fields, filters and refused
 * input. It also checks that the fast XML loader, LoadXmlPacket, gives the same result as
 * ReadXmlPacket followed by PacketAccess::Apply. Each refusal must throw zrn::Error, name the file
 * and leave the table closed with its old rows. Further tests cover how a file's extension picks
 * the form and how a table bound with setFileName writes itself back when closed.
 */
#include "Helpers.h"

#include "dataset/Packet.h"
#include "dataset/PacketModel.h"
#include "dataset/Table.h"
#include "rtl/Error.h"
#include "rtl/NumberFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

using namespace zrn::ds;
using zrn::ds::test::AddRow;
using zrn::ds::test::Column;
using zrn::ds::test::Dump;

namespace {

// ZRN_FIXTURES_DIR is a compile-time macro, so the build must define it; the fixture invoer.xml is
// opened from this folder.
const std::string kFixtures = std::string(ZRN_FIXTURES_DIR) + "/dataset/";

// Reads the whole file as raw bytes, so prefix checks and IsBinaryPacket see exactly what was
// written; a file that cannot be opened yields an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A table of every kind, with a nested field and awkward values.
struct Sample {
    // Shared by several tests: three rows, with the first row holding two nested zones rows. Its
    // tests expect six fields, of which five reach a saved packet.
    Table t{"sample"};
    Sample() {
        // The width of 40 and the required flag must both appear in the written FIELD element.
        t.addStringField("naam", 40).setRequired(true);
        t.addFloatField("waarde");
        t.addIntegerField("aantal");
        t.addBooleanField("actief");
        Table& zones = t.addNestedField("zones").nestedTable();
        zones.addIntegerField("index");
        zones.addFloatField("lengte");
        // A calculated field is declared so the tests can check that it is never written or read
        // back.
        Field& calc = t.addStringField("getoond", 10);
        calc.setFieldKind(FieldKind::Calculated);
        t.open();
        // The minimum int is spelled -2147483647 - 1 because 2147483648 is not an int literal. The
        // text mixes every character the writer must escape with multi-byte UTF-8.
        AddRow(t, {"<>\"&'\r\n\t\\ \xE2\x82\xAC", 0.1, -2147483647 - 1, true});
        AddRow(t, {"", 1e300, 2147483647, false});
        // Null values must be left out of a written ROW, so this row is expected to be written as
        // <ROW naam="leeg"/>.
        AddRow(t, {"leeg", nullptr, nullptr, nullptr});
        t.first();
        // Nested rows are added while the parent row is in edit, and the parent is posted only
        // after both nested posts, so both rows are stored under the first record.
        t.edit();
        zones.append();
        zones.field(0).setAsInteger(1);
        zones.field(1).setAsFloat(-0.000123);
        zones.post();
        zones.append();
        zones.post(); // a row of nulls
        t.post();
    }
};

} // namespace

TEST(XmlPacket, WritesTheClassicFormWithEveryCharacterReference) {
    struct DecimalComma {
        // Switches the global decimal separator to a comma for this test only; the expected "0.1"
        // proves the writer ignores it. The destructor sets it back to '.' when the test ends.
        DecimalComma() { zrn::rtl::FormatSettings().decimalSeparator = ','; }
        ~DecimalComma() { zrn::rtl::FormatSettings().decimalSeparator = '.'; }
    } comma;
    Sample s;
    std::string xml = SaveToXml(s.t);
    // rfind with position 0 only matches at the start, so this checks that the text begins with
    // the declaration followed by the DATAPACKET element.
    EXPECT_EQ(
        xml.rfind("<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\">", 0),
        0u);
    const char* expected[] = {
        "<FIELD attrname=\"naam\" fieldtype=\"string\" WIDTH=\"40\" required=\"true\"/>",
        "<FIELD attrname=\"waarde\" fieldtype=\"r8\"/>",
        "<FIELD attrname=\"aantal\" fieldtype=\"i4\"/>",
        "<FIELD attrname=\"actief\" fieldtype=\"boolean\"/>",
        "<FIELD attrname=\"zones\" fieldtype=\"nested\">",
        "<PARAMS/>",
        "naam=\"&lt;&gt;&quot;&amp;&apos;&#013;&#010;&#009;&#092; \xE2\x82\xAC\"",
        "waarde=\"0.1\" aantal=\"-2147483648\" actief=\"TRUE\"",
        "waarde=\"1e+300\" aantal=\"2147483647\" actief=\"FALSE\"",
        "<ROW naam=\"leeg\"/>",
        "<zones>",
        "<ROW index=\"1\" lengte=\"-0.000123\"/>",
        "<ROW/>",
    };
    // The test only checks that each fragment appears somewhere, not in what order, and prints the
    // whole XML when one is missing.
    for (const char* e : expected)
        EXPECT_NE(xml.find(e), std::string::npos) << e << "\n" << xml;
    EXPECT_EQ(xml.find("getoond"), std::string::npos); // calculated fields stay out

    Table back;
    LoadFromXml(back, xml);
    // Five fields, not six, because the calculated field was not written.
    EXPECT_EQ(back.fieldCount(), 5);
    EXPECT_EQ(back.recordCount(), 3);
    back.first();
    EXPECT_EQ(back.fieldByName("zones").nestedTable().recordCount(), 2);
    EXPECT_EQ(back.fieldByName("naam").asString(), "<>\"&'\r\n\t\\ \xE2\x82\xAC");
    // Comparing Values proves that 0.1 survives the text round trip exactly, not just nearly.
    EXPECT_EQ(back.fieldByName("waarde").value(), Value(0.1));
}

TEST(XmlPacket, ReadsPacketsOfOtherWriters) {
    Table t;
    LoadFromFile(t, kFixtures + "invoer.xml");
    EXPECT_TRUE(t.isActive());
    // Rows of the fixture that carry a RowState attribute load as ordinary rows, giving a count of
    // 2.
    EXPECT_EQ(t.recordCount(), 2); // rows with a RowState are plain rows
    t.first();
    EXPECT_EQ(t.fieldByName("project").asString(), "Lijn 'A' & <B>\r\ntab\tslash\\");
    EXPECT_TRUE(t.fieldByName("lengte").required());
    EXPECT_EQ(t.fieldByName("opmerking").asString(), "vrij"); // unknown type read as text
    EXPECT_EQ(t.fieldByName("opmerking").subtype(), "Text");
    Table& zones = t.fieldByName("zones").nestedTable();
    // The first record owns three nested rows, and only the first has a temp value.
    EXPECT_EQ(Column(zones, "temp"), (std::vector<std::string>{"-5.25", "", ""}));

    // Windows-1252 text from the classic tools becomes UTF-8.
    Table latin;
    // The byte \xB0 on its own is not valid UTF-8, so the reader must treat it as Windows-1252 and
    // store the two-byte UTF-8 form shown below.
    LoadFromXml(latin, "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">"
                       "<METADATA><FIELDS><FIELD attrname=\"t\" fieldtype=\"string\" WIDTH=\"9\"/>"
                       "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW t=\"20\xB0"
                       "C\"/></ROWDATA></DATAPACKET>");
    EXPECT_EQ(latin.field(0).asString(), "20\xC2\xB0"
                                         "C");
}

// When the table already has fields, only those are filled from the file. File fields it lacks are
// skipped, and settings it declares win over those in the file.
TEST(XmlPacket, DeclaredFieldsTakeOnlyThemselvesFromTheFile) {
    Table t("cds_invoer");
    t.addFloatField("lengte");
    Field& zones = t.addNestedField("zones");
    zones.nestedTable().addFloatField("temp");
    zones.nestedTable().addIntegerField("index");
    Field& result = t.addFloatField("uit_resultaat");
    result.setFieldKind(FieldKind::InternalCalc); // may be missing from a template
    LoadFromFile(t, kFixtures + "invoer.xml");
    // Three fields: lengte, zones and uit_resultaat; project in the file is not added.
    EXPECT_EQ(t.fieldCount(), 3);
    EXPECT_EQ(t.findField("project"), nullptr);
    t.first();
    EXPECT_DOUBLE_EQ(t.fieldByName("lengte").asFloat(), 20.5);
    EXPECT_FALSE(t.fieldByName("lengte").required()); // declared settings win
    EXPECT_EQ(Column(zones.nestedTable(), "index"), (std::vector<std::string>{"1", "2", "3"}));

    // A plain declared field that the file lacks is refused, unlike the InternalCalc field above.
    // The message must name both the field and the file, and the table must stay closed.
    Table missing("cds_mat");
    missing.addStringField("mattype", 15);
    try {
        LoadFromFile(missing, kFixtures + "invoer.xml");
        FAIL();
    } catch (const zrn::Error& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("mattype"), std::string::npos) << m;
        EXPECT_NE(m.find("invoer.xml"), std::string::npos) << m;
    }
    EXPECT_FALSE(missing.isActive());
}

// Reloading a file with the same fields must keep each Field object and its display format. With
// format "0.00", the value 20.5 is shown as "20.50".
TEST(XmlPacket, ReloadKeepsFieldObjectsOfFileFieldsThatStayTheSame) {
    Table t("wrijving");
    LoadFromFile(t, kFixtures + "invoer.xml");
    Field* lengte = &t.fieldByName("lengte");
    lengte->setDisplayFormat("0.00");
    LoadFromFile(t, kFixtures + "invoer.xml");
    EXPECT_EQ(&t.fieldByName("lengte"), lengte);
    EXPECT_EQ(lengte->text(), "20.50");
}

TEST(XmlPacket, AFilteredTableReloadsUnderItsFilter) {
    Table t("cds_geleiding_materiaal");
    LoadFromFile(t, kFixtures + "invoer.xml");
    // The filter refers to the file's fields, among them the nested-looking name temp_zones, and
    // leaves only the row with lengte 20.5.
    t.setFilter("(lengte > 1) and (temp_zones >= 0) and (project <> 'another long project')");
    t.setFiltered(true);
    ASSERT_EQ(t.recordCount(), 1);
    // The reload must keep the filter active, so the count stays 1 rather than returning to the
    // full row count.
    LoadFromFile(t, kFixtures + "invoer.xml"); // as a module reopening its tables does
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(Column(t, "lengte"), (std::vector<std::string>{"20.5"}));
}

// Each case is loaded over a table holding one row, "keep". A refusal must throw, name the file
// given as the third argument, close the table, and leave the old row in place when the table is
// reopened.
TEST(XmlPacket, BrokenPacketsAreRefusedAndLeaveTheTableClosedAndUnchanged) {
    const std::string head = "<?xml version=\"1.0\" standalone=\"yes\"?>";
    const std::string fields = "<METADATA><FIELDS><FIELD attrname=\"massa\" fieldtype=\"r8\"/>"
                               "<FIELD attrname=\"n\" fieldtype=\"i4\"/>"
                               "<FIELD attrname=\"b\" fieldtype=\"boolean\"/>"
                               "</FIELDS><PARAMS/></METADATA>";
    struct Case {
        std::string packet;
        const char* says;
    };
    // "1,5" is refused because the packet always uses '.'. 2147483648 is one past the i4 range.
    // Names are compared without case, so "a" and "A" count as the same field twice. A nested
    // field needs its own FIELDS element.
    const Case cases[] = {
        {"not xml at all <", "not a valid XML"},
        {head + "<DATAPACKET Version=\"2.0\"><METADATA>", "not a valid XML"},
        {head + "<TABLE/>", "no DATAPACKET"},
        {head + "<DATAPACKET Version=\"1.0\">" + fields + "</DATAPACKET>", "version \"1.0\""},
        {head + "<DATAPACKET>" + fields + "</DATAPACKET>", "version \"\""},
        {head + "<DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>", "no METADATA"},
        {head + "<DATAPACKET Version=\"2.0\"><METADATA/></DATAPACKET>", "no FIELDS"},
        {head + "<DATAPACKET Version=\"2.0\">" + fields +
             "<ROWDATA><ROW massa=\"abc\"/></ROWDATA></DATAPACKET>",
         "'abc' for field 'massa'"},
        {head + "<DATAPACKET Version=\"2.0\">" + fields +
             "<ROWDATA><ROW massa=\"1,5\"/></ROWDATA></DATAPACKET>",
         "'1,5'"},
        {head + "<DATAPACKET Version=\"2.0\">" + fields +
             "<ROWDATA><ROW n=\"2147483648\"/></ROWDATA></DATAPACKET>",
         "'2147483648'"},
        {head + "<DATAPACKET Version=\"2.0\">" + fields +
             "<ROWDATA><ROW b=\"yes\"/></ROWDATA></DATAPACKET>",
         "'yes'"},
        {head + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD fieldtype=\"r8\"/>"
                "</FIELDS></METADATA></DATAPACKET>",
         "no attrname"},
        {head + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"a\" "
                "fieldtype=\"r8\"/><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS>"
                "</METADATA></DATAPACKET>",
         "twice"},
        {head + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"s\" "
                "fieldtype=\"string\" WIDTH=\"x\"/></FIELDS></METADATA></DATAPACKET>",
         "WIDTH"},
        {head + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"z\" "
                "fieldtype=\"nested\"/></FIELDS></METADATA></DATAPACKET>",
         "no FIELDS"},
    };
    for (const auto& c : cases) {
        Table t;
        t.addStringField("oud", 5);
        t.open();
        AddRow(t, {"keep"});
        try {
            LoadFromXml(t, c.packet, "k_tandwiel.xml");
            ADD_FAILURE() << "accepted: " << c.packet;
        } catch (const zrn::Error& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("k_tandwiel.xml"), std::string::npos) << m;
            EXPECT_NE(m.find(c.says), std::string::npos) << m;
        }
        // Reopening after the refusal must show the old row, so nothing was changed before the
        // packet was checked.
        EXPECT_FALSE(t.isActive());
        t.open();
        EXPECT_EQ(Column(t, "oud"), (std::vector<std::string>{"keep"})) << c.packet;
    }
}

// LoadFromXml reads rows straight into the table (LoadXmlPacket) and leaves a packet it refuses
// to the full reader (ReadXmlPacket, then Apply). Both must give the same table, or the same
// message.
TEST(XmlPacket, ReadingStraightIntoTheTableMatchesTheFullReader) {
    const std::string head =
        "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">"
        "<METADATA><FIELDS>";
    const std::string fileFields =
        "<FIELD attrname=\"naam\" fieldtype=\"string\" WIDTH=\"6\"/>"
        "<FIELD attrname=\"massa\" fieldtype=\"r8\"/>"
        "<FIELD attrname=\"n\" fieldtype=\"i4\"/>"
        "<FIELD attrname=\"b\" fieldtype=\"boolean\"/>"
        "<FIELD attrname=\"extra\" fieldtype=\"i4\"/>"
        "<FIELD attrname=\"zones\" fieldtype=\"nested\"><FIELDS>"
        "<FIELD attrname=\"index\" fieldtype=\"i4\"/><FIELD attrname=\"temp\" fieldtype=\"r8\"/>"
        "</FIELDS><PARAMS/></FIELD>"
        "<FIELD attrname=\"log\" fieldtype=\"nested\"><FIELDS>"
        "<FIELD attrname=\"t\" fieldtype=\"r8\"/></FIELDS><PARAMS/></FIELD>";
    // An empty fields argument means the default fileFields; tests that pass their own fields
    // replace the whole list.
    auto packet = [&](const std::string& rows, const std::string& fields = {}) {
        return head + (fields.empty() ? fileFields : fields) +
               "</FIELDS><PARAMS/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
    };
    // Numbers in every form the reader takes, attributes out of order, in another case,
    // twice, or no field at all, texts beyond their width, nested rows of both fields.
    const std::string rows =
        "<ROW RowState=\"4\" naam=\"\xC3\xA9\xC3\xA9nlange naam\" massa=\"0.1\" n=\"-0\" b=\"1\" "
        "extra=\"7\">"
        "<zones><ROW index=\"1\" temp=\"-5.25\"/><ROW temp=\" 12 \" INDEX=\"2\"/></zones>"
        "<log><ROW t=\"1e3\"/></log></ROW>"
        "<ROW n=\"+5\" MASSA=\"9007199254740993\" massa=\".5\" b=\"FALSE\" naam=\"a&amp;&#233;\"/>"
        "<ROW massa=\"-0\" n=\"2147483647\"/>"
        "<ROW massa=\"123456789012345678\" n=\"-2147483648\" extra=\"\"/>"
        "<ROW massa=\"0.1000000000000000055511151231257827\" b=\" true \"/>";

    // The table takes the file's fields.
    auto fromFile = [](Table&) {};
    // Declared in another order, narrower texts, a whole number from a real and back, an
    // internal field the file lacks, one nested field of two.
    auto declared = [](Table& t) {
        // massa is read from an r8 column into an integer field, and N must match the file's n
        // without regard to case.
        t.addIntegerField("massa");
        t.addStringField("naam", 3);
        t.addFloatField("N");
        t.addBooleanField("b");
        Field& zones = t.addNestedField("zones");
        zones.nestedTable().addFloatField("temp");
        zones.nestedTable().addIntegerField("index");
        t.addFloatField("uit").setFieldKind(FieldKind::InternalCalc);
    };
    // ordered and filtered name a field, nergens, that no packet has, so both readers must react
    // to it in the same way.
    auto ordered = [](Table& t) { t.setIndexFieldNames("nergens"); };
    auto filtered = [](Table& t) {
        t.setFilter("nergens > 1");
        t.setFiltered(true);
    };
    struct Case {
        std::function<void(Table&)> declare;
        std::string packet;
    };
    // The same file read again with its fields changed in one respect each.
    auto changed = [&](const std::string& from, const std::string& to) {
        // The text in from must occur in fileFields; otherwise find returns npos and replace
        // throws std::out_of_range.
        std::string fields = fileFields;
        fields.replace(fields.find(from), from.size(), to);
        return packet(rows, fields);
    };
    // A comment ahead of the packet holding the field description of packet(rows), as the
    // first bytes that look like one.
    auto decoyed = [&](std::string p) {
        const std::string real = packet(rows);
        const size_t from = real.find("<METADATA");
        const std::string description = real.substr(from, real.find("<ROWDATA") - from);
        // The comment goes right after the XML declaration and copies the real description of
        // packet(rows) plus a ROWDATA tag. A reader that scans bytes instead of parsing must skip
        // it. For example, when n is changed to r8, the decoy still says i4, so taking the decoy
        // would change the dump.
        return p.insert(p.find("?>") + 2, "<!--" + description + "<ROWDATA>-->");
    };
    // Long names, some the start of another, in and out of the order of the fields.
    const std::string longFields = "<FIELD attrname=\"lange_naam_1\" fieldtype=\"i4\"/>"
                                   "<FIELD attrname=\"lange_naam_12\" fieldtype=\"i4\"/>"
                                   "<FIELD attrname=\"lange_naam_2\" fieldtype=\"i4\"/>";
    // The third row has a name that is only a prefix (lange_naam), a name in another case, and a
    // longer name (lange_naam_123). Names must therefore be matched whole, not by prefix.
    const std::string longRows =
        "<ROW lange_naam_1=\"1\" lange_naam_12=\"2\" lange_naam_2=\"3\"/>"
        "<ROW lange_naam_12=\"4\" lange_naam_1=\"5\" lange_naam_2=\"6\"/>"
        "<ROW lange_naam=\"7\" LANGE_NAAM_2=\"8\" lange_naam_1=\"9\" lange_naam_123=\"10\"/>";
    // Texts (without character references) as wide as their field, one character wider, and
    // in two-byte characters.
    const std::string textFields = "<FIELD attrname=\"code\" fieldtype=\"string\" WIDTH=\"2\"/>"
                                   "<FIELD attrname=\"naam\" fieldtype=\"string\" WIDTH=\"6\"/>";
    // "PP" and "abcdef" fill their widths exactly, "POM" and "abcdefg" are one character over, and
    // the last row measures width in characters rather than bytes.
    const std::string textRows = "<ROW code=\"PP\" naam=\"abcdef\"/>"
                                 "<ROW code=\"POM\" naam=\"abcdefg\"/>"
                                 "<ROW code=\"\xC3\xA9\xC3\xA9\xC3\xA9\" naam=\"\xC3\xA9\"/>";
    const Case cases[] = {
        {fromFile, packet(longRows, longFields)},
        {fromFile, packet(textRows, textFields)},
        // The decoy comes right after the packet whose description it copies.
        {fromFile, packet(rows)},
        {fromFile, decoyed(changed("\"n\" fieldtype=\"i4\"", "\"n\" fieldtype=\"r8\""))},
        {fromFile, decoyed(packet(rows))},
        {fromFile, changed("WIDTH=\"6\"", "WIDTH=\"2\"")},
        {fromFile, changed("WIDTH=\"6\"", "WIDTH=\"6\" required=\"true\" SUBTYPE=\"Text\"")},
        {fromFile, changed("\"n\" fieldtype=\"i4\"", "\"n\" fieldtype=\"r8\"")},
        {fromFile, changed("\"temp\" fieldtype=\"r8\"", "\"temp\" fieldtype=\"string\"")},
        {fromFile, packet(rows)},
        {declared, packet(rows)},
        {declared, packet("<ROW massa=\"2.5\"/><ROW massa=\"3.5\" naam=\"ab\"/>")},
        // Refused: bad values where the table takes nothing, in both orders of faults.
        {declared, packet("<ROW extra=\"x\"/>")},
        {declared, packet("<ROW><log><ROW t=\"abc\"/></log></ROW>")},
        {declared, packet("<ROW massa=\"1,5\"/>",
                          "<FIELD attrname=\"massa\" fieldtype=\"r8\"/>")}, // and no naam
        {declared, packet("<ROW massa=\"3e9\"/>")},
        {declared, packet("<ROW b=\"yes\" n=\"2147483648\"/>")},
        {fromFile, packet("<ROW n=\"1\"/>", "<FIELD attrname=\"n\" fieldtype=\"i4\"/>"
                                            "<FIELD attrname=\"N\" fieldtype=\"r8\"/>")},
        {fromFile, packet("<ROW><z><ROW/></z></ROW>", "<FIELD attrname=\"z\" fieldtype=\"nested\">"
                                                      "<FIELDS/></FIELD>")},
        {ordered, packet(rows)},
        {filtered, packet(rows)},
    };
    // Each case is loaded twice into fresh tables, both prepared by the same declare step, and the
    // two results are compared.
    for (const Case& c : cases) {
        Table direct("t"), full("t");
        c.declare(direct);
        c.declare(full);
        // The shortcut takes every packet the full reader takes; the others it leaves to it.
        bool readDirectly = false;
        std::string directResult, fullResult;
        try {
            // LoadXmlPacket returns false for a packet it will not handle, and LoadFromXml then
            // reads it. Either way, a thrown message takes the place of the dump.
            readDirectly = LoadXmlPacket(direct, c.packet, "f.xml");
            if (!readDirectly)
                LoadFromXml(direct, c.packet, "f.xml");
            directResult = Dump(direct);
        } catch (const zrn::Error& e) {
            directResult = e.what();
        }
        bool accepted = false;
        try {
            PacketAccess::Apply(full, ReadXmlPacket(c.packet, "f.xml"), "f.xml");
            fullResult = Dump(full);
            accepted = true;
        } catch (const zrn::Error& e) {
            fullResult = e.what();
        }
        // The fast path must handle exactly the packets the full reader accepts. For a refused
        // packet it may decline or throw, but then its message must match the full reader's.
        EXPECT_EQ(readDirectly, accepted) << c.packet;
        EXPECT_EQ(directResult, fullResult) << c.packet;
        EXPECT_EQ(direct.isActive(), full.isActive()) << c.packet;
    }
}

TEST(BinaryPacket, KeepsEverythingTheXmlFormCarries) {
    Table xml;
    LoadFromFile(xml, kFixtures + "invoer.xml");
    Table bin;
    // Besides the same dump, saving the binary copy as XML must give the same text as saving the
    // original, so nothing is lost along the way.
    LoadFromBinary(bin, SaveToBinary(xml), "invoer.bin");
    EXPECT_EQ(Dump(bin), Dump(xml));
    // And back to XML gives the same text as the first table writes.
    EXPECT_EQ(SaveToXml(bin), SaveToXml(xml));

    Sample s;
    Table copy;
    // LoadFromBytes gets no file name and must tell the form from the bytes. Its result is
    // compared with an XML round trip of the same table, so both forms must keep and drop the same
    // things.
    LoadFromBytes(copy, SaveToBinary(s.t));
    Table expected;
    LoadFromXml(expected, SaveToXml(s.t));
    EXPECT_EQ(Dump(copy), Dump(expected));
    copy.first();
    EXPECT_EQ(copy.fieldByName("naam").asString(), "<>\"&'\r\n\t\\ \xE2\x82\xAC");
}

TEST(BinaryPacket, EveryTruncationAndCorruptionIsRefusedCleanly) {
    Sample s;
    const std::string bytes = SaveToBinary(s.t);
    // Every strict prefix, from empty up to one byte short, must be refused with zrn::Error and
    // leave the table closed with its one old row.
    for (size_t n = 0; n < bytes.size(); ++n) {
        Table t;
        t.addStringField("oud", 5);
        t.open();
        AddRow(t, {"keep"});
        EXPECT_THROW(LoadFromBinary(t, bytes.substr(0, n), "p.MAT"), zrn::Error) << n;
        EXPECT_FALSE(t.isActive()) << n;
        t.open();
        EXPECT_EQ(t.recordCount(), 1) << n;
    }
    auto refused = [](std::string data, const char* says) {
        Table t;
        try {
            LoadFromBinary(t, data, "p.MAT");
            ADD_FAILURE() << says;
        } catch (const zrn::Error& e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    };
    // Complete data followed by one extra byte is refused as well, so the reader checks that the
    // input ends after the last row.
    refused(bytes + "x", "data after the rows");
    std::string wrongVersion = bytes;
    // The test writes 2 at offset 8 and expects "version 2" in the message, so the reader reports
    // the version found there.
    wrongVersion[8] = 2;
    refused(wrongVersion, "version 2");
    // XML handed to the binary loader is refused as "not a table file" rather than parsed.
    refused("<?xml version=\"1.0\"?>", "not a table file");
    // A row count far beyond the data: bytes 10..13 hold the field count.
    std::string huge = bytes.substr(0, 10) + std::string("\xFF\xFF\xFF\x7F", 4);
    // Only a large count follows the first ten bytes, so the reader must check the count against
    // the bytes left and report "overruns".
    refused(huge, "overruns");
}

TEST(PacketFile, FormFollowsTheExtensionAndWritesAtomically) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "zrn_dataset_packets";
    // Clearing the folder first removes anything an earlier run left behind, including stray .tmp
    // files.
    fs::remove_all(dir);
    fs::create_directories(dir);
    Sample s;
    // Any case of .xml gives the XML form, while .MAT, .CDS and a name with no extension give the
    // binary form, and LoadFromFile reads each one back.
    for (const char* name : {"a.xml", "b.XML", "c.Xml"}) {
        SaveToFile(s.t, (dir / name).string());
        EXPECT_EQ(ReadFile((dir / name).string()).rfind("<?xml", 0), 0u) << name;
    }
    for (const char* name : {"d.MAT", "e.CDS", "f"}) {
        SaveToFile(s.t, (dir / name).string());
        EXPECT_TRUE(IsBinaryPacket(ReadFile((dir / name).string()))) << name;
        Table back;
        LoadFromFile(back, (dir / name).string());
        EXPECT_EQ(back.recordCount(), 3);
    }
    // No .tmp file may remain after the saves.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().extension(), ".tmp");

    std::string missing = (dir / "nope" / "g.xml").string();
    // Saving into a folder that does not exist must throw rather than create the folder.
    EXPECT_THROW(SaveToFile(s.t, missing), zrn::Error);
    Table t;
    try {
        LoadFromFile(t, (dir / "absent.xml").string());
        FAIL();
    } catch (const zrn::Error& e) {
        EXPECT_NE(std::string(e.what()).find("absent.xml"), std::string::npos);
    }
    // A load that fails because the file is missing must also leave the table closed.
    EXPECT_FALSE(t.isActive());
    fs::remove_all(dir);
}

TEST(PacketFile, AFailedWriteBackKeepsTheTableOpenWithItsChangesPending) {
    Sample s;
    // Binding the table to a path that cannot be written makes the write-back in close() fail.
    s.t.setFileName("/nonexistent-folder/mat.CDS");
    s.t.first();
    s.t.edit();
    s.t.fieldByName("naam").setAsString("kept");
    s.t.post();
    const int pending = s.t.changeCount();
    ASSERT_GT(pending, 0);
    // When the write fails, close must throw and keep the table open, with its pending change
    // count and its edited value unchanged.
    EXPECT_THROW(s.t.close(), zrn::Error);
    EXPECT_TRUE(s.t.isActive());
    EXPECT_EQ(s.t.changeCount(), pending);
    EXPECT_EQ(s.t.fieldByName("naam").asString(), "kept");
    // Unbinding leaves no file name for a later close to write to.
    s.t.setFileName("");
}

TEST(PacketFile, ABoundTableWritesItsChangesBackWhenClosed) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "zrn_dataset_bound";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string path = (dir / "mat.CDS").string();
    {
        // Sample is saved in its own scope, so the file exists before any table reads it.
        Sample s;
        SaveToFile(s.t, path);
    }
    const std::string before = ReadFile(path);
    Table t;
    LoadFromFile(t, path);
    t.first();
    t.edit();
    t.fieldByName("naam").setAsString("unbound edit");
    t.post();
    // An unbound table's edits are dropped on close, so the file stays byte-for-byte the same, and
    // the next load sees the original rows.
    t.close(); // not bound: nothing written
    EXPECT_EQ(ReadFile(path), before);

    LoadFromFile(t, path);
    t.setFileName(path);
    // Bound, with no pending changes, close leaves the file bytes unchanged.
    t.close(); // bound, but nothing changed
    EXPECT_EQ(ReadFile(path), before);
    t.open();
    t.first();
    t.edit();
    t.fieldByName("naam").setAsString("bound edit");
    t.post();
    // After this close the change count is 0, and a fresh table loaded from the path shows the
    // bound edit, which proves it was written.
    t.close();
    EXPECT_EQ(t.changeCount(), 0);
    Table back;
    LoadFromFile(back, path);
    back.first();
    EXPECT_EQ(back.fieldByName("naam").asString(), "bound edit");
    fs::remove_all(dir);
}
