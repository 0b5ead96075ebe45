// Hash table of the base kit: unique keys, iterated in insertion order
// (so runs are deterministic). Items are std::pair<const K, V>.
// Allocation failure raises OutOfMemoryException.
#pragma once

#include "GS/Exception.h"
#include "GS/Hasher.h"
#include "acapi/HostTypes.h"

#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>

namespace GS {

template <> struct Hasher<API_Guid> {
    std::size_t operator()(const API_Guid& g) const { return HashBytes(&g, sizeof g); }
};

template <typename K, typename V, typename Hash = Hasher<K>> class HashTable {
    using Items = std::list<std::pair<const K, V>>;

  public:
    using Iterator = typename Items::iterator;
    using ConstIterator = typename Items::const_iterator;

    HashTable() = default;
    HashTable(const HashTable& o) { CopyFrom(o); }
    HashTable& operator=(const HashTable& o) {
        if (this != &o) {
            HashTable copy(o);
            Swap(copy);
        }
        return *this;
    }
    HashTable(HashTable&& o) noexcept { Swap(o); }
    HashTable& operator=(HashTable&& o) noexcept {
        Swap(o);
        return *this;
    }
    void Swap(HashTable& o) noexcept {
        items_.swap(o.items_);
        index_.swap(o.index_);
    }

    // Adds the pair; false, with the table unchanged, when key is present.
    bool Add(const K& key, const V& value) {
        if (index_.count(key) != 0)
            return false;
        GuardAlloc([&] {
            items_.emplace_back(key, value);
            try {
                index_.emplace(key, std::prev(items_.end()));
            } catch (...) {
                items_.pop_back();
                throw;
            }
        });
        return true;
    }
    // Adds the pair or replaces the value of a present key.
    void Put(const K& key, const V& value) {
        auto it = index_.find(key);
        if (it != index_.end())
            it->second->second = value;
        else
            Add(key, value);
    }

    // The value of key; IndexOutOfRangeException when absent.
    V& Get(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end())
            throw IndexOutOfRangeException();
        return it->second->second;
    }
    const V& Get(const K& key) const { return const_cast<HashTable*>(this)->Get(key); }
    // Copies the value of key into *value; false when absent.
    bool Get(const K& key, V* value) const {
        auto it = index_.find(key);
        if (it == index_.end())
            return false;
        if (value != nullptr)
            *value = it->second->second;
        return true;
    }
    // The value of key, or null when absent.
    V* GetPtr(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }

    bool ContainsKey(const K& key) const { return index_.count(key) != 0; }

    // Removes key; false when absent.
    bool Delete(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end())
            return false;
        items_.erase(it->second);
        index_.erase(it);
        return true;
    }
    void Clear() {
        index_.clear();
        items_.clear();
    }

    uint32_t GetSize() const { return static_cast<uint32_t>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }

    Iterator begin() { return items_.begin(); }
    Iterator end() { return items_.end(); }
    ConstIterator begin() const { return items_.begin(); }
    ConstIterator end() const { return items_.end(); }

  private:
    void CopyFrom(const HashTable& o) {
        for (const auto& item : o.items_)
            Add(item.first, item.second);
    }

    Items items_;
    std::unordered_map<K, Iterator, Hash> index_;
};

} // namespace GS
