/*
 * Allocates each handle as a single block: a Block record, then the origin text, then the bytes at
 * a 16-byte boundary. It returns the address of the record's first member, so the handle locates
 * its record. Live records are found through a HandleSet, so a handle not in the set is turned
 * away before it is read. Sizes feed the live and peak byte totals. Large freed allocations go to
 * a short spare list that Make reuses on an exact size match. Memo ids tag handles, and a memo
 * counts as live until it is given back.
 */
#include "Handles.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <utility>
#include <vector>

namespace hostsim {

namespace {
// Blocks larger than this are refused as if memory were out.
constexpr int64_t MaxBlock = int64_t(1) << 31;
// Where a block's bytes start after its record and origin text.
constexpr std::size_t Align = 16;
std::size_t BytesOffset(std::size_t recordSize, std::size_t originSize) {
    // Rounds record plus origin text up to a multiple of 16: if the record took 48 bytes and the
    // origin 20, the bytes would start at 80.
    return (recordSize + originSize + Align - 1) / Align * Align;
}
// Allocations kept for reuse: from this size, at most this many.
constexpr std::size_t SpareFrom = 1024;
constexpr std::size_t MaxSpares = 8;
} // namespace

HandleTable::~HandleTable() {
    FreeAll();
}

void HandleTable::Free(Block* b) {
    // Bytes moved out by Resize have their own allocation; otherwise they go with the block's
    // allocation below.
    if (b->bytesApart)
        std::free(b->ptr);
    const std::size_t size = b->allocSize;
    // The record was built with placement new into raw memory, so it is destroyed explicitly
    // before the memory is kept or freed.
    b->~Block();
    if (size >= SpareFrom) {
        // With the list full, the oldest spare is freed first, so no more than MaxSpares are held.
        if (spares_.size() == MaxSpares) {
            std::free(spares_.front().mem);
            spares_.erase(spares_.begin());
        }
        spares_.push_back({size, b});
        return;
    }
    std::free(b);
}

void* HandleTable::TakeSpare(std::size_t allocSize) {
    // Searches from the newest spare and accepts only an exact size, so the reused memory's
    // allocSize stays correct.
    for (std::size_t i = spares_.size(); i-- > 0;) {
        if (spares_[i].size == allocSize) {
            void* mem = spares_[i].mem;
            spares_.erase(spares_.begin() + static_cast<std::ptrdiff_t>(i));
            return mem;
        }
    }
    return nullptr;
}

void HandleTable::FreeAll() {
    // Free may push blocks onto spares_, which are released just after, so nothing is left held.
    blocks_.ForEach([this](void* p) { Free(static_cast<Block*>(p)); });
    blocks_.Clear();
    for (const Spare& s : spares_)
        std::free(s.mem);
    spares_.clear();
    liveBytes_ = 0;
    memos_.clear();
}

HandleTable::Block* HandleTable::Find(GSHandle handle) const {
    return blocks_.Contains(handle) ? reinterpret_cast<Block*>(handle) : nullptr;
}

GSHandle HandleTable::Make(int64_t size, Fill fill, std::string_view origin, std::string_view name,
                           int memo) {
    if (size < 0 || size > MaxBlock)
        return nullptr;
    const std::size_t originSize = origin.size() + name.size();
    const std::size_t offset = BytesOffset(sizeof(Block), originSize);
    // A zero-size handle still gets one byte, so ptr points inside its allocation.
    const std::size_t total = offset + static_cast<std::size_t>(size > 0 ? size : 1);
    void* mem = TakeSpare(total);
    // Reused memory keeps old contents, so a zero fill clears it by hand; fresh memory comes from
    // calloc or malloc as the fill asks.
    if (mem != nullptr && fill == Fill::Zero)
        std::memset(mem, 0, total);
    else if (mem == nullptr)
        mem = fill == Fill::Zero ? std::calloc(total, 1) : std::malloc(total);
    if (mem == nullptr)
        return nullptr;
    auto* b = new (mem) Block;
    b->ptr = static_cast<char*>(mem) + offset;
    b->size = size;
    b->serial = ++serial_;
    b->memo = memo;
    b->originSize = static_cast<uint32_t>(originSize);
    b->allocSize = total;
    char* text = static_cast<char*>(mem) + sizeof(Block);
    if (!origin.empty())
        std::memcpy(text, origin.data(), origin.size());
    if (!name.empty())
        std::memcpy(text + origin.size(), name.data(), name.size());
    Grow(size);
    // Added to the set only once the record is complete, because Find treats every member as a
    // Block.
    blocks_.Insert(b);
    static_assert(offsetof(Block, ptr) == 0, "a handle is the address of its block");
    // The handle points at ptr, so dereferencing it once gives the bytes.
    return &b->ptr;
}

GSHandle HandleTable::New(int64_t size, std::string_view origin, std::string_view name) {
    return Make(size, Fill::Zero, origin, name);
}

GSHandle HandleTable::NewCopy(const void* data, int64_t size, std::string_view origin,
                              std::string_view name, int memo) {
    GSHandle h = Make(size, Fill::None, origin, name, memo);
    // A null handle, from a refused size or no memory, skips the copy; size 0 copies nothing.
    if (h != nullptr && size > 0)
        std::memcpy(*h, data, static_cast<std::size_t>(size));
    return h;
}

GSHandle HandleTable::NewUnfilled(int64_t size, std::string_view origin, std::string_view name,
                                  int memo) {
    return Make(size, Fill::None, origin, name, memo);
}

bool HandleTable::Dispose(GSHandle handle) {
    // Taken out of the live set in the same search that finds it.
    if (!blocks_.Erase(handle))
        return false;
    auto* b = reinterpret_cast<Block*>(handle);
    // Subtracts the handle's size, not its allocation size, matching what Grow added.
    liveBytes_ -= b->size;
    Free(b);
    return true;
}

bool HandleTable::IsLive(GSHandle handle) const {
    return Find(handle) != nullptr;
}

int64_t HandleTable::Size(GSHandle handle) const {
    const Block* b = Find(handle);
    return b == nullptr ? -1 : b->size;
}

bool HandleTable::Resize(GSHandle handle, int64_t newSize) {
    Block* b = Find(handle);
    if (b == nullptr || newSize < 0 || newSize > MaxBlock)
        return false;
    const auto bytes = static_cast<std::size_t>(newSize > 0 ? newSize : 1);
    char* p = nullptr;
    if (b->bytesApart) {
        // On failure realloc leaves the old bytes in place, so the handle stays valid when false
        // is returned.
        p = static_cast<char*>(std::realloc(b->ptr, bytes));
        if (p == nullptr)
            return false;
    } else {
        // The bytes leave the block's own allocation, which the handle keeps.
        p = static_cast<char*>(std::malloc(bytes));
        if (p == nullptr)
            return false;
        // Copies only what both sizes hold: resizing 40 to 10 copies 10 bytes, and 10 to 40 copies
        // 10.
        std::memcpy(p, b->ptr, static_cast<std::size_t>(std::min(b->size, newSize)));
        b->bytesApart = true;
    }
    if (newSize > b->size)
        std::memset(p + b->size, 0, static_cast<std::size_t>(newSize - b->size));
    b->ptr = p;
    // Accounts the difference before size changes; a shrink from 40 to 10 lowers live bytes by 30.
    Grow(newSize - b->size);
    b->size = newSize;
    return true;
}

void HandleTable::Grow(int64_t bytes) {
    liveBytes_ += bytes;
    peakBytes_ = std::max(peakBytes_, liveBytes_);
}

int HandleTable::NewMemo(std::string origin) {
    // Memo ids only rise, so each new one goes at the end of the map.
    memos_.emplace_hint(memos_.end(), ++memoCounter_, std::move(origin));
    return memoCounter_;
}

void HandleTable::Tag(GSHandle handle, int memo) {
    if (Block* b = Find(handle))
        b->memo = memo;
}

int HandleTable::MemoOf(GSHandle handle) const {
    const Block* b = Find(handle);
    return b == nullptr ? 0 : b->memo;
}

void HandleTable::MemoDisposed(int memo) {
    memos_.erase(memo);
}

bool HandleTable::DisposeMemoPart(GSHandle handle) {
    if (!blocks_.Erase(handle))
        return false;
    auto* b = reinterpret_cast<Block*>(handle);
    // Disposing any one handle of a memo marks the whole memo as given back.
    if (b->memo != 0)
        MemoDisposed(b->memo);
    liveBytes_ -= b->size;
    Free(b);
    return true;
}

int64_t HandleTable::LiveMemos() const {
    std::set<int> live;
    blocks_.ForEach([&](void* p) {
        const auto* b = static_cast<const Block*>(p);
        // A memo counts once, however many live handles carry it, and only while it is still in
        // memos_.
        if (b->memo != 0 && memos_.count(b->memo))
            live.insert(b->memo);
    });
    return static_cast<int64_t>(live.size());
}

std::string HandleTable::Report() const {
    std::string out;
    std::set<int> memos;
    // In the order the handles were made.
    std::vector<const Block*> live;
    live.reserve(blocks_.Size());
    blocks_.ForEach([&](void* p) { live.push_back(static_cast<const Block*>(p)); });
    // The set has no order, so blocks are sorted by serial to list them in creation order.
    std::sort(live.begin(), live.end(),
              [](const Block* a, const Block* b) { return a->serial < b->serial; });
    for (const Block* b : live) {
        out += "live handle #" + std::to_string(b->serial) + " (" + std::to_string(b->size) +
               " bytes) from ";
        out.append(b->Origin(), b->originSize);
        out += "\n";
        if (b->memo != 0 && memos_.count(b->memo))
            memos.insert(b->memo);
    }
    for (int m : memos)
        out += "live memo #" + std::to_string(m) + " from " + memos_.at(m) + "\n";
    return out;
}

} // namespace hostsim
