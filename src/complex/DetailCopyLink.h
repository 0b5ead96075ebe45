// The user-data record on each copy in a complex element's detail drawing:
// which piece of the model the copy was made from.
#pragma once

#include "acapi/HostTypes.h"

#include <array>
#include <cstdint>

namespace Complex {

struct DetailCopyLink {
    API_Guid pieceGuid = APINULLGuid;        // the bar, stirrup or concrete block copied
    API_Guid copyGuid = APINULLGuid;         // the copy that carries the record
    API_Guid detailDatabaseId = APINULLGuid; // the drawing's database
};

// Version 256 in the low half, the platform sign 'WW' in the high half.
constexpr uint32_t DetailCopyLinkVersionWord = 0x57570100u;
constexpr int32_t DetailCopyLinkSize = 48;

using DetailCopyLinkBytes = std::array<unsigned char, DetailCopyLinkSize>;

// The three GUIDs back to back, as the host keeps them in memory.
DetailCopyLinkBytes EncodeDetailCopyLink(const DetailCopyLink& link);
// False, and *link untouched, when fewer than the record's 48 bytes are given.
bool DecodeDetailCopyLink(const void* data, int64_t size, DetailCopyLink* link);

// Attaches the record to the copy. A handle that cannot be made answers
// APIERR_MEMFULL and attaches nothing.
GSErrCode AttachDetailCopyLink(const API_Guid& copy, const DetailCopyLink& link);
// What reading a copy's record found.
enum class DetailCopyLinkRead {
    Whole,  // *link holds the record
    None,   // no user data, or a stated size below a whole record
    Failed, // the host could not read the user data, or its handle holds
            // less than the size the record states
};
// Reads the element's record; version and sign are not looked at. The host
// answers APIERR_GENERAL without a handle for an element without user data.
DetailCopyLinkRead ReadDetailCopyLink(const API_Guid& element, DetailCopyLink* link);

} // namespace Complex
