// Feeds one input as wall, slab and roof request through the two-call
// protocol. Any crash, hang or leak is a finding; errors of the request are
// expected and end in result codes.
#include "PolygonCallProtocol.h"
#include "RoofRequest.h"
#include "SlabRequest.h"
#include "WallRequest.h"

#include "sgcore/sgCore.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void Request(const std::string& text, quolix::RequestRoutine routine) {
    int32_t length = 0;
    quolix::RunPolygonRequest(text.c_str(), nullptr, &length, routine);
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 1));
    quolix::RunPolygonRequest(text.c_str(), buffer.data(), &length, routine);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sgInitKernel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Request(text, quolix::BuildWallPolygons);
    Request(text, quolix::BuildSlabPolygons);
    Request(text, quolix::BuildRoofPolygons);
    return 0;
}
