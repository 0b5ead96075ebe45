#include "Handles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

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
    auto block = std::make_unique<Block>();
    block->ptr = static_cast<char*>(std::calloc(static_cast<std::size_t>(size > 0 ? size : 1), 1));
    if (block->ptr == nullptr)
        return nullptr;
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
    for (const auto& kv : blocks_) {
        out += "live handle #" + std::to_string(kv.second->serial) + " (" +
               std::to_string(kv.second->size) + " bytes) from " + kv.second->origin + "\n";
        if (kv.second->memo != 0 && memos_.count(kv.second->memo))
            memos.insert(kv.second->memo);
    }
    for (int m : memos)
        out += "live memo #" + std::to_string(m) + " from " + memos_.at(m) + "\n";
    return out;
}

} // namespace hostsim
