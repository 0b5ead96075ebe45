/*
 * Keeps one answer string in a function-local static between the two calls of the request
 * protocol. The compute call runs a routine and turns exceptions into result codes, and the copy
 * call empties the string.
 */
#include "PolygonCallProtocol.h"

#include "QUOLIX.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace quolix {

std::string& AnswerText() {
    static std::string answer;
    return answer;
}

int32_t RunPolygonRequest(const char* request, char* buffer, int32_t* length,
                          RequestRoutine routine) noexcept {
    std::string& answer = AnswerText();
    // The copy call writes answer.size() + 1 bytes, so buffer must be at least the length reported
    // by the compute call.
    if (buffer) {
        std::memcpy(buffer, answer.c_str(), answer.size() + 1);
        answer.clear();
        return QUOLIX_OK;
    }

    int32_t code = QUOLIX_OK;
    try {
        if (!request) {
            code = QUOLIX_BAD_REQUEST;
        } else {
            std::string local = answer;
            code = routine(request, local);
            // The reported length is size + 1 as int32_t, so a size of INT32_MAX or more could not
            // be reported and is refused.
            if (local.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
                code = QUOLIX_FAILED;
            else
                answer.swap(local);
        }
    } catch (const std::runtime_error&) {
        // picojson's type error, the overflow of a non-finite number.
        code = QUOLIX_BAD_REQUEST;
    } catch (const std::logic_error&) {
        // References out of range, geometry that cannot be computed.
        code = QUOLIX_BAD_REQUEST;
    } catch (...) {
        code = QUOLIX_FAILED;
    }
    // The length is reported even after a failure, and then it describes the answer that was kept.
    if (length)
        *length = static_cast<int32_t>(answer.size() + 1);
    return code;
}

} // namespace quolix
