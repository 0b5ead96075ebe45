// Parameter records held once while many lists are read: a record bit for bit
// equal to one an earlier list had is shared with it instead of kept twice.
#pragma once

#include "hostsim/ParamList.h"

#include <cstddef>
#include <unordered_map>

namespace hostsim {

class ParamPool {
  public:
    // Shares each record list holds alone with an equal one of the pool, and
    // keeps the others for the lists after it.
    void Share(ParamList& list);

  private:
    ParamList records_;
    std::unordered_multimap<std::size_t, std::size_t> byHash_; // hash -> place in records_
};

} // namespace hostsim
