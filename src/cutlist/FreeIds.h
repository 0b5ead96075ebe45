// The smallest number not yet used as an ID, over a set of taken IDs that
// only grows.
#pragma once

#include <string>
#include <unordered_set>

namespace Cutlist {

class FreeIdFinder {
  public:
    void Take(const std::string& id) { taken_.insert(id); }
    // The decimal text of the smallest k >= 1 that no taken ID equals byte
    // for byte. Does not take it.
    std::string Next();

  private:
    std::unordered_set<std::string> taken_;
    long long next_ = 1; // every smaller number is taken
};

} // namespace Cutlist
