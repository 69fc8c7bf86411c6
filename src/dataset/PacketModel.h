#pragma once

#include "dataset/Field.h"
#include "dataset/Row.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The table as the packet forms see it: a field list and rows laid out by that list.
// Readers build it before anything of the table changes; writers are fed from it.
namespace zrn::ds {

class Table;

//! One field as a packet describes it.
struct PacketField {
    std::string name;
    FieldType type = FieldType::String;
    int width = 0;
    std::string subtype;
    bool required = false;
    std::vector<PacketField> fields; //!< of a nested field
};

//! A whole packet: rows hold one value (or nested rowset) per packet field.
struct PacketData {
    std::vector<PacketField> fields;
    detail::Rows rows;
};

//! Deepest nesting a packet may have; deeper ones are refused as malformed.
inline constexpr int MaxPacketDepth = 16;
//! Limits far above any real table or project (a few hundred rows of under a hundred fields,
//! tens of kilobytes) that keep a hostile file harmless: the bytes of a packet or table
//! file, the fields of a packet (all levels together), its rows and its values (a row holds
//! one per field of its level; nested rows included).
inline constexpr std::size_t MaxPacketBytes = 16 * 1024 * 1024;
inline constexpr std::size_t MaxPacketFields = 2000;
inline constexpr std::size_t MaxPacketRows = 1000000;
inline constexpr std::size_t MaxPacketValues = 4000000;

//! Refuses (zrn::Error, `where` in front of the message) a packet or table file larger than
//! MaxPacketBytes.
void CheckPacketSize(std::size_t bytes, const std::string& where);

//! Counts the fields and rows of one packet as they are read and refuses (zrn::Error,
//! `where` in front of the message) what passes a limit, before its memory is taken.
class PacketBudget {
public:
    explicit PacketBudget(std::string where) : where_(std::move(where)) {}
    //! Counts the fields of one level.
    void fields(std::size_t count);
    //! Counts rows of a level with fieldsEach fields.
    void rows(std::size_t count, std::size_t fieldsEach);

private:
    std::string where_;
    std::size_t fields_ = 0;
    std::size_t rows_ = 0;
    std::size_t values_ = 0;
};

//! The packet's view of the table and its classes' private parts.
class PacketAccess {
public:
    //! How one level of the table takes a packet level: the final field list in `targets`.
    struct Plan {
        struct Target {
            int packetIndex = -1;   // -1: not in the packet
            Field* field = nullptr; // existing field kept (declared, or reused by name)
            const PacketField* fromPacket = nullptr; // new field to create from the packet
            std::unique_ptr<Plan> nested;
            // fromPacket is set for every field of a rebuilt table; field for a kept one.
            FieldType type() const { return fromPacket ? fromPacket->type : field->type(); }
            int width() const { return fromPacket ? fromPacket->width : field->size(); }
            const std::string& name() const {
                return fromPacket ? fromPacket->name : field->name();
            }
        };
        bool rebuild = false;
        std::vector<Target> targets;
        std::vector<Field*> keptCalculated; // declared calculated fields of a rebuilt table
        //! Per packet field the target taking it, -1 for none: lets a reader put a value
        //! straight into its place in the row.
        std::vector<int> targetOf;
        //! False when two targets take the same packet field (targetOf names only one).
        bool oneTargetEach = true;
        //! Values per row of the table.
        std::size_t rowWidth() const { return targets.size() + keptCalculated.size(); }
    };

    //! The stored fields and posted rows of a table.
    static PacketData Extract(const Table& table);
    //! Replaces the table's rows (and undeclared fields) with the packet's, then opens it.
    static void Apply(Table& table, PacketData packet, const std::string& source);
    //! True for a field the program declared, false for one taken from a file.
    static bool IsDeclared(const Field& field);

    //! The first half of Apply for a reader that writes the table's rows itself: closes the
    //! table and plans where the packet's fields go, refusing what Apply refuses about them
    //! (a detail table, missing or mismatched fields, order or filter fields not in the file).
    static std::unique_ptr<Plan> Prepare(Table& table, const std::vector<PacketField>& fields,
                                         const std::string& source);
    //! A value read for the packet field of `target`, as the table stores it.
    static Value Convert(Value& value, const Plan::Target& target, const std::string& source);
    //! Gives rows laid out by the plan (without identities yet) the identities Apply gives.
    static void NumberRows(detail::Rows& rows, const Plan& plan);
    //! The second half: takes the plan's fields and the rows, then opens the table.
    static void Install(Table& table, Plan& plan, detail::Rows rows);

private:
    static std::unique_ptr<Plan> MakePlan(Table* table, const std::vector<PacketField>& fields,
                                          const std::string& source);
    static void Commit(Table& table, Plan& plan);
};

//! "\"<source>\": " or "" when there is no source, in front of packet error messages.
std::string SourcePrefix(const std::string& source);

//! True for a name both packet forms can carry: an XML name (a letter, "_" or ":" first,
//! then also digits, "-" and "."; no spaces, quotes or control characters).
bool IsFieldName(std::string_view name);
//! Refuses (zrn::Error, `where` in front of the message) a packet that one of the forms
//! cannot carry back unchanged: a field name that is not IsFieldName, two names of one level
//! equal but for case, rows at a level without fields, a text that is not UTF-8 or holds a
//! NUL character, a number out of range, nesting beyond MaxPacketDepth. Both readers run it
//! on what they read and both writers before they write.
void CheckPacket(const PacketData& packet, const std::string& where);
//! The part of CheckPacket about the field list alone.
void CheckPacketFields(const std::vector<PacketField>& fields, const std::string& where);

//! Reads an XML data packet.
PacketData ReadXmlPacket(std::string_view xml, const std::string& source);
//! Loads an XML data packet straight into the table (PacketAccess::Prepare and Install). False
//! when the packet is refused, with the table closed and otherwise unchanged: ReadXmlPacket
//! and Apply then tell why.
bool LoadXmlPacket(Table& table, std::string_view xml, const std::string& source);
//! Writes an XML data packet.
std::string WriteXmlPacket(const PacketData& packet);
//! Reads a binary packet.
PacketData ReadBinaryPacket(std::string_view bytes, const std::string& source);
//! Writes a binary packet.
std::string WriteBinaryPacket(const PacketData& packet);

} // namespace zrn::ds
