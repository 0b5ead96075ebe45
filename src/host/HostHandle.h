// Owners of host resources: each gives its resource back to the host when
// it goes, on every way out.

// Owns one host memory handle.
#pragma once

#include "host/BestEffort.h"
#include "host/HostCalls.h"

class HostHandle {
  public:
    HostHandle() = default;
    explicit HostHandle(GSHandle handle) : handle_(handle) {}
    HostHandle(const HostHandle&) = delete;
    HostHandle& operator=(const HostHandle&) = delete;
    ~HostHandle() { BestEffort(HostDisposeHandle(handle_)); }

    GSHandle* Out() { return &handle_; }
    GSHandle Get() const { return handle_; }
    int64_t Size() const { return HostHandleSize(handle_); }

    // Whole records of T the handle holds; -1 when the host cannot tell.
    template <typename T> int64_t Count() const {
        const int64_t size = Size();
        return size < 0 ? -1 : size / static_cast<int64_t>(sizeof(T));
    }
    // Whether the handle holds at least n records of T: a handle whose size
    // the host cannot tell holds none.
    template <typename T> bool Holds(int64_t n) const { return n >= 0 && Count<T>() >= n; }
    template <typename T> const T& At(int64_t i) const {
        return reinterpret_cast<const T*>(*handle_)[i];
    }

  private:
    GSHandle handle_ = nullptr;
};

// Owns a memo filled by the host.
class HostMemo {
  public:
    HostMemo() = default;
    HostMemo(const HostMemo&) = delete;
    HostMemo& operator=(const HostMemo&) = delete;
    ~HostMemo() { BestEffort(HostDisposeMemo(&memo_)); }

    HostElementMemo* operator->() { return &memo_; }
    HostElementMemo& operator*() { return memo_; }
    HostElementMemo* Get() { return &memo_; }
    // Gives the memo back now; the owner then holds none.
    void Release() {
        BestEffort(HostDisposeMemo(&memo_));
        memo_ = HostElementMemo{};
    }

  private:
    HostElementMemo memo_{};
};

// Owns an attribute's definitions filled by the host.
class HostAttributeDefsOwner {
  public:
    HostAttributeDefsOwner() = default;
    HostAttributeDefsOwner(const HostAttributeDefsOwner&) = delete;
    HostAttributeDefsOwner& operator=(const HostAttributeDefsOwner&) = delete;
    ~HostAttributeDefsOwner() { BestEffort(HostDisposeAttributeDefs(&defs_)); }

    HostAttributeDefs* operator->() { return &defs_; }
    HostAttributeDefs* Get() { return &defs_; }

  private:
    HostAttributeDefs defs_{};
};
