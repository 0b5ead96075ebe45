// The plug-in's resource file (".rsrc", JSON) as the host reads it.
#pragma once

#include "acapi/HostServices.h"
#include "dialogs/DialogResources.h"

#include <map>
#include <string>
#include <vector>

namespace hostsim {

class Resources {
  public:
    bool Parse(const std::string& text, std::string* error);
    void Clear();
    // String index (from 1) of the list, UTF-8.
    bool Get(int32_t list, int32_t index, std::string* out) const;
    const HostResourceModule* Module() const { return &module_; }

    int32_t developerId = 0;
    int32_t localId = 0;
    std::map<int32_t, DialogResource> dialogs;
    std::map<int32_t, AlertResource> alerts;

    Resources();

  private:
    static GSErrCode GetString(void* context, int32_t listId, int32_t index, char16_t* buf,
                               int32_t cap);
    std::map<int32_t, std::vector<std::string>> lists_;
    HostResourceModule module_{};
};

} // namespace hostsim
