/*
 * Turns a DetailCopyLink into its fixed 48-byte user-data record and back, and attaches that
 * record to an element or reads it from one through the host's user-data calls. Encoding lays the
 * piece, copy and drawing GUIDs at offsets 0, 16 and 32, and decoding reads the same offsets.
 * AttachDetailCopyLink encodes into a new host handle before handing it to the host.
 * ReadDetailCopyLink sorts the host's answer into Whole, None or Failed before it decodes
 * anything.
 */
#include "complex/DetailCopyLink.h"

#include "host/HostCalls.h"
#include "host/HostHandle.h"

#include <algorithm>
#include <cstring>

namespace Complex {

// The fixed offsets 0, 16 and 32 and the 48-byte size depend on each GUID taking exactly 16 bytes;
// any other size stops the build instead of shifting the fields.
static_assert(sizeof(API_Guid) == 16, "the record keeps 16-byte GUIDs");

DetailCopyLinkBytes EncodeDetailCopyLink(const DetailCopyLink& link) {
    DetailCopyLinkBytes bytes{};
    std::memcpy(bytes.data(), &link.pieceGuid, 16);
    std::memcpy(bytes.data() + 16, &link.copyGuid, 16);
    std::memcpy(bytes.data() + 32, &link.detailDatabaseId, 16);
    return bytes;
}

// Only a lower bound on size is checked, so a longer record decodes from its first 48 bytes and
// the rest is ignored; link must point at a record whenever data and size pass.
bool DecodeDetailCopyLink(const void* data, int64_t size, DetailCopyLink* link) {
    if (data == nullptr || size < DetailCopyLinkSize)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::memcpy(&link->pieceGuid, bytes, 16);
    std::memcpy(&link->copyGuid, bytes + 16, 16);
    std::memcpy(&link->detailDatabaseId, bytes + 32, 16);
    return true;
}

GSErrCode AttachDetailCopyLink(const API_Guid& copy, const DetailCopyLink& link) {
    HostHandle handle(HostNewHandle(DetailCopyLinkSize));
    if (handle.Get() == nullptr)
        return APIERR_MEMFULL;
    const DetailCopyLinkBytes bytes = EncodeDetailCopyLink(link);
    std::memcpy(*handle.Get(), bytes.data(), bytes.size());
    const API_ElementUserData userData{DetailCopyLinkVersionWord, DetailCopyLinkSize, handle.Get()};
    return HostSetElementUserData(&copy, &userData);
}

DetailCopyLinkRead ReadDetailCopyLink(const API_Guid& element, DetailCopyLink* link) {
    API_ElementUserData userData{};
    const GSErrCode err = HostGetElementUserData(&element, &userData);
    HostHandle handle(userData.dataHdl);
    // This is how the host answers for an element without user data. It is tested before the
    // general error check so that it reads as None, not Failed.
    if (err == APIERR_GENERAL && handle.Get() == nullptr)
        return DetailCopyLinkRead::None;
    if (err != NoError)
        return DetailCopyLinkRead::Failed;
    if (handle.Get() == nullptr)
        return DetailCopyLinkRead::None;
    // A record too short to be a link is someone else's; a handle that does
    // not hold the size the record states (or whose size the host cannot
    // tell) is a failed read.
    if (userData.dataSize < DetailCopyLinkSize)
        return DetailCopyLinkRead::None;
    // For example, a record that states 48 bytes in a handle holding 40 is Failed, while a record
    // that states 40 bytes was already answered None above.
    if (!handle.Holds<unsigned char>(userData.dataSize))
        return DetailCopyLinkRead::Failed;
    return DecodeDetailCopyLink(*handle.Get(), userData.dataSize, link) ? DetailCopyLinkRead::Whole
                                                                        : DetailCopyLinkRead::None;
}

} // namespace Complex
