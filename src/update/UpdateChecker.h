// One HTTPS GET of the update endpoint and the comparison of its reply with
// the local version. Blocks the caller until the transfer ends or its time
// limit runs out.
#pragma once

#include "update/UpdateReply.h"
#include "update/UpdateSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>

enum class UpdateOutcome {
    Failed,   // no reply, or one that is not of the expected shape
    UpToDate, // the reply's version is not newer than ours
    Newer,
};

struct UpdateResult {
    UpdateOutcome outcome = UpdateOutcome::Failed;
    std::string updateLocation;
    int transferCode = 0; // libcurl's code of the transfer; 0 when it went through
};

// Where the write callback appends, and how much it takes at most.
struct ReplySink {
    std::string* text = nullptr;
    std::size_t limit = 0;
};

// libcurl's write callback: appends size * count bytes to the sink's text and
// answers that number, or 0 (which ends the transfer) past the sink's limit.
std::size_t WriteToString(char* data, std::size_t size, std::size_t count, void* sink);

class UpdateChecker {
  public:
    void Configure(const UpdateSettings& settings, int32_t major, int32_t minor, int32_t patch);
    // Writes one line to standard error when the transfer fails.
    void Check(UpdateResult& result);

  private:
    bool configured_ = false;
    VersionTriple local_;
    UpdateSettings settings_;
    std::string response_;
};

// The add-on's one checker, made on first use.
UpdateChecker& GetUpdateChecker();
