#include "Handles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace hostsim {

namespace {
// Blocks larger than this are refused as if memory were out.
constexpr int64_t MaxBlock = int64_t(1) << 31;
} // namespace

HandleTable::~HandleTable() {
    FreeAll();
}

void HandleTable::FreeAll() {
    for (auto& kv : blocks_)
        std::free(kv.second->ptr);
    blocks_.clear();
    liveBytes_ = 0;
    memos_.clear();
}

GSHandle HandleTable::New(int64_t size, const std::string& origin) {
    if (size < 0 || size > MaxBlock)
        return nullptr;
    return Adopt(static_cast<char*>(std::calloc(static_cast<std::size_t>(size > 0 ? size : 1), 1)),
                 size, origin);
}

GSHandle HandleTable::NewCopy(const void* data, int64_t size, const std::string& origin) {
    if (size < 0 || size > MaxBlock)
        return nullptr;
    auto* ptr = static_cast<char*>(std::malloc(static_cast<std::size_t>(size > 0 ? size : 1)));
    if (ptr != nullptr && size > 0)
        std::memcpy(ptr, data, static_cast<std::size_t>(size));
    return Adopt(ptr, size, origin);
}

GSHandle HandleTable::NewUnfilled(int64_t size, const std::string& origin) {
    if (size < 0 || size > MaxBlock)
        return nullptr;
    return Adopt(static_cast<char*>(std::malloc(static_cast<std::size_t>(size > 0 ? size : 1))),
                 size, origin);
}

// Takes ownership of ptr (null: memory was out) as a live block.
GSHandle HandleTable::Adopt(char* ptr, int64_t size, const std::string& origin) {
    if (ptr == nullptr)
        return nullptr;
    auto block = std::make_unique<Block>();
    block->ptr = ptr;
    block->size = size;
    Grow(size);
    block->serial = ++serial_;
    block->origin = origin;
    GSHandle h = &block->ptr;
    blocks_.emplace(h, std::move(block));
    return h;
}

bool HandleTable::Dispose(GSHandle handle) {
    auto it = blocks_.find(handle);
    if (it == blocks_.end())
        return false;
    std::free(it->second->ptr);
    liveBytes_ -= it->second->size;
    blocks_.erase(it);
    return true;
}

bool HandleTable::IsLive(GSHandle handle) const {
    return blocks_.count(handle) != 0;
}

int64_t HandleTable::Size(GSHandle handle) const {
    auto it = blocks_.find(handle);
    return it == blocks_.end() ? -1 : it->second->size;
}

bool HandleTable::Resize(GSHandle handle, int64_t newSize) {
    auto it = blocks_.find(handle);
    if (it == blocks_.end() || newSize < 0 || newSize > MaxBlock)
        return false;
    Block& b = *it->second;
    auto* p = static_cast<char*>(
        std::realloc(b.ptr, static_cast<std::size_t>(newSize > 0 ? newSize : 1)));
    if (p == nullptr)
        return false;
    if (newSize > b.size)
        std::memset(p + b.size, 0, static_cast<std::size_t>(newSize - b.size));
    b.ptr = p;
    Grow(newSize - b.size);
    b.size = newSize;
    return true;
}

void HandleTable::Grow(int64_t bytes) {
    liveBytes_ += bytes;
    peakBytes_ = std::max(peakBytes_, liveBytes_);
}

int HandleTable::NewMemo(const std::string& origin) {
    memos_[++memoCounter_] = origin;
    return memoCounter_;
}

void HandleTable::Tag(GSHandle handle, int memo) {
    auto it = blocks_.find(handle);
    if (it != blocks_.end())
        it->second->memo = memo;
}

int HandleTable::MemoOf(GSHandle handle) const {
    auto it = blocks_.find(handle);
    return it == blocks_.end() ? 0 : it->second->memo;
}

void HandleTable::MemoDisposed(int memo) {
    memos_.erase(memo);
}

bool HandleTable::DisposeMemoPart(GSHandle handle) {
    if (const int memo = MemoOf(handle))
        MemoDisposed(memo);
    return Dispose(handle);
}

int64_t HandleTable::LiveMemos() const {
    std::set<int> live;
    for (const auto& kv : blocks_)
        if (kv.second->memo != 0 && memos_.count(kv.second->memo))
            live.insert(kv.second->memo);
    return static_cast<int64_t>(live.size());
}

std::string HandleTable::Report() const {
    std::string out;
    std::set<int> memos;
    // In the order the handles were made.
    std::vector<const Block*> live;
    live.reserve(blocks_.size());
    for (const auto& kv : blocks_)
        live.push_back(kv.second.get());
    std::sort(live.begin(), live.end(),
              [](const Block* a, const Block* b) { return a->serial < b->serial; });
    for (const Block* b : live) {
        out += "live handle #" + std::to_string(b->serial) + " (" + std::to_string(b->size) +
               " bytes) from " + b->origin + "\n";
        if (b->memo != 0 && memos_.count(b->memo))
            memos.insert(b->memo);
    }
    for (int m : memos)
        out += "live memo #" + std::to_string(m) + " from " + memos_.at(m) + "\n";
    return out;
}

} // namespace hostsim
