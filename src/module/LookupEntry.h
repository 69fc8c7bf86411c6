#pragma once

#include <string>

namespace zrn::ds {
class Table;
}

namespace zrn::module {

//! The lookup list of an input field: the list table, the key the field stores and the
//! text the list shows. One entry serves the input window's lookup box and the replay of a
//! user's pick alike.
struct LookupEntry {
    std::string inputField;    //!< field of `cds_invoer` that stores the key
    ds::Table* list = nullptr; //!< the list table
    std::string keyField;      //!< key field of the list table
    std::string listField;     //!< the text the list shows
};

//! Moves the list to the row whose key equals key (a number key matches its text, "12"
//! matches 12). False when no visible row has it; the cursor then stays where it was.
bool ChooseLookupRow(const LookupEntry& lookup, const std::string& key);

} // namespace zrn::module
