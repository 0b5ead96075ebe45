// The user-data record on an object made for one plane of a multi-plane
// roof: the plane's part id, three 32-bit words as the host's element
// decomposer hands them over, stored as 12 bytes in the platform's order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct RoofPartLink {
    int32_t partId[3];

    // The host's user-data version word: platform sign 'WW' high, version 1 low.
    static constexpr uint32_t VersionWord = 0x57570001u;
    static constexpr std::size_t ByteSize = 12;

    // Objects of walls, slabs and single-plane roofs carry part id 0 0 0 and
    // get no record.
    bool IsNull() const { return partId[0] == 0 && partId[1] == 0 && partId[2] == 0; }
    bool operator==(const RoofPartLink& o) const {
        return std::memcmp(partId, o.partId, sizeof(partId)) == 0;
    }
    bool operator!=(const RoofPartLink& o) const { return !(*this == o); }

    void WriteTo(char* bytes) const { std::memcpy(bytes, partId, ByteSize); }
    // The first 12 bytes of a user-data block; false for a shorter block.
    static bool ReadFrom(const char* bytes, std::size_t size, RoofPartLink* link) {
        if (bytes == nullptr || size < ByteSize)
            return false;
        std::memcpy(link->partId, bytes, ByteSize);
        return true;
    }
};

static_assert(sizeof(RoofPartLink) == RoofPartLink::ByteSize, "the record is 12 bytes");
