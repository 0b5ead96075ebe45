// Where the update check asks and how long it may block, read from the
// environment at each check:
//   REBARION_UPDATE_HOST        host[:port] of the endpoint (default: the maker's)
//   REBARION_UPDATE_CA_BUNDLE   PEM file of the authorities to trust instead of
//                               the system's store
//   REBARION_UPDATE_TIMEOUT_MS  shortens the time limit of the whole transfer
#pragma once

#include <cstddef>
#include <string>

constexpr const char* DefaultUpdateHost = "www.morvex.example";
constexpr const char* MakerWebAddress = "www.morvex.example";

constexpr long MaxUpdateTransferMs = 5000;
constexpr long MaxUpdateConnectMs = 3000;
constexpr std::size_t MaxUpdateReplyBytes = 64 * 1024;

struct UpdateSettings {
    std::string url; // empty when the host setting is no host name
    std::string caBundle;
    long connectTimeoutMs = MaxUpdateConnectMs;
    long transferTimeoutMs = MaxUpdateTransferMs;
    std::size_t maxReplyBytes = MaxUpdateReplyBytes;
};

// The endpoint's https URL on that host, or empty when hostAndPort holds
// anything but a host name or address and an optional port.
std::string UpdateEndpointUrl(const std::string& hostAndPort);

UpdateSettings ReadUpdateSettings();
