// The host's temporary folder: made on first use, removed with everything in
// it when the host goes.
#pragma once

#include <string>

namespace hostsim {

class TempFolder {
  public:
    TempFolder() = default;
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path; "" when it cannot be made.
    const std::string& Path();

  private:
    std::string path_;
};

} // namespace hostsim
