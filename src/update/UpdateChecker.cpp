/*
 * Makes one blocking HTTPS GET with libcurl and compares the parsed reply with the local version.
 * Configure stores the settings and the version and must come before Check, which otherwise
 * answers Failed. Check builds a handle, sets the options, performs the transfer into response_
 * through WriteToString, then parses the text. Any failing step leaves the outcome Failed, and
 * transferCode shows whether it was the transfer itself.
 */
#include "update/UpdateChecker.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>

namespace {

// Deleter that lets the unique_ptr free the handle on every return path of Check.
struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

// Every option of the transfer; the first that libcurl refuses is answered.
CURLcode SetOptions(CURL* curl, const UpdateSettings& settings, ReplySink* sink) {
    // Every setopt call runs, in list order, before any code is checked; the loop then answers the
    // first that is not CURLE_OK.
    const auto options = {
        curl_easy_setopt(curl, CURLOPT_URL, settings.url.c_str()),
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https"),
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L),
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https"),
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L),
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToString),
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink),
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE, static_cast<long>(sink->limit)),
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L),
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L),
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L),
        settings.caBundle.empty()
            ? curl_easy_setopt(curl, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA))
            : curl_easy_setopt(curl, CURLOPT_CAINFO, settings.caBundle.c_str()),
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs),
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, settings.transferTimeoutMs),
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L),
    };
    for (CURLcode code : options)
        if (code != CURLE_OK)
            return code;
    return CURLE_OK;
}

} // namespace

std::size_t WriteToString(char* data, std::size_t size, std::size_t count, void* sink) {
    ReplySink& reply = *static_cast<ReplySink*>(sink);
    const std::size_t bytes = size * count;
    // The room left is the limit minus what is stored: with a limit of 65536 and 65000 bytes held,
    // a 600-byte chunk exceeds 536 and answers 0, which libcurl treats as a write error.
    if (bytes > reply.limit - reply.text->size())
        return 0;
    reply.text->append(data, bytes);
    return bytes;
}

void UpdateChecker::Configure(const UpdateSettings& settings, int32_t major, int32_t minor,
                              int32_t patch) {
    settings_ = settings;
    local_ = VersionTriple{major, minor, patch};
    configured_ = true;
}

void UpdateChecker::Check(UpdateResult& result) {
    // Resetting result first means an unconfigured checker or an empty URL answers Failed with
    // transfer code 0.
    result = UpdateResult();
    if (!configured_ || settings_.url.empty())
        return;
    response_.clear();

    EasyHandle curl(curl_easy_init());
    if (!curl) {
        result.transferCode = CURLE_FAILED_INIT;
        return;
    }
    ReplySink sink{&response_, settings_.maxReplyBytes};
    CURLcode code = SetOptions(curl.get(), settings_, &sink);
    if (code == CURLE_OK) {
        code = curl_easy_perform(curl.get());
        if (code != CURLE_OK)
            std::fprintf(stderr, "curl_easy_perform() failed: %s\n", curl_easy_strerror(code));
    }
    result.transferCode = code;
    if (code != CURLE_OK)
        return;

    UpdateReply reply;
    // A reply that does not parse keeps outcome Failed while transferCode stays 0.
    if (!ParseUpdateReply(response_, reply))
        return;
    result.updateLocation = reply.updateLocation;
    result.outcome =
        IsNewerVersion(reply.version, local_) ? UpdateOutcome::Newer : UpdateOutcome::UpToDate;
}

UpdateChecker& GetUpdateChecker() {
    static UpdateChecker checker;
    return checker;
}
