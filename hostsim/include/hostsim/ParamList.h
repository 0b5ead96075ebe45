// An object's parameter records, as the host keeps them, and the list that
// holds them.
#pragma once

#include "acapi/HostTypes.h"
#include "hostsim/IndexIterator.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace hostsim {

// How a parameter's value is held.
enum class ParamKind { Number, Text, Numbers, Texts };

// One additional parameter of a library object, as the host keeps it.
struct Param {
    std::string name;
    API_AddParID type = APIParT_RealNum;
    ParamKind kind = ParamKind::Number;
    double number = 0.0;
    std::u16string text;
    int32_t rows = 0;                  // arrays: first dimension
    int32_t cols = 0;                  // arrays: second dimension
    std::vector<double> numbers;       // rows x cols, row by row
    std::vector<std::u16string> texts; // rows x cols, row by row

    static Param Number(const std::string& name, double value, API_AddParID type = APIParT_RealNum);
    static Param Text(const std::string& name, const std::string& utf8);
    static Param Numbers(const std::string& name, int32_t rows, int32_t cols,
                         const std::vector<double>& values);
    static Param Texts(const std::string& name, int32_t rows, int32_t cols,
                       const std::vector<std::string>& utf8Values);

    std::string TextUtf8() const;
    std::vector<std::string> TextsUtf8() const;
    // Value at row r, column c of an array of numbers (0 outside it).
    double At(int32_t r, int32_t c) const;
    bool operator==(const Param& other) const;
};

// An object's parameter records in their order. A copy of the list shares
// each record with the list it was copied from (a part's defaults, the model
// an undo step keeps) until the record is written: reading never copies, and
// reaching a record through a non-const access copies that record alone when
// another list still shares it. Iterators and references stay valid as a
// std::vector's would.
class ParamList {
    // One record held by one or more lists, with the count of its holders;
    // a pointer wide.
    class Slot {
      public:
        Slot() = default;
        explicit Slot(Param p) : held_(new Held{std::move(p), 1}) {}
        Slot(const Slot& o) : held_(o.held_) {
            if (held_ != nullptr)
                ++held_->count;
        }
        Slot(Slot&& o) noexcept : held_(o.held_) { o.held_ = nullptr; }
        Slot& operator=(const Slot& o) {
            Slot copy(o);
            std::swap(held_, copy.held_);
            return *this;
        }
        Slot& operator=(Slot&& o) noexcept {
            std::swap(held_, o.held_);
            return *this;
        }
        ~Slot() {
            if (held_ != nullptr && --held_->count == 0)
                delete held_;
        }

        Param& operator*() const { return held_->param; }
        long use_count() const { return held_ == nullptr ? 0 : held_->count; }
        bool operator==(const Slot& o) const { return held_ == o.held_; }
        bool operator!=(const Slot& o) const { return held_ != o.held_; }

      private:
        struct Held {
            Param param;
            long count;
        };
        Held* held_ = nullptr;
    };

  public:
    using iterator = IndexIterator<ParamList, Param, false>;
    using const_iterator = IndexIterator<ParamList, Param, true>;
    using value_type = Param;
    using size_type = std::size_t;

    ParamList() = default;
    ParamList(std::initializer_list<Param> params);
    ParamList(const std::vector<Param>& params);

    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    void reserve(std::size_t n) { slots_.reserve(n); }
    void clear() { slots_.clear(); }

    const Param& operator[](std::size_t i) const { return *slots_[i]; }
    Param& operator[](std::size_t i); // copies the record first when it is shared
    const Param& front() const { return *slots_.front(); }
    const Param& back() const { return *slots_.back(); }
    Param& front() { return (*this)[0]; }
    Param& back() { return (*this)[size() - 1]; }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size()}; }

    void push_back(const Param& p);
    void push_back(Param&& p);
    iterator insert(const_iterator pos, const Param& p);
    iterator erase(const_iterator pos);
    iterator erase(const_iterator first, const_iterator last);
    // Puts p in place of record i, which other lists that share it keep.
    void Replace(std::size_t i, Param&& p) { slots_[i] = Slot(std::move(p)); }

    // Shares each record that is bit for bit the one at the same place in other.
    void ShareEqual(const ParamList& other);
    // Whether two records are bit for bit the same (-0 and 0 differ).
    static bool Identical(const Param& a, const Param& b);
    // Shares record j of other as record i when the two are bit for bit one
    // value; false when they differ.
    bool ShareIfEqual(std::size_t i, const ParamList& other, std::size_t j);
    // Appends record j of other, shared with it.
    void AppendShared(const ParamList& other, std::size_t j) { slots_.push_back(other.slots_[j]); }
    // Whether record i is held by this list alone.
    bool Owns(std::size_t i) const { return slots_[i].use_count() == 1; }
    // How many lists hold record i.
    long Holders(std::size_t i) const { return slots_[i].use_count(); }
    // Whether record i of this list and record j of other are one record.
    bool Shares(std::size_t i, const ParamList& other, std::size_t j) const {
        return slots_[i] == other.slots_[j];
    }

    bool operator==(const ParamList& other) const;
    bool operator!=(const ParamList& other) const { return !(*this == other); }

  private:
    std::vector<Slot> slots_;
};

} // namespace hostsim
