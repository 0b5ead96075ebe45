// Loads the built QUOLIX shared library by path and binds its five exports by
// name, as the add-on does. Unloads it again on destruction.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace quolix_test {

// Loads the QUOLIX shared library and exposes its exports as function pointers. The constructor
// opens the library with dlopen and resolves the two job exports and the three polygon request
// exports, throwing if the library or any export cannot be found; the destructor closes the
// handle. Each request export takes a job number, a request text, an output buffer and a length
// pointer. Run drives a request in two calls: the first passes a null buffer to learn the answer's
// length, and Copy then passes a buffer of that size. Copying is deleted so that only one object
// owns the handle.
class QuolixLibrary {
  public:
    using BeginJobFn = int32_t (*)(int32_t*);
    using EndJobFn = int32_t (*)(int32_t);
    using RequestFn = int32_t (*)(int32_t, const char*, char*, int32_t*);

    QuolixLibrary() {
        // RTLD_NOW resolves every undefined symbol of the library at load, so a broken build fails
        // here rather than at the first call.
        handle_ = dlopen(QUOLIX_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle_)
            throw std::runtime_error(std::string("cannot load QUOLIX: ") + dlerror());
        BeginJob = Bind<BeginJobFn>("QUOLIX_BeginJob");
        EndJob = Bind<EndJobFn>("QUOLIX_EndJob");
        Wall = Bind<RequestFn>("QUOLIX_GetWallPolygon");
        Slab = Bind<RequestFn>("QUOLIX_GetSlabPolygon");
        Roof = Bind<RequestFn>("QUOLIX_GetRoofPolygon");
    }
    ~QuolixLibrary() {
        if (handle_)
            dlclose(handle_);
    }
    // A copy would call dlclose a second time on the same handle.
    QuolixLibrary(const QuolixLibrary&) = delete;
    QuolixLibrary& operator=(const QuolixLibrary&) = delete;

    void* Symbol(const char* name) const { return dlsym(handle_, name); }

    // Copy call into a buffer of exactly length bytes (the protocol's need).
    static std::string Copy(RequestFn fn, const std::string& request, int32_t length,
                            int32_t* code = nullptr) {
        // A length of zero or less still gets one byte, so data() is never empty; the filler is
        // non-zero, so the string ends only at a terminator the export writes.
        std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 1), '\x7f');
        int32_t ignored = 0;
        // The length pointer is filled by the call but not read here.
        const int32_t c = fn(1, request.c_str(), buffer.data(), &ignored);
        if (code)
            *code = c;
        // The answer ends at the first NUL byte in the buffer.
        return std::string(buffer.data());
    }

    struct Result {
        // The -1 defaults show which fields a call left unset.
        int32_t code = -1;
        int32_t length = -1;
        std::string answer;
    };

    // The add-on's sequence: compute, then copy.
    Result Run(RequestFn fn, const std::string& request) const {
        Result r;
        // A null buffer asks only for the length; a reported length of 120, for example, gives
        // Copy a 120-byte buffer on the second call.
        r.code = fn(1, request.c_str(), nullptr, &r.length);
        r.answer = Copy(fn, request, r.length);
        return r;
    }

    BeginJobFn BeginJob = nullptr;
    EndJobFn EndJob = nullptr;
    RequestFn Wall = nullptr;
    RequestFn Slab = nullptr;
    RequestFn Roof = nullptr;

  private:
    template <class F> F Bind(const char* name) {
        void* p = dlsym(handle_, name);
        if (!p)
            throw std::runtime_error(std::string("missing export ") + name);
        return reinterpret_cast<F>(p);
    }

    void* handle_ = nullptr;
};

} // namespace quolix_test
