// Memory handles the host hands out, with accounting of live handles and of
// the memos they belong to.
#pragma once

#include "acapi/HostTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace hostsim {

class HandleTable {
  public:
    HandleTable() = default;
    ~HandleTable();
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // Zero-filled block; null when size is negative or memory is out.
    GSHandle New(int64_t size, const std::string& origin);
    // Block holding a copy of size bytes of data, not zero-filled first.
    GSHandle NewCopy(const void* data, int64_t size, const std::string& origin);
    // Block left as it comes from the allocator: the caller writes every byte.
    GSHandle NewUnfilled(int64_t size, const std::string& origin);
    bool Dispose(GSHandle handle); // false: not a live handle of this table
    bool IsLive(GSHandle handle) const;
    int64_t Size(GSHandle handle) const; // -1 when not live
    bool Resize(GSHandle handle, int64_t newSize);

    // Memos: handles made for one memo carry its id.
    int NewMemo(const std::string& origin);
    void Tag(GSHandle handle, int memo);
    int MemoOf(GSHandle handle) const; // 0: none
    void MemoDisposed(int memo);
    // Disposes a handle made for a memo, which then counts as given back;
    // false: not a live handle of this table.
    bool DisposeMemoPart(GSHandle handle);

    int64_t Live() const { return static_cast<int64_t>(blocks_.size()); }
    // Bytes in live handles now, and the most there were since ResetPeak.
    int64_t LiveBytes() const { return liveBytes_; }
    int64_t PeakBytes() const { return peakBytes_; }
    void ResetPeak() { peakBytes_ = liveBytes_; }
    int64_t LiveMemos() const;
    std::string Report() const;
    void FreeAll();

  private:
    GSHandle Adopt(char* ptr, int64_t size, const std::string& origin);
    void Grow(int64_t bytes);
    int64_t liveBytes_ = 0;
    int64_t peakBytes_ = 0;
    struct Block {
        char* ptr = nullptr;
        int64_t size = 0;
        uint64_t serial = 0;
        int memo = 0;
        std::string origin;
    };
    std::unordered_map<GSHandle, std::unique_ptr<Block>> blocks_;
    std::map<int, std::string> memos_; // memos not given back through DisposeMemo
    uint64_t serial_ = 0;
    int memoCounter_ = 0;
};

} // namespace hostsim
