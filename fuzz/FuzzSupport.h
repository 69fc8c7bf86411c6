#pragma once

// What the fuzz targets share: the input as text, the way a broken promise ends the run, and
// the packet round trip.

#include "dataset/Packet.h"
#include "dataset/Table.h"
#include "rtl/Error.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zrn::fuzz {

//! The fuzzer's bytes as text.
inline std::string_view Input(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

//! A broken promise: says which and aborts, so the fuzzer keeps the input.
[[noreturn]] inline void Fault(const std::string& what) {
    std::fprintf(stderr, "FAULT: %s\n", what.c_str());
    std::abort();
}

//! A refusal must tell the user why.
inline void CheckMessage(const Error& e, const char* what) {
    if (std::string_view(e.what()).empty())
        Fault(std::string(what) + " failed without a message");
}

//! Whatever a packet reader accepted writes in both forms and reads back the same.
inline void CheckPacketRoundTrip(const ds::Table& table) {
    const std::string binary = ds::SaveToBinary(table);
    ds::Table fromXml("from_xml");
    ds::LoadFromXml(fromXml, ds::SaveToXml(table));
    if (ds::SaveToBinary(fromXml) != binary)
        Fault("the table read back from its XML packet differs");
    ds::Table fromBinary("from_binary");
    ds::LoadFromBinary(fromBinary, binary);
    if (ds::SaveToBinary(fromBinary) != binary)
        Fault("the table read back from its binary packet differs");
}

//! A table that declares a field of every stored type and a nested level, as the modules'
//! tables do, so packets are also matched against declared fields.
inline void DeclareEveryType(ds::Table& table) {
    table.addStringField("project", 50);
    table.addFloatField("lengte").setRequired(true);
    table.addIntegerField("temp_zones");
    table.addBooleanField("eenheid");
    table.addStringField("opmerking", 20).setFieldKind(ds::FieldKind::InternalCalc);
    ds::Table& zones = table.addNestedField("zones").nestedTable();
    zones.addIntegerField("index");
    zones.addFloatField("lengte");
    zones.addFloatField("temp");
}

//! Runs a packet reader over the bytes, into a table that takes its fields from the packet
//! and into one that declares them; what loads must round-trip.
template <class Load> void FuzzPacketReader(std::string_view bytes, const Load& load) {
    ds::Table open("open");
    try {
        load(open, bytes);
    } catch (const Error& e) {
        CheckMessage(e, "reading a packet");
        return;
    }
    CheckPacketRoundTrip(open);
    ds::Table declared("declared");
    DeclareEveryType(declared);
    try {
        load(declared, bytes);
    } catch (const Error& e) {
        CheckMessage(e, "reading a packet into declared fields");
        return;
    }
    CheckPacketRoundTrip(declared);
}

} // namespace zrn::fuzz
