// Feeds one input as wall, slab and roof request through the library's
// exports and their two-call protocol. Any crash, hang or leak is a finding;
// errors of the request are expected and end in result codes.
#include "QUOLIX.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Export = int32_t (*)(int32_t, const char*, char*, int32_t*);

void Request(const std::string& text, Export request) {
    int32_t job = 0;
    QUOLIX_BeginJob(&job);
    int32_t length = 0;
    request(job, text.c_str(), nullptr, &length);
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
        request(job, text.c_str(), buffer.data(), &length);
    }
    QUOLIX_EndJob(job);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Request(text, QUOLIX_GetWallPolygon);
    Request(text, QUOLIX_GetSlabPolygon);
    Request(text, QUOLIX_GetRoofPolygon);
    return 0;
}
