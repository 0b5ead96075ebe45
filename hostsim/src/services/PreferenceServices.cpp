// The add-on's preferences record, kept with the project.
#include "../ServiceCall.h"
#include "../Services.h"

#include <algorithm>
#include <cstring>

namespace hostsim {

namespace {

// Both preference getters share this body and it works in two calls. With data null it reports the
// record's full byte count in *size. Otherwise it copies at most *size bytes and writes back how
// many it copied. The version, and the sign when platformSign is non-null, are filled in either
// way.
GSErrCode ReadPreferences(const char* service, HostToken token, int32_t* version, int32_t* size,
                          void* data, uint16_t* platformSign) {
    return Serve(service, token, [&](HostInternals& in) -> GSErrCode {
        if (version == nullptr || size == nullptr)
            return APIERR_BADPARS;
        const Project& p = in.project;
        *version = p.preferencesVersion;
        if (platformSign != nullptr)
            *platformSign = p.preferencesSign;
        if (data == nullptr) {
            *size = static_cast<int32_t>(p.preferences.size());
            return NoError;
        }
        // A negative size is refused here because casting it to size_t below would turn it into a
        // huge byte count.
        if (*size < 0)
            return APIERR_BADPARS;
        // The copy is cut to fit the caller's buffer. For example, a 10-byte record read with
        // *size 4 copies 4 bytes and leaves *size at 4; with *size 20 it copies 10 and sets *size
        // to 10.
        const std::size_t n = std::min(static_cast<std::size_t>(*size), p.preferences.size());
        // An empty record, or a zero *size, copies nothing, even when data is non-null.
        if (n > 0)
            std::memcpy(data, p.preferences.data(), n);
        *size = static_cast<int32_t>(n);
        return NoError;
    });
}

GSErrCode GetPreferences(HostToken token, int32_t* version, int32_t* size, void* data) {
    return ReadPreferences("GetPreferences", token, version, size, data, nullptr);
}

GSErrCode GetPreferencesPlatform(HostToken token, int32_t* version, int32_t* size, void* data,
                                 uint16_t* platformSign) {
    return ReadPreferences("GetPreferencesPlatform", token, version, size, data, platformSign);
}

// Replaces the whole record. A size of 0 with null data empties it. The sign becomes
// HostPlatformSign, so after any write GetPreferencesPlatform reports this host's sign.
GSErrCode SetPreferences(HostToken token, int32_t version, int32_t size, const void* data) {
    return Serve<&HostNamedServices::SetPreferences>(token, [&](HostInternals& in) -> GSErrCode {
        // Null data is only accepted together with size 0, since assign reads size bytes from it.
        if (size < 0 || (size > 0 && data == nullptr))
            return APIERR_BADPARS;
        Project& p = in.project;
        p.preferencesVersion = version;
        p.preferences.assign(static_cast<const char*>(data), static_cast<const char*>(data) + size);
        p.preferencesSign = HostPlatformSign;
        in.journal.Log("preferences written: version " + std::to_string(version) + ", " +
                       std::to_string(size) + " bytes");
        return NoError;
    });
}

} // namespace

// Each row ties a table slot to its implementation here under the given service name.
ServiceRows PreferenceServices() {
    return {
        Row<&HostNamedServices::GetPreferences, &GetPreferences>("GetPreferences"),
        Row<&HostNamedServices::SetPreferences, &SetPreferences>("SetPreferences"),
        Row<&HostNamedServices::GetPreferencesPlatform, &GetPreferencesPlatform>(
            "GetPreferencesPlatform"),
    };
}

} // namespace hostsim
