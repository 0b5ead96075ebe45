/*
 * Forwards a shell open request to the host's ShellOpen entry, answering 0 when the host or that
 * entry is missing.
 */
#include "Shell/Shell.h"

#include "KitsHost.h"

int64_t ShellExecuteA(void* window, const char* verb, const char* path, const char* params,
                      const char* dir, int32_t show) {
    const HostNamedServices* host = KitsHost();
    if (host == nullptr || host->ShellOpen == nullptr)
        return 0;
    return host->ShellOpen(window, verb, path, params, dir, show);
}
