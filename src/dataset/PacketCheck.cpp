/*
 * Checks packets against what both packet forms can carry. A Checker first walks the field list
 * once with schema, checking names, SUBTYPE texts, text widths, duplicate names regardless of case
 * and nesting depth. It then walks the rows with rowset, recursing into nested row sets by their
 * level's fields and checking each value's kind and range. One PacketBudget per Checker counts
 * fields, rows and values across both walks and refuses a packet as soon as a total passes its
 * limit. CheckPacketSize and IsFieldName stand alone.
 */
#include "dataset/PacketModel.h"
#include "dataset/TextUtil.h"
#include "rtl/Error.h"

#include <cmath>
#include <cstdint>

// What both packet forms can carry. Readers refuse anything else, and writers refuse it before
// they write, so a table saved in either form always reads back as the same table.
namespace zrn::ds {

namespace {

// Widest text field either reader accepts.
constexpr int MaxTextWidth = 1000000;

// Decodes the UTF-8 character at s[i] (the text is known to be valid) and moves i past it.
char32_t NextChar(std::string_view s, size_t& i) {
    // The lead byte sets the count of following bytes, and 0x3F >> extra masks its payload bits.
    // For C3 A9: extra 1, 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9, and i moves on by 2.
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += extra + 1;
    return cp;
}

// The code points an XML name may start with.
bool IsNameStart(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

// Beyond name starts: digits, "-", ".", U+00B7 and two ranges of combining characters.
bool IsNameChar(char32_t c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// UTF-8 without NUL: what an XML attribute value can hold.
bool IsCarriedText(std::string_view s) {
    // Looks for a NUL first, then checks UTF-8 validity.
    return s.find('\0') == std::string_view::npos && text::IsValidUtf8(s);
}

// A name as a message shows it: bytes that are no printable ASCII as \xNN.
std::string Shown(std::string_view name) {
    // Escapes byte by byte: a line feed shows as \x0A, and "é" as \xC3\xA9.
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F) {
            out += ch;
        } else {
            out += "\\x";
            out += Hex[c >> 4];
            out += Hex[c & 0x0F];
        }
    }
    return out;
}

class Checker {
public:
    explicit Checker(const std::string& where) : where_(where), budget_(where) {}

    // The field list, once: a nested level's fields are checked once, not per nested row set.
    void schema(const std::vector<PacketField>& fields, int depth) {
        // CheckPacket starts at depth 1, so 16 levels pass and a 17th is refused.
        if (depth > MaxPacketDepth)
            fail("the data packet is nested too deeply");
        // Fields are counted before they are checked, so an oversized list fails on the count
        // alone.
        budget_.fields(fields.size());
        for (size_t i = 0; i < fields.size(); ++i) {
            field(fields[i]);
            // Each name is compared with every earlier one at its level; names of other byte
            // lengths are skipped.
            for (size_t k = 0; k < i; ++k)
                if (fields[k].name.size() == fields[i].name.size() &&
                    text::EqualsIgnoreCase(fields[k].name, fields[i].name))
                    fail("the field '" + Shown(fields[i].name) + "' appears twice");
            if (fields[i].type == FieldType::Nested)
                schema(fields[i].fields, depth + 1);
        }
    }

    // The rows of a level whose fields schema() checked.
    void rowset(const std::vector<PacketField>& fields, const detail::Rows& rows) {
        // Budget values are rows times fields: 10 rows of 5 fields add 50.
        if (fields.empty() && !rows.empty())
            fail("the data packet has rows but no fields");
        budget_.rows(rows.size(), fields.size());
        for (const detail::Row& row : rows)
            this->row(fields, row);
    }

private:
    [[noreturn]] void fail(const std::string& what) const { throw Error(where_ + what); }

    void field(const PacketField& f) {
        if (!IsFieldName(f.name))
            fail("'" + Shown(f.name) + "' is not a valid field name");
        if (!IsCarriedText(f.subtype))
            fail("the field '" + f.name + "' has an invalid SUBTYPE");
        if (f.type == FieldType::String && (f.width < 0 || f.width > MaxTextWidth))
            fail("the field '" + f.name + "' has an invalid WIDTH " + std::to_string(f.width));
    }

    void row(const std::vector<PacketField>& fields, const detail::Row& row) {
        for (size_t i = 0; i < fields.size(); ++i) {
            const PacketField& f = fields[i];
            if (f.type == FieldType::Nested) {
                // A nested slot is only checked where the row has one, and its rows count into the
                // same budget.
                if (i < row.nested.size())
                    rowset(f.fields, row.nested[i]);
                continue;
            }
            static const Value none;
            // A missing value is checked as null, which Carries accepts.
            const Value& v = i < row.values.size() ? row.values[i] : none;
            if (!Carries(f.type, v))
                fail("invalid value for field '" + f.name + "'");
        }
    }

    // Integers also pass in Float fields, but in Integer fields only within 32 bits. Floats must
    // be finite, texts may only go into text fields, and null passes for every type.
    static bool Carries(FieldType type, const Value& v) {
        switch (v.kind()) {
        case ValueKind::Null:
            return true;
        case ValueKind::String:
            return type == FieldType::String && IsCarriedText(v.asString());
        case ValueKind::Float:
            return type == FieldType::Float && std::isfinite(v.asFloat());
        case ValueKind::Integer:
            return (type == FieldType::Integer && v.asInteger() >= INT32_MIN &&
                    v.asInteger() <= INT32_MAX) ||
                   type == FieldType::Float;
        case ValueKind::Boolean:
            return type == FieldType::Boolean;
        }
        return false;
    }

    std::string where_;
    PacketBudget budget_;
};

} // namespace

// Totals accumulate over all calls, so the limits hold for the whole packet, nested levels
// included.
void PacketBudget::fields(std::size_t count) {
    fields_ += count;
    if (fields_ > MaxPacketFields)
        throw Error(where_ + "the data packet has more than " + std::to_string(MaxPacketFields) +
                    " fields");
}

void PacketBudget::rows(std::size_t count, std::size_t fieldsEach) {
    rows_ += count;
    if (rows_ > MaxPacketRows)
        throw Error(where_ + "the data packet has more than " + std::to_string(MaxPacketRows) +
                    " rows");
    // Every row counts one value per field of its level.
    values_ += count * fieldsEach;
    if (values_ > MaxPacketValues)
        throw Error(where_ + "the data packet has more than " + std::to_string(MaxPacketValues) +
                    " values");
}

// The message gives the limit in MB: 16 * 1024 * 1024 bytes shows as 16.
void CheckPacketSize(std::size_t bytes, const std::string& where) {
    if (bytes > MaxPacketBytes)
        throw Error(where + "the file is larger than " +
                    std::to_string(MaxPacketBytes / (1024 * 1024)) +
                    " MB, more than any table or project can be");
}

bool IsFieldName(std::string_view name) {
    // UTF-8 validity is checked here because NextChar assumes it.
    if (name.empty() || !text::IsValidUtf8(name))
        return false;
    size_t i = 0;
    // The first character must be a name start and every later one a name character: "1a" is
    // refused, "a-1" passes.
    if (!IsNameStart(NextChar(name, i)))
        return false;
    while (i < name.size())
        if (!IsNameChar(NextChar(name, i)))
            return false;
    return true;
}

void CheckPacket(const PacketData& packet, const std::string& where) {
    // A single Checker makes field and row counts share one budget, with the schema checked before
    // any rows.
    Checker checker(where);
    checker.schema(packet.fields, 1);
    checker.rowset(packet.fields, packet.rows);
}

void CheckPacketFields(const std::vector<PacketField>& fields, const std::string& where) {
    // Checks only the schema, so no rows are counted.
    Checker(where).schema(fields, 1);
}

} // namespace zrn::ds
