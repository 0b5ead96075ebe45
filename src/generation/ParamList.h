// A parameter list (a memo's params handle of API_AddParType records, with
// the value arrays they hold) owned by one value and given back to the host
// on every way out.
#pragma once

#include "acapi/HostTypes.h"

#include <utility>
#include <vector>

class ParamList {
  public:
    ParamList() = default;
    // Takes over the handle.
    explicit ParamList(GSHandle params) : params_(params) {}
    ~ParamList();
    ParamList(const ParamList&) = delete;
    ParamList& operator=(const ParamList&) = delete;
    ParamList(ParamList&& o) noexcept : params_(o.params_) { o.params_ = nullptr; }
    ParamList& operator=(ParamList&& o) noexcept;

    // A deep copy (the value arrays copied too); an empty list (Ok() false)
    // when the host runs out of memory or does not give the size of the list
    // or of an array its dimensions need.
    static ParamList CopyOf(GSHandle params);

    GSHandle Get() const { return params_; }
    GSHandle* Out() { return &params_; }
    bool Ok() const { return params_ != nullptr; }
    // The handle; the caller gives it back from now on.
    GSHandle Release();
    // A memo whose only part is this list (still owned here).
    HostElementMemo AsMemo() const;

  private:
    GSHandle params_ = nullptr;
};

// Keeps the numbers of a parameter list as they are now and puts them back
// when it goes, without copying the list: what one element's placement
// writes does not reach the next element. The arrays named at construction
// (those the placement writes) are set aside and start empty; whatever the
// placement puts in them is given back to the host and the kept arrays
// return. Texts and other arrays must not be written meanwhile.
class KeptParamValues {
  public:
    KeptParamValues(GSHandle params, const std::vector<const char*>& writtenArrays);
    ~KeptParamValues();
    KeptParamValues(const KeptParamValues&) = delete;
    KeptParamValues& operator=(const KeptParamValues&) = delete;

    // False when the host did not give the list's size (nothing is kept).
    bool Ok() const { return ok_; }

  private:
    GSHandle params_ = nullptr;
    std::vector<double> numbers_; // of every record; used for number records
    std::vector<std::pair<std::size_t, API_AddParType>> arrays_;
    bool ok_ = false;
};
