#include "PinnedLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace hostsim {

namespace {

bool HasThreadLocalSegment(const dl_phdr_info& info) {
    for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i)
        if (info.dlpi_phdr[i].p_type == PT_TLS && info.dlpi_phdr[i].p_memsz > 0)
            return true;
    return false;
}

int CollectThreadLocal(dl_phdr_info* info, size_t, void* data) {
    // The main program has no name; it is never unloaded.
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0' && HasThreadLocalSegment(*info))
        static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
    return 0;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

} // namespace

void PinThreadLocalLibraries(const std::string& pluginPath) {
    std::vector<std::string> names;
    dl_iterate_phdr(CollectThreadLocal, &names);
    for (const std::string& name : names) {
        if (SameFile(name, pluginPath))
            continue;
        // Only a library already loaded is touched; its extra reference is
        // never given back, and RTLD_NODELETE keeps it past every dlclose.
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

} // namespace hostsim
