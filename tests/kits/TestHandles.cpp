/*
 * Fakes the host's handle memory service for tests. A handle is a heap-allocated pointer to a
 * zero-filled block. Each live handle is recorded with its size, so Live() can count leaks and
 * dispose or resize can refuse unknown handles. FailAfter sets how many more NewHandle calls may
 * succeed before they return null. The constructor binds the table with KitsBindHost and lifts the
 * limit, and the destructor unbinds and lifts it again.
 */
#include "TestHandles.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace {

std::map<GSHandle, int64_t> gLive;
// −1 means no limit, 0 makes every NewHandle fail, and n > 0 lets n more succeed.
int gAllowed = -1;

GSHandle NewHandle(int64_t size) {
    if (gAllowed == 0)
        return nullptr;
    if (gAllowed > 0)
        --gAllowed;
    // Allocates at least one byte, so a size of 0 still gets a block of its own. The recorded size
    // stays the size asked for.
    auto handle = new char*(static_cast<char*>(std::calloc(1, size > 0 ? size : 1)));
    gLive[handle] = size;
    return handle;
}

GSErrCode DisposeHandle(GSHandle handle) {
    // Disposing null succeeds and does nothing. Disposing a handle that is not live is refused.
    if (handle == nullptr)
        return NoError;
    auto it = gLive.find(handle);
    if (it == gLive.end())
        return APIERR_BADPARS;
    std::free(*handle);
    delete handle;
    gLive.erase(it);
    return NoError;
}

int64_t HandleSize(GSHandle handle) {
    auto it = gLive.find(handle);
    // A handle that is not live reports size 0.
    return it == gLive.end() ? 0 : it->second;
}

GSErrCode ResizeHandle(GSHandle handle, int64_t newSize) {
    auto it = gLive.find(handle);
    if (it == gLive.end())
        return APIERR_BADPARS;
    char* grown = static_cast<char*>(std::realloc(*handle, newSize > 0 ? newSize : 1));
    // Zero-fills the grown part to match NewHandle's calloc: growing from 8 to 20 bytes clears
    // bytes 8 to 19.
    if (newSize > it->second)
        std::memset(grown + it->second, 0, newSize - it->second);
    *handle = grown;
    it->second = newSize;
    return NoError;
}

} // namespace

// Lifts any failure limit left over and binds only the four handle slots; every other slot stays
// as the member was initialised.
TestHandles::TestHandles() {
    gAllowed = -1;
    table_.NewHandle = NewHandle;
    table_.DisposeHandle = DisposeHandle;
    table_.HandleSize = HandleSize;
    table_.ResizeHandle = ResizeHandle;
    KitsBindHost(&table_);
}

TestHandles::~TestHandles() {
    // Unbinds before resetting the limit, so no later code calls through a table that is about to
    // be destroyed.
    KitsBindHost(nullptr);
    gAllowed = -1;
}

int TestHandles::Live() {
    return static_cast<int>(gLive.size());
}

void TestHandles::FailAfter(int n) {
    gAllowed = n;
}
