// Memory handles the host hands out, with accounting of live handles and of
// the memos they belong to.
#pragma once

#include "HandleSet.h"
#include "acapi/HostTypes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim {

class HandleTable {
  public:
    HandleTable() = default;
    ~HandleTable();
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // Zero-filled block; null when size is negative or memory is out. The
    // origin (named in leak reports) is origin followed by name.
    GSHandle New(int64_t size, std::string_view origin, std::string_view name = {});
    // Block holding a copy of size bytes of data, not zero-filled first;
    // made for the memo when memo is not 0.
    GSHandle NewCopy(const void* data, int64_t size, std::string_view origin,
                     std::string_view name = {}, int memo = 0);
    // Block left as it comes from the allocator: the caller writes every byte.
    GSHandle NewUnfilled(int64_t size, std::string_view origin, std::string_view name = {},
                         int memo = 0);
    bool Dispose(GSHandle handle); // false: not a live handle of this table
    bool IsLive(GSHandle handle) const;
    int64_t Size(GSHandle handle) const; // -1 when not live
    bool Resize(GSHandle handle, int64_t newSize);

    // Memos: handles made for one memo carry its id.
    int NewMemo(std::string origin);
    void Tag(GSHandle handle, int memo);
    int MemoOf(GSHandle handle) const; // 0: none
    void MemoDisposed(int memo);
    // Disposes a handle made for a memo, which then counts as given back;
    // false: not a live handle of this table.
    bool DisposeMemoPart(GSHandle handle);

    int64_t Live() const { return static_cast<int64_t>(blocks_.Size()); }
    // Bytes in live handles now, and the most there were since ResetPeak.
    int64_t LiveBytes() const { return liveBytes_; }
    int64_t PeakBytes() const { return peakBytes_; }
    void ResetPeak() { peakBytes_ = liveBytes_; }
    int64_t LiveMemos() const;
    std::string Report() const;
    void FreeAll();

  private:
    // One allocation holds the block's record, its origin text and, until it
    // is resized, its bytes. The handle is the address of ptr, the first member.
    struct Block {
        char* ptr = nullptr;
        int64_t size = 0;
        uint64_t serial = 0;
        int memo = 0;
        uint32_t originSize = 0;
        bool bytesApart = false;   // ptr is an allocation of its own
        std::size_t allocSize = 0; // of the allocation that starts with the record
        const char* Origin() const { return reinterpret_cast<const char*>(this + 1); }
    };
    enum class Fill { Zero, None };
    GSHandle Make(int64_t size, Fill fill, std::string_view origin, std::string_view name,
                  int memo = 0);
    Block* Find(GSHandle handle) const;
    void Free(Block* b);
    // Large allocations given back are kept for the next handle of the same
    // size (a memo's records, made and disposed element after element), so
    // that they do not go back and forth through the allocator.
    void* TakeSpare(std::size_t allocSize);
    struct Spare {
        std::size_t size;
        void* mem;
    };
    std::vector<Spare> spares_;
    void Grow(int64_t bytes);
    int64_t liveBytes_ = 0;
    int64_t peakBytes_ = 0;
    HandleSet blocks_;                 // the live blocks
    std::map<int, std::string> memos_; // memos not given back through DisposeMemo
    uint64_t serial_ = 0;
    int memoCounter_ = 0;
};

} // namespace hostsim
