/*
 * Tests GetResString and the resource files that feed it. Strings come by list number and index
 * from the add-on's resources into a ring of ten buffers used in turn, so each returned pointer
 * stays valid only until the ring wraps. A missing string gives a failure text naming the list,
 * the index and the buffer number. A missing resource module is also reported on standard error.
 * The ring position carries over from call to call, so the buffer tests work out numbers relative
 * to an earlier call rather than assume a start.
 */
#include "AddonHost.h"

#include "RebarionStrings.h"
#include "host/ResourceStrings.h"

#include <picojson.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps \r\n line ends intact, which the build comparison below relies on.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

picojson::value ReadJson(const std::string& path) {
    picojson::value value;
    // picojson returns an empty error string on success. On failure the path is reported, and the
    // value is returned in whatever state parsing left it.
    const std::string error = picojson::parse(value, ReadFile(path));
    EXPECT_EQ(error, "") << path;
    return value;
}

class ResourceStringsTest : public AddonTest {};

TEST_F(ResourceStringsTest, FetchesStringsOfTheLists) {
    EXPECT_STREQ(GetResString(130, 45), "Library loading failed!");
    EXPECT_STREQ(GetResString(130, 72),
                 "Can't find 'rf_area' object! The library is not loaded or the product library "
                 "is outdated!");
    EXPECT_STREQ(GetResString(131, 1), "Morvex_Reinforcement.lcf");
    EXPECT_STREQ(GetResString(32501, 1), "[morvex] Reinforcement");
    EXPECT_STREQ(GetResString(202, 1),
                 "Create Crowning,\nplease select at least\n1 rebar or 1 stirrup!");
}

// The buffer number at the end of a failure text.
int BufferOf(const std::string& failureText) {
    // "(retI:" is 6 characters, so parsing starts at the digits and stoi stops at the closing
    // parenthesis: "(retI:3)!" gives 3. A text without the marker gives -1.
    const std::size_t at = failureText.find("(retI:");
    return at == std::string::npos ? -1 : std::stoi(failureText.substr(at + 6));
}

TEST_F(ResourceStringsTest, AMissingStringGivesTheFailureTextWithItsBuffer) {
    const std::string first = GetResString(130, 999);
    const std::string prefix = "Error getting resource string: resInd:130, strInd:999 (retI:";
    EXPECT_EQ(first.substr(0, prefix.size()), prefix);
    EXPECT_EQ(first.substr(first.size() - 2), ")!");
    const int buffer = BufferOf(first);
    ASSERT_GE(buffer, 0);
    ASSERT_LT(buffer, 10);

    const std::string next = GetResString(999, 1);
    // The next failure uses the next buffer in the ring, wrapping from 9 to 0.
    EXPECT_EQ(next, "Error getting resource string: resInd:999, strInd:1 (retI:" +
                        std::to_string((buffer + 1) % 10) + ")!");
}

// No alert can say that the resources are missing: standard error does.
TEST_F(ResourceStringsTest, AMissingResourceModuleIsNamedOnStandardError) {
    // Makes the next lookup of the add-on's own resource module fail once with APIERR_GENERAL.
    host().faults().Inject("OwnResourceModule", 1, APIERR_GENERAL);
    ::testing::internal::CaptureStderr();
    const std::string text = GetResString(130, 45);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // rfind at position 0 checks that the text starts with the failure prefix.
    EXPECT_EQ(text.rfind("Error getting resource string: resInd:130, strInd:45", 0), 0u) << text;
    EXPECT_NE(said.find("no resource module"), std::string::npos) << said;
}

TEST_F(ResourceStringsTest, TheEleventhCallOverwritesTheFirst) {
    // This pointer names one slot of the ring; nine more calls use the other nine.
    const char* first = GetResString(130, 1);
    for (int i = 0; i < 9; ++i)
        EXPECT_NE(GetResString(130, 2), first);
    // The eleventh call reuses the first slot, so first now holds this call's text.
    EXPECT_EQ(GetResString(130, 24), first);
    EXPECT_STREQ(first, "crowning");
}

TEST_F(ResourceStringsTest, LongStringsAreCutToTheBuffer) {
    const std::string original =
        ReadFile(PluginPath(24).substr(0, PluginPath(24).size() - 3) + ".rsrc");
    const std::string longText(400, 'x');
    // Installs resources whose list 130 holds a single 400-character string.
    host().SetResources(R"({"strings": {"130": [")" + longText +
                        R"("]}, "MDID": {"developer": 1, "local": 1}})");
    const std::string text = GetResString(130, 1);
    // Restored before the checks, so the lookup below, and any later test, sees the original
    // resources again.
    host().SetResources(original);
    // 400 characters come back cut to 254.
    EXPECT_EQ(text, std::string(254, 'x'));
    EXPECT_STREQ(GetResString(130, 45), "Library loading failed!");
}

// The generated names say which string they stand for.
TEST_F(ResourceStringsTest, NamedMessagesFetchTheirTexts) {
    const struct {
        int32_t index;
        const char* text;
    } cases[] = {
        {Msg::kOptimizationFinished, "Optimalization finished!"},
        {Msg::kLibraryNotLoaded, "Library loading failed!"},
        {Msg::kWallNotVertical, "Error: the plane of the selected wall is not vertical."},
        {Msg::kLinkedUnreadable, "Error: the reinforcement linked to the changed element could "
                                 "not be found, it was left as it was."},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(GetResString(130, c.index), c.text) << c.index;
}

// The source JSON numbers each list's strings from "1", and numbers may be left out. Each build
// file must hold the list as a dense array whose length is the highest number. The AC24 file keeps
// the text as it is; the AC23 file turns each \n into \r\n.
TEST(ResourceFileTest, BothBuildsCarryTheSameListsWithTheirLineEnds) {
    const std::string bin = REBARION_BIN_DIR;
    const picojson::value source = ReadJson(REBARION_STRINGS_SOURCE);
    const picojson::value v24 = ReadJson(bin + "/Rebarion_AC24.rsrc");
    const picojson::value v23 = ReadJson(bin + "/Rebarion_AC23.rsrc");

    for (const auto& [listId, numbered] : source.get("strings").get<picojson::object>()) {
        const picojson::array& a24 = v24.get("strings").get(listId).get<picojson::array>();
        const picojson::array& a23 = v23.get("strings").get(listId).get<picojson::array>();
        std::size_t highest = 0;
        for (const auto& entry : numbered.get<picojson::object>())
            highest = std::max<std::size_t>(highest, std::stoul(entry.first));
        ASSERT_EQ(a24.size(), highest) << listId;
        ASSERT_EQ(a23.size(), a24.size()) << listId;
        for (std::size_t k = 0; k < a24.size(); ++k) {
            // Numbers a list leaves out are empty strings.
            const picojson::value& entry = numbered.get(std::to_string(k + 1));
            // A number the source leaves out gives a value that is not a string, which is compared
            // as an empty string.
            const std::string s = entry.is<std::string>() ? entry.get<std::string>() : "";
            std::string crlf;
            for (char c : s)
                crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            EXPECT_EQ(a24[k].get<std::string>(), s) << listId << " #" << k + 1;
            EXPECT_EQ(a23[k].get<std::string>(), crlf) << listId << " #" << k + 1;
        }
    }
    // Fixed sizes guard against a list being dropped or cut short in both the source and the
    // builds alike.
    EXPECT_EQ(v24.get("strings").get("130").get<picojson::array>().size(), 90u);
    EXPECT_EQ(v24.get("strings").get("32600").get<picojson::array>().size(), 22u);
    // Entry 45 of list 130, string number 46, must carry at least one \r\n in the AC23 file.
    EXPECT_NE(
        v23.get("strings").get("130").get<picojson::array>()[45].get<std::string>().find("\r\n"),
        std::string::npos);
    EXPECT_TRUE(v24.get("MDID").get("developer").is<double>());
}

} // namespace
