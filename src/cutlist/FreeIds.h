// The smallest number not yet used as an ID, over a set of taken IDs that
// only grows.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace Cutlist {

class FreeIdFinder {
  public:
    void Take(std::string_view id);
    void Take(const char* id) { Take(std::string_view(id)); }
    void Take(const std::string& id) { Take(std::string_view(id)); }
    // The decimal text of the smallest k >= 1 that no taken ID equals byte
    // for byte. Does not take it.
    std::string Next();

  private:
    // Only an ID that is the decimal text of a number can be one Next gives:
    // the numbers of those, from next_ on.
    std::unordered_set<long long> taken_;
    long long next_ = 1; // every smaller number is taken
};

} // namespace Cutlist
