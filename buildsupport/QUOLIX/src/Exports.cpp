// The library's exported functions.
#include "QUOLIX.h"

#include "PolygonCallProtocol.h"
#include "RoofRequest.h"
#include "SlabRequest.h"
#include "WallRequest.h"

#include "sgcore/sgCore.h"

namespace {

// Starts the kernel on first use and frees it when the library is unloaded.
class KernelSession {
  public:
    KernelSession() {
        // The scene must outlive the session, which clears it on the way out.
        sgCScene::GetScene();
        sgInitKernel();
    }
    ~KernelSession() { sgFreeKernel(true); }
    KernelSession(const KernelSession&) = delete;
    KernelSession& operator=(const KernelSession&) = delete;
};

void EnsureKernel() {
    static KernelSession session;
}

int32_t Request(const char* request, char* answer, int32_t* length,
                quolix::RequestRoutine routine) {
    if (!answer) {
        try {
            EnsureKernel();
        } catch (...) {
            return QUOLIX_FAILED;
        }
    }
    return quolix::RunPolygonRequest(request, answer, length, routine);
}

} // namespace

extern "C" {

QUOLIX_API int32_t QUOLIX_BeginJob(int32_t* job) {
    if (job)
        *job = 1;
    return QUOLIX_OK;
}

QUOLIX_API int32_t QUOLIX_EndJob(int32_t /*job*/) {
    return QUOLIX_OK;
}

QUOLIX_API int32_t QUOLIX_GetWallPolygon(int32_t /*job*/, const char* request, char* answer,
                                         int32_t* length) {
    return Request(request, answer, length, quolix::BuildWallPolygons);
}

QUOLIX_API int32_t QUOLIX_GetSlabPolygon(int32_t /*job*/, const char* request, char* answer,
                                         int32_t* length) {
    return Request(request, answer, length, quolix::BuildSlabPolygons);
}

QUOLIX_API int32_t QUOLIX_GetRoofPolygon(int32_t /*job*/, const char* request, char* answer,
                                         int32_t* length) {
    return Request(request, answer, length, quolix::BuildRoofPolygons);
}

} // extern "C"
