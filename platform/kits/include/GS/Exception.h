// Exceptions of the base kit.
#pragma once

#include <exception>
#include <new>
#include <stdexcept>

namespace GS {

class Exception : public std::exception {
  public:
    const char* what() const noexcept override { return "GS::Exception"; }
};

// Raised when a kit object or container cannot get memory.
class OutOfMemoryException : public Exception {
  public:
    const char* what() const noexcept override { return "GS::OutOfMemoryException"; }
};

// Raised on an index or key that a container does not hold.
class IndexOutOfRangeException : public Exception {
  public:
    const char* what() const noexcept override { return "GS::IndexOutOfRangeException"; }
};

// The general failure of a kit operation.
class GeneralException : public Exception {
  public:
    const char* what() const noexcept override { return "GS::GeneralException"; }
};

// Runs f, turning an allocation failure (or a request too large to
// allocate) into OutOfMemoryException.
template <typename F> decltype(auto) GuardAlloc(F&& f) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        throw OutOfMemoryException();
    } catch (const std::length_error&) {
        throw OutOfMemoryException();
    }
}

} // namespace GS
