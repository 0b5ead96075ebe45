/*
 * Exercises the update check against a local HTTPS server that each fixture starts with
 * certificates from a shared test authority. The checker tests cover how the reply version is
 * compared, malformed and oversized replies, error statuses, refused connections, certificate
 * failures, timeouts and redirects. The settings tests cover how the host, timeout and CA bundle
 * are read from the environment. The menu tests run the loaded plug-in's command and read its
 * alerts from the journal. ScopedEnv restores each variable it sets, and Certificates() is made
 * once and shared by every test.
 */
#include "AddonHost.h"
#include "LocalHttpsServer.h"

#include "host/ResourceStrings.h"
#include "update/UpdateCheck.h"
#include "update/UpdateChecker.h"
#include "update/UpdateSettings.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

// The only request target the server should record for one check; tests compare server_->Targets()
// against it.
const std::string EndpointTarget = "/morvex_update/morvex_update.php?id=reinforcement";
const std::string NewerText = "Newer version available. Please visit www.morvex.example";
const std::string UpToDateText = "You are using the newest version of the add-on.";
const std::string FailedText = "The update check failed: the update server could not be reached "
                               "or gave no valid answer.";

// The version fields are spliced in as raw JSON text, so cases can pass values such as "3.9", "-1"
// or "1e300" as numbers.
std::string Reply(const std::string& major, const std::string& minor, const std::string& patch) {
    return R"({"version": {"major": )" + major + R"(, "minor": )" + minor + R"(, "patch": )" +
           patch + R"(}, "update_location": "https://www.morvex.example/get", "changelog": []})";
}

// Sets an environment variable for one scope and restores what was there.
class ScopedEnv {
  public:
    // The old value is copied before setenv, because the pointer from getenv may not stay valid
    // once the environment changes. A null old_ means the variable was unset, which differs from
    // set-but-empty.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = std::make_unique<std::string>(old);
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; every caller passes a string
    // literal.
    const char* name_;
    std::unique_ptr<std::string> old_;
};

// Made on first use, removed when the program ends.
TestCertificates& Certificates() {
    // A function-local static: it is built on the first call and destroyed at program exit. Its
    // made flag reports whether the certificates were created.
    static TestCertificates certificates;
    return certificates;
}

// The checker against a local server whose authority it trusts.
class UpdateCheckerTest : public ::testing::Test {
  protected:
    // The server uses the server certificate and key, and the settings point at its host and port
    // with the test authority as the CA bundle, so a default Check succeeds. Tests change
    // settings_ between SetUp and Check.
    void SetUp() override {
        ASSERT_TRUE(Certificates().made) << "openssl could not make the test certificates";
        server_ = std::make_unique<LocalHttpsServer>(Certificates().serverCertFile,
                                                     Certificates().serverKeyFile);
        ASSERT_TRUE(server_->started());
        settings_.url = UpdateEndpointUrl(server_->HostAndPort());
        settings_.caBundle = Certificates().caFile;
    }

    // A fresh checker each call, configured with the current settings_ and the version 3, 1, 2, so
    // every call makes its own transfer.
    UpdateResult Check() {
        UpdateChecker checker;
        checker.Configure(settings_, 3, 1, 2);
        UpdateResult result;
        checker.Check(result);
        return result;
    }

    std::unique_ptr<LocalHttpsServer> server_;
    UpdateSettings settings_;
};

struct VersionCase {
    const char* major;
    const char* minor;
    const char* patch;
    UpdateOutcome outcome;
};

class ReplyVersionTest : public UpdateCheckerTest,
                         public ::testing::WithParamInterface<VersionCase> {};

TEST_P(ReplyVersionTest, IsJudgedAgainstTheAddOnsOwnVersion) {
    const VersionCase& c = GetParam();
    server_->SetDefaultResponse(JsonResponse(Reply(c.major, c.minor, c.patch)));
    const UpdateResult result = Check();
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.transferCode, CURLE_OK);
    EXPECT_EQ(result.updateLocation, "https://www.morvex.example/get");
    // Exactly one request reaches the endpoint per check.
    EXPECT_EQ(server_->Targets(), std::vector<std::string>{EndpointTarget});
}

// Compared against 3.1.2. For example, "3", "1.9", "2.99" truncates to 3.1.2, an equal version, so
// it is up to date. "-0.5", "9", "9" truncates to 0.9.9, which is older. "4294967298" is clamped
// to a value above 2, so it is newer.
INSTANTIATE_TEST_SUITE_P(Versions, ReplyVersionTest,
                         ::testing::Values(VersionCase{"3", "1", "2", UpdateOutcome::UpToDate},
                                           VersionCase{"3", "1", "3", UpdateOutcome::Newer},
                                           VersionCase{"3", "2", "0", UpdateOutcome::Newer},
                                           VersionCase{"4", "0", "0", UpdateOutcome::Newer},
                                           VersionCase{"3", "0", "9", UpdateOutcome::UpToDate},
                                           VersionCase{"2", "9", "9", UpdateOutcome::UpToDate},
                                           // Compared unsigned: a negative number is very large.
                                           VersionCase{"-1", "0", "0", UpdateOutcome::Newer},
                                           VersionCase{"3", "-1", "0", UpdateOutcome::Newer},
                                           // Truncated toward zero before comparing.
                                           VersionCase{"3", "9", "0", UpdateOutcome::Newer},
                                           VersionCase{"3", "3.9", "0", UpdateOutcome::Newer},
                                           VersionCase{"3", "1.9", "2.99", UpdateOutcome::UpToDate},
                                           VersionCase{"-0.5", "9", "9", UpdateOutcome::UpToDate},
                                           // Beyond the integer range: clamped first.
                                           VersionCase{"1e300", "0", "0", UpdateOutcome::Newer},
                                           VersionCase{"-1e300", "0", "0", UpdateOutcome::Newer},
                                           VersionCase{"3", "1", "4294967298",
                                                       UpdateOutcome::Newer}));

// Each string is served as the whole body of a 200 reply.
class MalformedReplyTest : public UpdateCheckerTest,
                           public ::testing::WithParamInterface<const char*> {};

// A reply of the wrong shape is a failed check, and says nothing on stderr.
TEST_P(MalformedReplyTest, FailsTheCheck) {
    server_->SetDefaultResponse(JsonResponse(GetParam()));
    ::testing::internal::CaptureStderr();
    const UpdateResult result = Check();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(result.outcome, UpdateOutcome::Failed);
    // The transfer itself succeeded; only the reading of the body failed.
    EXPECT_EQ(result.transferCode, CURLE_OK);
}

// The cases include an empty body, a non-object, a string version, a missing patch, a string
// major, a non-string location, a missing or non-array changelog, a major of 1e400 (beyond a
// double's range), deep nesting and trailing text.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MalformedReplyTest,
    ::testing::Values(
        "", "not json", "[]", "{}", "\"3.1.3\"",
        R"({"version": "3.1.3", "update_location": "", "changelog": []})",
        R"({"version": {"major": 4, "minor": 0}, "update_location": "", "changelog": []})",
        R"({"version": {"major": "4", "minor": 0, "patch": 0}, "update_location": "",
            "changelog": []})",
        R"({"version": {"major": 4, "minor": 0, "patch": 0}, "update_location": 1,
            "changelog": []})",
        R"({"version": {"major": 4, "minor": 0, "patch": 0}, "update_location": ""})",
        R"({"version": {"major": 4, "minor": 0, "patch": 0}, "update_location": "",
            "changelog": {}})",
        R"({"version": {"major": 1e400, "minor": 0, "patch": 0}, "update_location": "",
            "changelog": []})",
        R"({"version": {"major": 4, "minor": 0, "patch": 0}, "update_location": "",
            "changelog": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
        R"({"version": {"major": 4, "minor": 0, "patch": 0}, "update_location": "",
            "changelog": []} trailing)"));

// The status is judged before the body, so a 404 fails the check even though 4.0.0 would be newer.
// Standard error is captured only to keep it quiet; its contents are not checked.
TEST_F(UpdateCheckerTest, AnErrorStatusFailsEvenWithANewerBody) {
    server_->SetDefaultResponse(JsonResponse(Reply("4", "0", "0"), 404));
    ::testing::internal::CaptureStderr();
    const UpdateResult result = Check();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.outcome, UpdateOutcome::Failed);
    EXPECT_EQ(result.transferCode, CURLE_HTTP_RETURNED_ERROR);
}

// Nothing listens on the port, so the connection is refused and exactly one line with curl's own
// error text is printed.
TEST_F(UpdateCheckerTest, ARefusedConnectionFailsWithOneLineOnStderr) {
    settings_.url = UpdateEndpointUrl("127.0.0.1:" + std::to_string(UnusedLoopbackPort()));
    ::testing::internal::CaptureStderr();
    const UpdateResult result = Check();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("curl_easy_perform() failed: ") +
                  curl_easy_strerror(CURLE_COULDNT_CONNECT) + "\n");
    EXPECT_EQ(result.outcome, UpdateOutcome::Failed);
    EXPECT_EQ(result.transferCode, CURLE_COULDNT_CONNECT);
}

// tweak breaks one part of the settings before the check runs.
struct CertificateCase {
    void (*tweak)(UpdateSettings&);
    const char* name;
};

class UntrustedCertificateTest : public UpdateCheckerTest,
                                 public ::testing::WithParamInterface<CertificateCase> {};

// Certificates are always checked: a server whose certificate does not check
// out is never asked.
TEST_P(UntrustedCertificateTest, FailsBeforeAnyRequest) {
    server_->SetDefaultResponse(JsonResponse(Reply("4", "0", "0")));
    GetParam().tweak(settings_);
    ::testing::internal::CaptureStderr();
    const UpdateResult result = Check();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.outcome, UpdateOutcome::Failed);
    EXPECT_EQ(result.transferCode, CURLE_PEER_FAILED_VERIFICATION);
    // No target was recorded, so verification failed before any request was sent.
    EXPECT_TRUE(server_->Targets().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Certificates, UntrustedCertificateTest,
    ::testing::Values(
        CertificateCase{[](UpdateSettings& s) { s.caBundle = Certificates().otherCaFile; },
                        "SignedByAnAuthorityNotTrusted"},
        // The system's store does not hold the test authority.
        CertificateCase{[](UpdateSettings& s) { s.caBundle.clear(); }, "CheckedAgainstTheSystem"},
        CertificateCase{
            [](UpdateSettings& s) { s.url.replace(s.url.find("127.0.0.1"), 9, "localhost"); },
            "MadeForAnotherName"}),
    [](const ::testing::TestParamInfo<CertificateCase>& info) { return info.param.name; });

struct SilentCase {
    LocalHttpsServer::Mode mode;
    const char* name;
};

class SilentServerTest : public UpdateCheckerTest,
                         public ::testing::WithParamInterface<SilentCase> {};

// Bounded: with a short limit the check ends with the timeout outcome.
TEST_P(SilentServerTest, EndsWithTheTimeout) {
    server_->SetMode(GetParam().mode);
    settings_.connectTimeoutMs = 300;
    settings_.transferTimeoutMs = 300;
    ::testing::internal::CaptureStderr();
    const UpdateResult result = Check();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.outcome, UpdateOutcome::Failed);
    EXPECT_EQ(result.transferCode, CURLE_OPERATION_TIMEDOUT);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SilentServerTest,
    ::testing::Values(SilentCase{LocalHttpsServer::Mode::SilentBeforeTls, "BeforeTls"},
                      SilentCase{LocalHttpsServer::Mode::SilentAfterRequest, "AfterRequest"}),
    [](const ::testing::TestParamInfo<SilentCase>& info) { return info.param.name; });

// A redirect to https is followed, and both targets are recorded.
TEST_F(UpdateCheckerTest, RedirectsAreFollowedToHttpsOnly) {
    const std::string moved = "https://" + server_->HostAndPort() + "/moved";
    server_->Route(EndpointTarget, RedirectResponse(moved));
    server_->Route("/moved", JsonResponse(Reply("4", "0", "0")));
    EXPECT_EQ(Check().outcome, UpdateOutcome::Newer);
    EXPECT_EQ(server_->Targets(), (std::vector<std::string>{EndpointTarget, "/moved"}));

    // A redirect to http is refused without being followed. Targets grows from 2 to 3 only because
    // the endpoint was asked again.
    server_->Route(EndpointTarget, RedirectResponse("http://" + server_->HostAndPort() + "/moved"));
    ::testing::internal::CaptureStderr();
    const UpdateResult result = Check();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.outcome, UpdateOutcome::Failed);
    EXPECT_EQ(result.transferCode, CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_EQ(server_->Targets().size(), 3u);
}

// response builds the server reply, and code is the curl result expected for it.
struct OversizedCase {
    std::string (*response)(const std::string&);
    CURLcode code;
    const char* name;
};

// JsonResponse also takes a status argument that has a default, and a default argument is not part
// of a function's type, so this one-argument wrapper is needed to fit the function pointer.
std::string Sized(const std::string& body) {
    return JsonResponse(body);
}

class OversizedReplyTest : public UpdateCheckerTest,
                           public ::testing::WithParamInterface<OversizedCase> {};

// A valid reply padded past the cap: stopped by its announced length, or
// while it is written when it announces none.
TEST_P(OversizedReplyTest, FailsTheCheck) {
    const std::string reply = Reply("4", "0", "0");
    // The reply's closing brace is swapped for a pad field of MaxUpdateReplyBytes characters, so
    // the body exceeds the cap by more than the reply's own length. An announced length is refused
    // as CURLE_FILESIZE_EXCEEDED; without one, writing stops with CURLE_WRITE_ERROR.
    const std::string padded = reply.substr(0, reply.size() - 1) + R"(, "pad": ")" +
                               std::string(MaxUpdateReplyBytes, 'x') + "\"}";
    server_->SetDefaultResponse(GetParam().response(padded));
    ::testing::internal::CaptureStderr();
    const UpdateResult result = Check();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.outcome, UpdateOutcome::Failed);
    EXPECT_EQ(result.transferCode, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, OversizedReplyTest,
    ::testing::Values(OversizedCase{Sized, CURLE_FILESIZE_EXCEEDED, "Announced"},
                      OversizedCase{UnsizedResponse, CURLE_WRITE_ERROR, "Unannounced"}),
    [](const ::testing::TestParamInfo<OversizedCase>& info) { return info.param.name; });

TEST_F(UpdateCheckerTest, AReplyJustBelowTheCapIsRead) {
    const std::string reply = Reply("4", "0", "0");
    const std::string pad = R"(, "pad": "")";
    // Length arithmetic: (reply - 1) + (pad - 1) + (Max - reply - pad) + 2 closing characters
    // equals Max exactly. The reply is sent unsized, so it exercises the cap applied while
    // writing, and a body of exactly the cap is accepted.
    const std::string padded = reply.substr(0, reply.size() - 1) + pad.substr(0, pad.size() - 1) +
                               std::string(MaxUpdateReplyBytes - reply.size() - pad.size(), 'x') +
                               "\"}";
    ASSERT_EQ(padded.size(), MaxUpdateReplyBytes);
    server_->SetDefaultResponse(UnsizedResponse(padded));
    EXPECT_EQ(Check().outcome, UpdateOutcome::Newer);
}

TEST_F(UpdateCheckerTest, AnUnconfiguredOrHostlessCheckFailsWithoutATransfer) {
    UpdateResult result;
    // A checker that was never configured fails on its own.
    UpdateChecker().Check(result);
    EXPECT_EQ(result.outcome, UpdateOutcome::Failed);

    // A user part makes UpdateEndpointUrl return "", so no request is made.
    settings_.url = UpdateEndpointUrl("user@" + server_->HostAndPort());
    EXPECT_EQ(Check().outcome, UpdateOutcome::Failed);
    EXPECT_TRUE(server_->Targets().empty());
}

// Only host or host:port is accepted, with IPv6 addresses in brackets. A path, query, user part,
// fragment, scheme or space yields "".
TEST(UpdateSettingsTest, TheHostSettingNamesOnlyAHost) {
    EXPECT_EQ(UpdateEndpointUrl("127.0.0.1:8443"),
              "https://127.0.0.1:8443/morvex_update/morvex_update.php?id=reinforcement");
    EXPECT_EQ(UpdateEndpointUrl("[::1]:8443"),
              "https://[::1]:8443/morvex_update/morvex_update.php?id=reinforcement");
    for (const char* bad : {"", "evil.example/x?", "user@host", "host#", "http://host", "a b"})
        EXPECT_EQ(UpdateEndpointUrl(bad), "") << bad;
}

// A refused host setting names itself on standard error; the check then fails.
TEST(UpdateSettingsTest, ARefusedHostSettingIsNamedOnStandardError) {
    // Each refused value prints exactly one line that names the variable and quotes the value, and
    // the URL stays empty.
    for (const char* bad : {"evil.example/x?", "user@host", "a b"}) {
        ScopedEnv host("REBARION_UPDATE_HOST", bad);
        ::testing::internal::CaptureStderr();
        const UpdateSettings settings = ReadUpdateSettings();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(settings.url, "") << bad;
        EXPECT_NE(said.find(std::string("REBARION_UPDATE_HOST \"") + bad + "\""), std::string::npos)
            << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    ScopedEnv good("REBARION_UPDATE_HOST", "127.0.0.1:8443");
    ::testing::internal::CaptureStderr();
    // An accepted host prints nothing.
    ReadUpdateSettings();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(UpdateSettingsTest, TheEnvironmentCanOnlyShortenTheLimits) {
    struct Case {
        const char* value;
        long transfer;
        long connect;
    };
    // One value sets both limits, each capped at its own maximum. 4000 lies above the connect
    // maximum but not the transfer maximum. Zero, negative and partly numeric values are ignored,
    // leaving both limits at their maxima.
    for (const Case& c : {Case{"200", 200, 200}, Case{"4000", 4000, MaxUpdateConnectMs},
                          Case{"999999", MaxUpdateTransferMs, MaxUpdateConnectMs},
                          Case{"0", MaxUpdateTransferMs, MaxUpdateConnectMs},
                          Case{"-5", MaxUpdateTransferMs, MaxUpdateConnectMs},
                          Case{"12abc", MaxUpdateTransferMs, MaxUpdateConnectMs}}) {
        ScopedEnv limit("REBARION_UPDATE_TIMEOUT_MS", c.value);
        const UpdateSettings settings = ReadUpdateSettings();
        EXPECT_EQ(settings.transferTimeoutMs, c.transfer) << c.value;
        EXPECT_EQ(settings.connectTimeoutMs, c.connect) << c.value;
    }
}

// Empty values count as unset: the default host is used, and an empty CA bundle leaves
// verification to the system store.
TEST(UpdateSettingsTest, WithoutSettingsTheMakersHostAndTheSystemStoreAreUsed) {
    ScopedEnv host("REBARION_UPDATE_HOST", "");
    ScopedEnv bundle("REBARION_UPDATE_CA_BUNDLE", "");
    const UpdateSettings settings = ReadUpdateSettings();
    EXPECT_EQ(settings.url, UpdateEndpointUrl(DefaultUpdateHost));
    EXPECT_EQ(settings.caBundle, "");
}

// The menu command of the loaded plug-in, through the stand-in host, asks the
// server the environment names and reports the outcome as an alert.
class UpdateCheckMenuTest : public AddonTest {
  protected:
    // The variables are set after the server starts so the plug-in reads this server's address and
    // the test authority. TearDown undoes them in reverse order before the host is torn down.
    void SetUp() override {
        AddonTest::SetUp();
        ASSERT_TRUE(Certificates().made);
        server_ = std::make_unique<LocalHttpsServer>(Certificates().serverCertFile,
                                                     Certificates().serverKeyFile);
        ASSERT_TRUE(server_->started());
        host_ = std::make_unique<ScopedEnv>("REBARION_UPDATE_HOST", server_->HostAndPort());
        bundle_ = std::make_unique<ScopedEnv>("REBARION_UPDATE_CA_BUNDLE", Certificates().caFile);
    }
    void TearDown() override {
        bundle_.reset();
        host_.reset();
        server_.reset();
        AddonTest::TearDown();
    }
    // The alerts of one menu command ("User's manual", which shows nothing else).
    std::vector<std::string> AlertsOfAMenuCommand() {
        // Only reports added by this command are collected, and each one must be an alert.
        const std::size_t before = journal().reports.size();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(host().InvokeMenu(32510, 2), NoError);
        ::testing::internal::GetCapturedStderr();
        std::vector<std::string> alerts;
        for (std::size_t i = before; i < journal().reports.size(); ++i) {
            EXPECT_TRUE(journal().reports[i].alert);
            alerts.push_back(journal().reports[i].text);
        }
        return alerts;
    }

    std::unique_ptr<LocalHttpsServer> server_;
    std::unique_ptr<ScopedEnv> host_;
    std::unique_ptr<ScopedEnv> bundle_;
};

// The reply changes between commands and each outcome follows it, so every command makes its own
// request; three targets are recorded.
TEST_F(UpdateCheckMenuTest, EachCommandFetchesAndJudgesAFreshReply) {
    server_->SetDefaultResponse(JsonResponse(Reply("3", "1", "3")));
    EXPECT_EQ(AlertsOfAMenuCommand(), std::vector<std::string>{NewerText});
    server_->SetDefaultResponse(JsonResponse(Reply("3", "1", "2")));
    EXPECT_EQ(AlertsOfAMenuCommand(), std::vector<std::string>{UpToDateText});
    server_->SetDefaultResponse(JsonResponse("{\"version\": 3}"));
    EXPECT_EQ(AlertsOfAMenuCommand(), std::vector<std::string>{FailedText});
    EXPECT_EQ(server_->Targets(), std::vector<std::string>(3, EndpointTarget));
}

// The 300 ms limit comes through the environment. The journal shows group suspension switched on
// and back off, so the command finishes its own work after the failed check.
TEST_F(UpdateCheckMenuTest, AServerThatNeverAnswersIsAFailedCheckAndTheCommandGoesOn) {
    server_->SetMode(LocalHttpsServer::Mode::SilentAfterRequest);
    ScopedEnv limit("REBARION_UPDATE_TIMEOUT_MS", "300");
    project().suspendGroups = false;
    EXPECT_EQ(AlertsOfAMenuCommand(), std::vector<std::string>{FailedText});
    EXPECT_EQ(journal().suspendToggles, (std::vector<bool>{true, false}));
}

TEST_F(UpdateCheckMenuTest, AnUntrustedServerIsAFailedCheck) {
    server_->SetDefaultResponse(JsonResponse(Reply("4", "0", "0")));
    // This overrides the bundle set in SetUp until the test body ends, which is before TearDown
    // restores the original.
    ScopedEnv bundle("REBARION_UPDATE_CA_BUNDLE", Certificates().otherCaFile);
    EXPECT_EQ(AlertsOfAMenuCommand(), std::vector<std::string>{FailedText});
}

// The messages shown for each outcome are the strings held in the resource list.
TEST_F(UpdateCheckMenuTest, TheOutcomeTextsComeFromTheStringList) {
    EXPECT_EQ(UpdateCheckMessage(UpdateOutcome::UpToDate), UpToDateText);
    EXPECT_EQ(UpdateCheckMessage(UpdateOutcome::Failed), FailedText);
    EXPECT_EQ(UpdateCheckMessage(UpdateOutcome::Newer), NewerText);
    EXPECT_STREQ(GetResString(32600, 21), UpToDateText.c_str());
}

} // namespace
