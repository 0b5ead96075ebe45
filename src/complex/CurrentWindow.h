// Notes the current window's database and makes it current again when it goes,
// so every way out of a detail-drawing step returns to where the user was.
#pragma once

#include "acapi/HostTypes.h"

namespace Complex {

class CurrentWindowKeeper {
  public:
    // Notes the current database ('GDAT').
    CurrentWindowKeeper();
    CurrentWindowKeeper(const CurrentWindowKeeper&) = delete;
    CurrentWindowKeeper& operator=(const CurrentWindowKeeper&) = delete;
    // Makes the noted window current again once a switch was made and not
    // restored.
    ~CurrentWindowKeeper();

    // False when the current database could not be noted.
    bool Noted() const { return noted_; }
    // Makes the database's window current ('CHWD'); answers the host's code.
    GSErrCode SwitchTo(const API_DatabaseInfo& database);
    // Makes the noted window current again now (when a switch was made);
    // answers the host's code. The destructor then does nothing more.
    GSErrCode Restore();

  private:
    API_DatabaseInfo before_{};
    bool noted_ = false;
    bool switched_ = false;
};

} // namespace Complex
