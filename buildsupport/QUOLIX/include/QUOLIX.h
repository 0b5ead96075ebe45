// Geometry service library: outline polygons of a reinforcement layer cut out
// of a wall, slab or roof body. Every request is made in two calls with the
// same arguments: a compute call (answer == NULL) keeps the answer inside the
// library and reports its length (text length + 1); the copy call (answer
// given) copies the kept text and its terminating zero byte into the buffer
// and forgets it. One request at a time per process.
#ifndef QUOLIX_H
#define QUOLIX_H

#include <stdint.h>

#if defined(_WIN32) && defined(QUOLIX_BUILDING)
#define QUOLIX_API __declspec(dllexport)
#elif defined(_WIN32)
#define QUOLIX_API __declspec(dllimport)
#else
#define QUOLIX_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Result codes of the exports.
enum {
    QUOLIX_OK = 0,           // done (also when the request produced no answer)
    QUOLIX_NO_ROOF_FACE = 1, // roof request: no face of the body lies in the roof plane
    QUOLIX_BAD_REQUEST = 2,  // malformed request or values that cannot be computed
    QUOLIX_FAILED = 3        // internal or kernel failure
};
// On codes 1 to 3 the kept answer is the one from before the call.

QUOLIX_API int32_t QUOLIX_BeginJob(int32_t* job);
QUOLIX_API int32_t QUOLIX_EndJob(int32_t job);
QUOLIX_API int32_t QUOLIX_GetWallPolygon(int32_t job, const char* request, char* answer,
                                         int32_t* length);
QUOLIX_API int32_t QUOLIX_GetSlabPolygon(int32_t job, const char* request, char* answer,
                                         int32_t* length);
QUOLIX_API int32_t QUOLIX_GetRoofPolygon(int32_t job, const char* request, char* answer,
                                         int32_t* length);

#ifdef __cplusplus
}
#endif

#endif
