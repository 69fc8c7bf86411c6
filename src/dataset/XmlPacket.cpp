#include "dataset/PacketModel.h"
#include "dataset/PlainDecimal.h"
#include "dataset/TextUtil.h"
#include "rtl/Cp1252.h"
#include "rtl/Error.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

// The XML data packet, version "2.0" (layout in Packet.h).
namespace zrn::ds {

namespace {

struct TypeName {
    const char* name;
    FieldType type;
};

// Packet types this program reads, and the kind each becomes.
const TypeName kReadTypes[] = {
    {"string", FieldType::String}, {"string.uni", FieldType::String},
    {"r8", FieldType::Float},      {"r4", FieldType::Float},
    {"fixed", FieldType::Float},   {"fixedFMT", FieldType::Float},
    {"i4", FieldType::Integer},    {"i2", FieldType::Integer},
    {"i1", FieldType::Integer},    {"i8", FieldType::Integer},
    {"ui4", FieldType::Integer},   {"ui2", FieldType::Integer},
    {"ui1", FieldType::Integer},   {"boolean", FieldType::Boolean},
    {"nested", FieldType::Nested},
};

// The same text, for names of the file (no NUL inside `name`).
bool IsName(std::string_view name, const char* text) {
    for (size_t i = 0; i < name.size(); ++i)
        if (name[i] != text[i]) // a shorter text stops at its end
            return false;
    return text[name.size()] == '\0';
}

// The bytes of the first `chars` characters of a UTF-8 text, counted as text::CutToChars
// counts them; the whole text when chars <= 0.
size_t CharPrefixBytes(const char* text, int chars) {
    if (chars <= 0)
        return std::strlen(text);
    // No more bytes than characters allowed: whole, without counting characters.
    size_t i = 0;
    while (i < static_cast<size_t>(chars) && text[i])
        ++i;
    if (!text[i])
        return i;
    i = 0;
    for (int n = 0; text[i]; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && n++ == chars)
            break;
    return i;
}

// The narrower of two text widths, 0 (no limit) counting as the widest.
int Narrower(int a, int b) {
    return a <= 0 ? b : b <= 0 ? a : std::min(a, b);
}

const char* WriteTypeName(FieldType type) {
    switch (type) {
    case FieldType::String:
        return "string";
    case FieldType::Float:
        return "r8";
    case FieldType::Integer:
        return "i4";
    case FieldType::Boolean:
        return "boolean";
    case FieldType::Nested:
        return "nested";
    }
    return "string";
}

class XmlReader {
public:
    explicit XmlReader(const std::string& source)
        : source_(source), where_(SourcePrefix(source)), budget_(where_) {}

    PacketData read(std::string_view xml) {
        std::string text;
        pugi::xml_document doc;
        pugi::xml_node packet = parse(xml, text, doc);
        PacketData data;
        data.fields = readFields(packet.child("METADATA").child("FIELDS"), 1);
        if (pugi::xml_node rowdata = packet.child("ROWDATA"))
            data.rows = readRows(rowdata, data.fields);
        CheckPacket(data, where_);
        return data;
    }

    // Loads the packet into the table reading each row straight into the table's layout,
    // each value parsed once. False, with the table untouched (but closed), when the packet
    // is refused anywhere before the table is changed: read() then tells why, in the order
    // it checks things, so both ways refuse a packet with the same message.
    bool load(Table& table, std::string_view xml) {
        std::unique_ptr<PacketAccess::Plan> plan;
        std::shared_ptr<const std::vector<PacketField>> fields; // the plan points into them
        detail::Rows rows;
        try {
            std::string text;
            prepare(xml, text);
            TakenDescription description = takeDescription(text);
            pugi::xml_document doc;
            pugi::xml_node packet = parseDocument(text, doc);
            document_ = text;
            fields = checkedFields(packet, std::move(description));
            plan = PacketAccess::Prepare(table, *fields, source_);
            if (pugi::xml_node rowdata = packet.child("ROWDATA"))
                rows = readRowsInto(rowdata, *fields, *plan);
        } catch (const Error&) {
            return false;
        }
        PacketAccess::NumberRows(rows, *plan);
        PacketAccess::Install(table, *plan, std::move(rows));
        return true;
    }

private:
    [[noreturn]] void fail(const std::string& what) const { throw Error(where_ + what); }

    // The document up to the field list: the DATAPACKET element, whose METADATA holds FIELDS.
    // `text` holds the parsed text for as long as the document is used.
    pugi::xml_node parse(std::string_view xml, std::string& text, pugi::xml_document& doc) {
        prepare(xml, text);
        return parseDocument(text, doc);
    }

    // The packet's text as the parser takes it: UTF-8 without a byte order mark.
    void prepare(std::string_view xml, std::string& text) {
        CheckPacketSize(xml.size(), where_);
        text.assign(xml);
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            text.erase(0, 3);
        // Packets written by the classic tools carry Windows-1252 text.
        if (!text::IsValidUtf8(text))
            text = rtl::Cp1252ToUtf8(text);
        checkCharacterReferences(text);
    }

    pugi::xml_node parseDocument(std::string& text, pugi::xml_document& doc) {
        // Parsed where it lies: the text is ours and no longer needed afterwards. The parser
        // never expands entities other than the five of XML; a document type is parsed only
        // to refuse it, so an entity a packet declares is not read as its name.
        pugi::xml_parse_result result =
            doc.load_buffer_inplace(text.data(), text.size(),
                                    pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
        if (!result)
            fail(std::string("not a valid XML data packet (") + result.description() +
                 " at offset " + std::to_string(result.offset) + ")");
        for (pugi::xml_node n : doc.children())
            if (n.type() == pugi::node_doctype)
                fail("a data packet has no document type declaration (<!DOCTYPE>)");
        pugi::xml_node packet = doc.child("DATAPACKET");
        if (!packet)
            fail("not a data packet (no DATAPACKET element)");
        std::string version = packet.attribute("Version").value();
        if (version != "2.0")
            fail("unsupported data packet version \"" + version + "\"");
        pugi::xml_node metadata = packet.child("METADATA");
        if (!metadata)
            fail("the data packet has no METADATA");
        if (!metadata.child("FIELDS"))
            fail("the data packet has no FIELDS");
        return packet;
    }

    // The parser turns every numeric character reference into bytes, also one that names no
    // character: beyond U+10FFFF or a surrogate it yields text that is not UTF-8 (and the
    // packet would be taken for Windows-1252 on its next read), NUL cuts the value short.
    // References are read the way the parser reads them: "&#x" hex or "&#" decimal up to ";".
    void checkCharacterReferences(std::string_view text) {
        hasCharacterReferences_ = text.find("&#") != std::string_view::npos;
        for (size_t at = text.find("&#"); at != std::string_view::npos;
             at = text.find("&#", at + 2)) {
            size_t i = at + 2;
            const bool hex = i < text.size() && text[i] == 'x';
            if (hex)
                ++i;
            const size_t digits = i;
            unsigned long long code = 0;
            for (; i < text.size(); ++i) {
                const char c = text[i];
                int digit = -1;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (hex && (c | ' ') >= 'a' && (c | ' ') <= 'f')
                    digit = (c | ' ') - 'a' + 10;
                if (digit < 0)
                    break;
                code = std::min(code * (hex ? 16 : 10) + digit, 0x110000ULL);
            }
            if (i == digits || i >= text.size() || text[i] != ';')
                continue; // no reference: the parser leaves it as it is
            if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
                std::string shown(text.substr(at, std::min<size_t>(i + 1 - at, 24)));
                fail("the character reference '" + shown + "' names no character (at offset " +
                     std::to_string(at) + ")");
            }
        }
    }

    // A FIELD element as readFields takes it: the first attribute of each name counts.
    struct FieldAttributes {
        pugi::xml_attribute name, fieldtype, width, subtype, required;

        explicit FieldAttributes(pugi::xml_node f) {
            const std::pair<const char*, pugi::xml_attribute*> slots[] = {{"attrname", &name},
                                                                          {"fieldtype", &fieldtype},
                                                                          {"WIDTH", &width},
                                                                          {"SUBTYPE", &subtype},
                                                                          {"required", &required}};
            // The first of a name counts, as the parser's own look-up by name finds it.
            for (pugi::xml_attribute a = f.first_attribute(); a; a = a.next_attribute())
                for (const auto& [key, slot] : slots)
                    if (IsName(key, a.name())) {
                        if (!*slot)
                            *slot = a;
                        break;
                    }
        }
        // Other types (dates, binary) are read as their text.
        FieldType type() const {
            for (const TypeName& t : kReadTypes)
                if (IsName(t.name, fieldtype.value()))
                    return t.type;
            return FieldType::String;
        }
        // The width of a text (0 for the other kinds), none when WIDTH is no valid width.
        std::optional<int> textWidth(FieldType kind) const {
            int chars = 0;
            if (width) {
                auto w = text::ParseFileInteger(width.value());
                if (!w || *w < 0 || *w > 1000000)
                    return std::nullopt;
                // A Unicode text counts its width in bytes, two per character.
                chars = static_cast<int>(IsName("string.uni", fieldtype.value()) ? *w / 2 : *w);
            }
            return kind == FieldType::String ? chars : 0;
        }
    };

    std::vector<PacketField> readFields(pugi::xml_node fields, int depth) {
        if (depth > MaxPacketDepth)
            fail("the data packet is nested too deeply");
        std::vector<PacketField> out;
        for (pugi::xml_node f : fields.children("FIELD")) {
            budget_.fields(1);
            const FieldAttributes at(f);
            PacketField pf;
            pf.name = at.name.value();
            if (pf.name.empty())
                fail("a FIELD has no attrname");
            pf.type = at.type();
            if (!*at.fieldtype.value())
                fail("the field '" + pf.name + "' has no fieldtype");
            const std::optional<int> width = at.textWidth(pf.type);
            if (!width)
                fail("the field '" + pf.name + "' has an invalid WIDTH \"" + at.width.value() +
                     "\"");
            pf.width = *width;
            pf.subtype = at.subtype.value();
            pf.required = text::EqualsIgnoreCase(at.required.value(), "true");
            if (pf.type == FieldType::Nested) {
                pugi::xml_node sub = f.child("FIELDS");
                if (!sub)
                    fail("the nested field '" + pf.name + "' has no FIELDS");
                pf.fields = readFields(sub, depth + 1);
            }
            out.push_back(std::move(pf));
        }
        return out;
    }

    // True when the FIELDS element describes exactly `known` (fields readFields gave and
    // CheckPacketFields passed before), counting its fields into `count`.
    static bool DescribesFields(pugi::xml_node fields, const std::vector<PacketField>& known,
                                std::size_t& count) {
        size_t k = 0;
        for (pugi::xml_node f : fields.children("FIELD")) {
            if (k == known.size())
                return false;
            const PacketField& pf = known[k++];
            const FieldAttributes at(f);
            if (!IsName(pf.name, at.name.value()) || !*at.fieldtype.value() ||
                at.type() != pf.type || at.textWidth(pf.type) != pf.width ||
                !IsName(pf.subtype, at.subtype.value()) ||
                text::EqualsIgnoreCase(at.required.value(), "true") != pf.required)
                return false;
            if (pf.type == FieldType::Nested) {
                pugi::xml_node sub = f.child("FIELDS");
                if (!sub || !DescribesFields(sub, pf.fields, count))
                    return false;
            }
        }
        count += k;
        return k == known.size();
    }

    // Where the field description lies in the packet's text: from "<METADATA" to the
    // "<ROWDATA" after it (0, 0 when there is no such pair).
    struct Description {
        std::size_t begin = 0, end = 0;
    };
    static Description FindDescription(std::string_view text) {
        const std::size_t begin = text.find("<METADATA");
        if (begin == std::string_view::npos)
            return {};
        const std::size_t end = text.find("<ROWDATA", begin);
        if (end == std::string_view::npos)
            return {};
        return {begin, end};
    }

    // The fields a packet from a source had last, with the bytes that described them.
    struct KnownFields {
        std::shared_ptr<const std::vector<PacketField>> fields;
        std::size_t count = 0; // nested fields included, as the budget counts them
        std::string description;
    };
    static std::map<std::string, KnownFields>& Known() {
        thread_local std::map<std::string, KnownFields> known;
        return known;
    }

    // The field description as the file has it, taken before the parser writes into the
    // text: where it lies, whether it is the one this source had last, else its bytes.
    struct TakenDescription {
        Description at;
        bool sameAsKnown = false;
        std::string bytes;
    };
    TakenDescription takeDescription(std::string_view text) const {
        TakenDescription taken;
        taken.at = FindDescription(text);
        const std::string_view bytes = text.substr(taken.at.begin, taken.at.end - taken.at.begin);
        const auto known = Known().find(source_);
        taken.sameAsKnown =
            known != Known().end() && !bytes.empty() && known->second.description == bytes;
        if (!taken.sameAsKnown)
            taken.bytes = bytes;
        return taken;
    }

    static std::size_t CountFields(const std::vector<PacketField>& fields) {
        std::size_t count = fields.size();
        for (const PacketField& f : fields)
            count += CountFields(f.fields);
        return count;
    }

    // The fields of a packet, read and checked, or those of the last packet from the same
    // source when the packet describes the same ones: a module reopening its tables reads
    // files whose fields have not changed. The same bytes as last time describe the same
    // fields when they run from the packet's METADATA element to its ROWDATA element (the
    // parser, working in place, names both where they lie in `text`), so that they hold the
    // whole METADATA element. Otherwise the fields are compared, which still costs less than
    // reading them anew.
    std::shared_ptr<const std::vector<PacketField>> checkedFields(pugi::xml_node packet,
                                                                  TakenDescription taken) {
        const pugi::xml_node metadata = packet.child("METADATA");
        const pugi::xml_node rowdata = packet.child("ROWDATA");
        const Description at = taken.at;
        const bool elementsThere = at.end > at.begin &&
                                   metadata.name() == document_.data() + at.begin + 1 && rowdata &&
                                   rowdata.name() == document_.data() + at.end + 1;
        std::string description = elementsThere ? std::move(taken.bytes) : std::string();
        auto& known = Known();
        auto it = known.find(source_);
        if (it != known.end()) {
            KnownFields& k = it->second;
            if (taken.sameAsKnown && elementsThere) {
                budget_.fields(k.count);
                return k.fields;
            }
            std::size_t count = 0;
            if (DescribesFields(metadata.child("FIELDS"), *k.fields, count)) {
                budget_.fields(count);
                if (!taken.sameAsKnown)
                    k.description = std::move(description);
                return k.fields;
            }
        }
        auto read = std::make_shared<const std::vector<PacketField>>(
            readFields(metadata.child("FIELDS"), 1));
        CheckPacketFields(*read, where_);
        // A bound on what is kept: a program reads a few dozen table files.
        if (known.size() >= 256)
            known.clear();
        known[source_] = KnownFields{read, CountFields(*read), std::move(description)};
        return read;
    }

    static bool IsRowElement(pugi::xml_node n) {
        if (n.type() != pugi::node_element)
            return false;
        const char* name = n.name();
        return name[0] == 'R' && name[1] == 'O' && name[2] == 'W';
    }

    Value readValue(const PacketField& pf, const char* raw) const {
        // Most numbers of a file are plain ones, read without measuring and trimming first.
        if (pf.type == FieldType::Float) {
            if (auto v = text::ParsePlainNumber(raw))
                return Value(*v);
        } else if (pf.type == FieldType::Integer) {
            if (auto v = text::ParsePlainInteger(raw); v && *v >= INT32_MIN && *v <= INT32_MAX)
                return Value(*v);
        }
        std::string_view s(raw);
        auto bad = [&]() {
            return "invalid value '" + std::string(s) + "' for field '" + pf.name + "'";
        };
        switch (pf.type) {
        case FieldType::String:
            return Value(text::CutToChars(std::string(s), pf.width));
        case FieldType::Float: {
            if (text::Trim(s).empty())
                return Value();
            auto v = text::ParseFileNumber(s);
            if (!v)
                fail(bad());
            return Value(*v);
        }
        case FieldType::Integer: {
            if (text::Trim(s).empty())
                return Value();
            auto v = text::ParseFileInteger(s);
            if (!v || *v < INT32_MIN || *v > INT32_MAX)
                fail(bad());
            return Value(*v);
        }
        case FieldType::Boolean: {
            std::string_view t = text::Trim(s);
            if (t.empty())
                return Value();
            if (text::EqualsIgnoreCase(t, "true") || t == "1")
                return Value(true);
            if (text::EqualsIgnoreCase(t, "false") || t == "0")
                return Value(false);
            fail(bad());
        }
        case FieldType::Nested:
            break;
        }
        return Value();
    }

    detail::Rows readRows(pugi::xml_node parent, const std::vector<PacketField>& fields) {
        std::map<std::string, int> byName;
        for (size_t i = 0; i < fields.size(); ++i)
            byName[text::Lower(fields[i].name)] = static_cast<int>(i);
        // A field is found by its own name unless a later field has the same name.
        std::vector<char> ownName(fields.size());
        for (size_t i = 0; i < fields.size(); ++i)
            ownName[i] = byName[text::Lower(fields[i].name)] == static_cast<int>(i);
        detail::Rows rows;
        for (pugi::xml_node n : parent.children()) {
            if (!IsRowElement(n))
                continue;
            budget_.rows(1, fields.size());
            detail::Row row;
            row.values.resize(fields.size());
            row.nested.resize(fields.size());
            // Attributes that are no field (RowState, for one) are not data. They mostly come
            // in the order of the fields: the field after the last one found is tried first.
            size_t next = 0;
            for (pugi::xml_attribute a : n.attributes()) {
                int fi = -1;
                if (next < fields.size() && ownName[next] &&
                    (fields[next].name == a.name() ||
                     text::EqualsIgnoreCase(fields[next].name, a.name()))) {
                    fi = static_cast<int>(next);
                } else {
                    auto it = byName.find(text::Lower(a.name()));
                    if (it != byName.end())
                        fi = it->second;
                }
                if (fi < 0)
                    continue;
                next = static_cast<size_t>(fi) + 1;
                if (fields[fi].type == FieldType::Nested)
                    continue;
                row.values[fi] = readValue(fields[fi], a.value());
            }
            for (pugi::xml_node child : n.children()) {
                if (child.type() != pugi::node_element)
                    continue;
                auto it = byName.find(text::Lower(child.name()));
                if (it == byName.end() || fields[it->second].type != FieldType::Nested)
                    continue;
                row.nested[it->second] = readRows(child, fields[it->second].fields);
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // IsName for a name the parser left in the document's text, eight bytes at a time where
    // the text surely holds the bytes read (the last word overlaps the one before it).
    bool IsDocumentName(std::string_view name, const char* text) const {
        const std::size_t n = name.size();
        const auto at = reinterpret_cast<std::uintptr_t>(text);
        const auto begin = reinterpret_cast<std::uintptr_t>(document_.data());
        if (n < 8 || at < begin || at - begin >= document_.size() ||
            n >= document_.size() - (at - begin))
            return IsName(name, text);
        auto word = [](const char* p) {
            std::uint64_t w;
            std::memcpy(&w, p, sizeof w);
            return w;
        };
        for (std::size_t i = 0; i + 8 <= n; i += 8)
            if (word(name.data() + i) != word(text + i))
                return false;
        return word(name.data() + n - 8) == word(text + n - 8) && text[n] == '\0';
    }

    // The field of `fields` an attribute or element of a row names: its own spelling first,
    // at `next` (they mostly come in the order of the fields), else without regard to case.
    // The names differ without regard to case (CheckPacketFields), so at most one matches.
    int FindField(const std::vector<PacketField>& fields, size_t next, const char* name) const {
        if (next < fields.size() && (IsDocumentName(fields[next].name, name) ||
                                     text::EqualsIgnoreCase(fields[next].name, name)))
            return static_cast<int>(next);
        for (size_t i = 0; i < fields.size(); ++i)
            if (text::EqualsIgnoreCase(fields[i].name, name))
                return static_cast<int>(i);
        return -1;
    }

    // readRows and the conversion of Apply in one: the values a row holds go to their places
    // in the table's row, as the plan says. Values of fields the table does not take are
    // read all the same, so that a packet is refused exactly when read() refuses it.
    detail::Rows readRowsInto(pugi::xml_node parent, const std::vector<PacketField>& fields,
                              const PacketAccess::Plan& plan) {
        if (!plan.oneTargetEach)
            fail("two fields of the table take one field of the file");
        const size_t width = plan.rowWidth();
        // Rows of a table without nested fields need no lists of nested rows: nothing reads
        // them but for a nested field.
        const bool anyNested =
            std::any_of(plan.targets.begin(), plan.targets.end(),
                        [](const PacketAccess::Plan::Target& t) { return t.nested != nullptr; });
        // Elements inside a row are read only as rows of the file's nested fields.
        const bool fileNested = std::any_of(fields.begin(), fields.end(), [](const PacketField& f) {
            return f.type == FieldType::Nested;
        });
        detail::Rows rows;
        for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
            if (!IsRowElement(n))
                continue;
            if (fields.empty())
                fail("the data packet has rows but no fields");
            budget_.rows(1, fields.size());
            detail::Row& row = rows.emplace_back();
            std::vector<Value>& values = row.values;
            values.reserve(width);
            // Values mostly come in the order of the table's fields: those are made in their
            // place, the others put where they belong.
            auto put = [&values](int ti, auto&& v) {
                const auto at = static_cast<size_t>(ti);
                if (at < values.size()) {
                    values[at] = Value(std::forward<decltype(v)>(v));
                    return;
                }
                if (at > values.size())
                    values.resize(at);
                values.emplace_back(std::forward<decltype(v)>(v));
            };
            if (anyNested)
                row.nested.resize(width);
            size_t next = 0;
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                const int fi = FindField(fields, next, a.name());
                if (fi < 0)
                    continue;
                next = static_cast<size_t>(fi) + 1;
                const PacketField& pf = fields[fi];
                if (pf.type == FieldType::Nested)
                    continue;
                const char* raw = a.value();
                const int ti = plan.targetOf[fi];
                // A plain number for a field of its own kind goes to its place straight away.
                if (ti >= 0 && plan.targets[ti].type() == pf.type) {
                    const PacketAccess::Plan::Target& t = plan.targets[ti];
                    if (pf.type == FieldType::Float) {
                        if (auto d = text::ParsePlainNumber(raw)) {
                            put(ti, *d);
                            continue;
                        }
                    } else if (pf.type == FieldType::Integer) {
                        if (auto i = text::ParsePlainInteger(raw);
                            i && *i >= INT32_MIN && *i <= INT32_MAX) {
                            put(ti, *i);
                            continue;
                        }
                    } else if (pf.type == FieldType::String && !hasCharacterReferences_) {
                        // Cut once, to the narrower of the file's and the table's width.
                        put(ti,
                            std::string(raw, CharPrefixBytes(raw, Narrower(pf.width, t.width()))));
                        continue;
                    } else if (pf.type == FieldType::Boolean) {
                        // As the writer spells them.
                        if (IsName("TRUE", raw) || IsName("FALSE", raw)) {
                            put(ti, raw[0] == 'T');
                            continue;
                        }
                    }
                }
                Value v = readValue(pf, raw);
                if (hasCharacterReferences_ && v.kind() == ValueKind::String &&
                    !text::IsValidUtf8(v.asString()))
                    fail("invalid value for field '" + pf.name + "'");
                if (ti < 0)
                    continue;
                // A value of the field's own kind (a text within its width) is stored as read.
                const PacketAccess::Plan::Target& t = plan.targets[ti];
                if (t.type() != pf.type || (pf.type == FieldType::String && t.width() > 0 &&
                                            v.kind() == ValueKind::String &&
                                            v.asString().size() > static_cast<size_t>(t.width())))
                    v = PacketAccess::Convert(v, t, source_);
                put(ti, std::move(v));
            }
            if (values.size() < width)
                values.resize(width);
            if (!fileNested)
                continue;
            for (pugi::xml_node child = n.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element)
                    continue;
                const int fi = FindField(fields, fields.size(), child.name());
                if (fi < 0 || fields[fi].type != FieldType::Nested)
                    continue;
                const int ti = plan.targetOf[fi];
                if (ti >= 0)
                    row.nested[ti] =
                        readRowsInto(child, fields[fi].fields, *plan.targets[ti].nested);
                else
                    checkRows(child, fields[fi].fields);
            }
        }
        return rows;
    }

    // Rows of a nested field the table does not take, read and checked as read() does.
    void checkRows(pugi::xml_node parent, const std::vector<PacketField>& fields) {
        PacketData part;
        part.fields = fields;
        part.rows = readRows(parent, fields);
        CheckPacket(part, where_);
    }

    std::string source_;
    std::string where_;
    PacketBudget budget_;
    bool hasCharacterReferences_ = false;
    std::string_view document_; // the text the parser works in, while load() reads its rows
};

void AppendEscaped(std::string& out, std::string_view s) {
    for (char c : s) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '\r':
            out += "&#013;";
            break;
        case '\n':
            out += "&#010;";
            break;
        case '\t':
            out += "&#009;";
            break;
        case '\\':
            out += "&#092;";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                std::string code = std::to_string(static_cast<int>(c));
                out += "&#" + std::string(3 - code.size(), '0') + code + ";";
            } else {
                out += c;
            }
        }
    }
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscaped(out, value);
    out += '"';
}

void WriteFields(std::string& out, const std::vector<PacketField>& fields, int indent) {
    std::string pad(indent, ' ');
    out += pad + "<FIELDS>\n";
    for (const PacketField& f : fields) {
        out += pad + "  <FIELD";
        AppendAttribute(out, "attrname", f.name);
        AppendAttribute(out, "fieldtype", WriteTypeName(f.type));
        if (f.type == FieldType::String)
            AppendAttribute(out, "WIDTH", std::to_string(f.width));
        if (!f.subtype.empty())
            AppendAttribute(out, "SUBTYPE", f.subtype);
        if (f.required)
            AppendAttribute(out, "required", "true");
        if (f.type == FieldType::Nested) {
            out += ">\n";
            WriteFields(out, f.fields, indent + 4);
            out += pad + "    <PARAMS/>\n";
            out += pad + "  </FIELD>\n";
        } else {
            out += "/>\n";
        }
    }
    out += pad + "</FIELDS>\n";
}

void WriteRows(std::string& out, const std::vector<PacketField>& fields, const detail::Rows& rows,
               int indent) {
    std::string pad(indent, ' ');
    for (const detail::Row& row : rows) {
        out += pad + "<ROW";
        bool hasNested = false;
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].type == FieldType::Nested) {
                hasNested = hasNested || !row.nested[i].empty();
                continue;
            }
            if (!row.values[i].isNull())
                AppendAttribute(out, fields[i].name, row.values[i].toString());
        }
        if (!hasNested) {
            out += "/>\n";
            continue;
        }
        out += ">\n";
        for (size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].type != FieldType::Nested || row.nested[i].empty())
                continue;
            const std::string& name = fields[i].name;
            out += pad + "  <" + name + ">\n";
            WriteRows(out, fields[i].fields, row.nested[i], indent + 4);
            out += pad + "  </" + name + ">\n";
        }
        out += pad + "</ROW>\n";
    }
}

} // namespace

PacketData ReadXmlPacket(std::string_view xml, const std::string& source) {
    return XmlReader(source).read(xml);
}

bool LoadXmlPacket(Table& table, std::string_view xml, const std::string& source) {
    return XmlReader(source).load(table, xml);
}

std::string WriteXmlPacket(const PacketData& packet) {
    CheckPacket(packet, {});
    std::string out = "<?xml version=\"1.0\" standalone=\"yes\"?>\n";
    out += "<DATAPACKET Version=\"2.0\">\n";
    out += "  <METADATA>\n";
    WriteFields(out, packet.fields, 4);
    out += "    <PARAMS/>\n";
    out += "  </METADATA>\n";
    out += "  <ROWDATA>\n";
    WriteRows(out, packet.fields, packet.rows, 4);
    out += "  </ROWDATA>\n";
    out += "</DATAPACKET>\n";
    return out;
}

} // namespace zrn::ds
