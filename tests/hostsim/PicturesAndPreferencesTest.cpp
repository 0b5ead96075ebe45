// The stand-in's preferences in the project file, its temporary folder, and
// the pictures 'SAVE' writes of the current view.
#include "FakePluginFixture.h"
#include "hostsim/ProjectJson.h"

#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Decodes a JPEG file into its size and its samples row by row from the top,
// in the file's own colours or as grey; false when it cannot be opened.
bool DecodeSamples(const std::string& path, bool grey, int* width, int* height,
                   std::vector<unsigned char>* samples) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    if (grey)
        info.out_color_space = JCS_GRAYSCALE;
    jpeg_start_decompress(&info);
    *width = static_cast<int>(info.output_width);
    *height = static_cast<int>(info.output_height);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * info.output_components;
    samples->assign(stride * info.output_height, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW r = &(*samples)[static_cast<std::size_t>(info.output_scanline) * stride];
        jpeg_read_scanlines(&info, &r, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    return true;
}

// Decodes a JPEG file into its size and how many of its samples are dark.
bool DecodeJpeg(const std::string& path, int* width, int* height, long* dark) {
    std::vector<unsigned char> samples;
    if (!DecodeSamples(path, false, width, height, &samples))
        return false;
    *dark = 0;
    for (unsigned char c : samples)
        *dark += c < 128 ? 1 : 0;
    return true;
}

} // namespace

// The record, its version and the writer's sign survive a write and a read.
TEST_F(FakePluginTest, PreferencesRoundTripThroughTheProjectFile) {
    std::string error;
    ASSERT_TRUE(hostsim::ParseProjectJson(
        R"({"preferences": {"version": 256, "sign": "MM", "hex": "0100000000000002"}})", host,
        host.PluginFolder(), &error))
        << error;
    EXPECT_EQ(host.project().preferencesVersion, 256);
    EXPECT_EQ(host.project().preferencesSign, 0x4D4D);
    const std::string written = hostsim::WriteProjectJson(host.project());
    ASSERT_TRUE(hostsim::ParseProjectJson(written, host, host.PluginFolder(), &error)) << error;
    EXPECT_EQ(host.project().preferences, (std::vector<char>{1, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(host.project().preferencesSign, 0x4D4D);

    int32_t version = 0, size = 8;
    char data[8] = {};
    uint16_t sign = 0;
    ASSERT_EQ(host.Table().GetPreferencesPlatform(host.Token(), &version, &size, data, &sign),
              NoError);
    EXPECT_EQ(sign, 0x4D4D);
    ASSERT_EQ(host.Table().SetPreferences(host.Token(), 256, 8, data), NoError);
    ASSERT_EQ(host.Table().GetPreferencesPlatform(host.Token(), &version, &size, data, &sign),
              NoError);
    EXPECT_EQ(sign, 0x5757); // the host's own platform wrote it last

    EXPECT_FALSE(hostsim::ParseProjectJson(R"({"preferences": {"version": 256, "hex": "0g"}})",
                                           host, host.PluginFolder(), &error));
    EXPECT_NE(error.find("\"hex\""), std::string::npos) << error;
}

// 'SAVE' draws the current view into the temporary folder; the picture is the
// view's shape and shows the elements; the folder goes with the host.
TEST_F(FakePluginTest, SaveWritesAPictureOfTheView) {
    const API_Guid g = host.project().AddObject(
        "rf_beam", {1, 1}, {hostsim::Param::Numbers("ironPos", 2, 3, {0, 0, 0, 4, 2, 0})});
    (void)g;
    const HostServiceTable& t = host.Table();
    API_SpecFolderPars folder{};
    folder.folderID = 7;
    ASSERT_EQ(t.Environment(host.Token(), FourCC("GSPF"), &folder, nullptr), NoError);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path));
    API_Box box{0, 0, 4, 2};
    ASSERT_EQ(t.Automate(host.Token(), FourCC("ZOOM"), &box, nullptr), NoError);
    API_FileSavePars file{};
    file.fileTypeID = 25;
    const std::string path = std::string(folder.path) + "/view.jpg";
    std::strcpy(file.path, path.c_str());
    API_SavePars_Picture pic{6, false, true, true};
    ASSERT_EQ(t.Automate(host.Token(), FourCC("SAVE"), &file, &pic), NoError);
    int w = 0, h = 0;
    long dark = 0;
    ASSERT_TRUE(DecodeJpeg(path, &w, &h, &dark));
    EXPECT_EQ(w, 450);
    EXPECT_EQ(h, 225);
    EXPECT_GT(dark, 50);
    int32_t back = 1;
    ASSERT_EQ(t.Database(host.Token(), FourCC("RZOM"), &back, nullptr), NoError);
    EXPECT_TRUE(host.project().zoom == hostsim::Zoom{});

    API_DatabaseInfo current{};
    ASSERT_EQ(t.Database(host.Token(), FourCC("GDAT"), &current, nullptr), NoError);
    EXPECT_EQ(current.typeID, 1);
    file.fileTypeID = 2;
    EXPECT_NE(t.Automate(host.Token(), FourCC("SAVE"), &file, &pic), NoError);
    host.journal().misuse.clear();
}

namespace {

// The picture's grey values, row by row from the top.
std::vector<unsigned char> DecodeGrey(const std::string& path, int* width, int* height) {
    std::vector<unsigned char> grey;
    DecodeSamples(path, true, width, height, &grey);
    return grey;
}

} // namespace

// A complex element's preview reads as a section: the concrete outline, the
// stirrup's loop at its bar's width and each bar end-on as a disc of its
// diameter, scaled to the picture; nothing joins the placement points.
TEST_F(FakePluginTest, APreviewDrawsPiecesAtTheirRealWidth) {
    using hostsim::Param;
    host.project().AddObject(
        "rf_beam", {0, 0},
        {Param::Numbers("ironPos", 4, 3, {0, 0, 0, 0.025, 0.025, 0, 0.06, 0.06, 0, 0.24, 0.06, 0}),
         Param::Numbers("ironType", 4, 4, {3, 1, 3, 0, 2, 0, 5, 0, 1, 1, 3, 0, 1, 1, 3, 0}),
         Param::Numbers("ironData", 4, 5, {0.3, 0.5, 4, 0, 0, 8,  10, 0.25, 0.45, 0.1,
                                           20,  2,   4, 0, 0, 20, 2,  4,    0,    0}),
         Param::Number("bShowSection", 1)});
    const HostServiceTable& t = host.Table();
    API_SpecFolderPars folder{};
    folder.folderID = 7;
    ASSERT_EQ(t.Environment(host.Token(), FourCC("GSPF"), &folder, nullptr), NoError);
    API_Box box{0, 0, 0.3, 0.5};
    ASSERT_EQ(t.Automate(host.Token(), FourCC("ZOOM"), &box, nullptr), NoError);
    API_FileSavePars file{};
    file.fileTypeID = 25;
    const std::string path = std::string(folder.path) + "/section.jpg";
    std::strcpy(file.path, path.c_str());
    API_SavePars_Picture pic{6, false, true, true};
    ASSERT_EQ(t.Automate(host.Token(), FourCC("SAVE"), &file, &pic), NoError);
    int w = 0, h = 0;
    const std::vector<unsigned char> grey = DecodeGrey(path, &w, &h);
    ASSERT_EQ(h, 450);
    const double scale = std::min((w - 4) / 0.3, (h - 4) / 0.5);
    const auto dark = [&](double x, double y) {
        const long px = std::lround(2 + x * scale), py = std::lround(h - 3 - y * scale);
        return grey[static_cast<std::size_t>(py) * w + px] < 128;
    };
    // A bar of 20 mm: dark 7 mm from its centre, light 15 mm away.
    EXPECT_TRUE(dark(0.06, 0.06));
    EXPECT_TRUE(dark(0.067, 0.06));
    EXPECT_FALSE(dark(0.075, 0.06));
    // The stirrup's side, 8 mm wide, halfway up; the concrete's outline.
    EXPECT_TRUE(dark(0.025, 0.25));
    EXPECT_TRUE(dark(0.028, 0.25));
    EXPECT_FALSE(dark(0.035, 0.25));
    EXPECT_TRUE(dark(0.15, 0.0));
    // Nothing between the two bars.
    EXPECT_FALSE(dark(0.15, 0.06));
}
