// The wall request's bytes and what generation and update leave on the model,
// for a table of walls and randomized walls from fixed seeds, against the
// digests recorded in data/wall_request_bytes.txt. With
// REBARION_RECORD_WALL_BYTES set the digests are written there instead.
#include "../common/PortableRandom.h"
#include "WallFixture.h"

#include "generation/AssociativeUpdate.h"
#include "generation/ReinforcementCommand.h"
#include "generation/WallRequest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs each wall case through a reset fixture: add the wall, write its request, generate two
// reinforcement definitions on opposite sides, move the wall, flip it, then update. Each step's
// project text and the reports are hashed into one tab-separated line per case. Golden walls come
// first, then seeds 1 to 40, and the resulting list of lines is either written out or compared
// against the recorded file line by line. Any change to case order, random draws or the scripted
// answers changes the recorded lines, which then must be re-recorded.
constexpr double Pi = 3.14159265358979323846;
// The folder comes from the REBARION_TEST_DATA_DIR macro given at compile time, so recording and
// checking use the same file wherever the test runs.
const std::string DigestFile = std::string(REBARION_TEST_DATA_DIR) + "/wall_request_bytes.txt";

// The name is the first field of the digest line, so it is what shows which case differs when a
// line does not match.
struct BytesCase {
    std::string name;
    WallSpec spec;
};

// The model's text without its library list, whose paths name the build folder.
std::string WithoutLibraries(std::string json) {
    // Only the first "libraries" key is cut, from its quote through the first ']' after it.
    // Without a ']' the erase runs to the end of the text. The result is only hashed, never
    // parsed.
    const std::size_t key = json.find("\"libraries\"");
    if (key != std::string::npos)
        json.erase(key, json.find(']', key) + 1 - key);
    return json;
}

// Folds each byte in with XOR and then multiplies, wrapping at 64 bits. Working on unsigned bytes
// with fixed-width integers gives the same value on every platform, and swapping two bytes changes
// the result.
uint64_t Fnv1a(const std::string& text) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

// Each case starts from WallSpec's defaults, and its lambda changes a few fields, using the comma
// operator to set several in one statement. Inserting a case shifts every later recorded line.
std::vector<BytesCase> GoldenWalls() {
    std::vector<BytesCase> cases;
    const auto add = [&](const char* name, auto change) {
        WallSpec s;
        change(s);
        cases.push_back({name, s});
    };
    add("composite with window", [](WallSpec& s) { s.window = true; });
    add("basic", [](WallSpec& s) { s.composite = false, s.thickness = 0.3; });
    add("flipped on the core face", [](WallSpec& s) { s.flipped = true, s.refLine = 3; });
    add("slanted", [](WallSpec& s) { s.slantAlpha = 1.4; });
    add("offset reference line", [](WallSpec& s) { s.refLine = 1, s.refLineOffset = 0.07; });
    add("inside face", [](WallSpec& s) { s.refLine = 2; });
    add("core centre flipped", [](WallSpec& s) { s.refLine = 4, s.flipped = true; });
    add("core inside face", [](WallSpec& s) { s.refLine = 5; });
    // Begin lies right of end, so this wall runs along -x.
    add("backwards", [](WallSpec& s) { s.begin = {1, 2}, s.end = {-4, 2}, s.window = true; });
    add("curved left", [](WallSpec& s) { s.arcAngle = 1.0471975511965976, s.refLine = 3; });
    add("curved right flipped", [](WallSpec& s) { s.arcAngle = -0.8, s.flipped = true; });
    add("half turn", [](WallSpec& s) { s.arcAngle = Pi, s.composite = false; });
    return cases;
}

// The draws happen in a fixed order from one generator, so adding, removing or reordering a draw
// changes every later value and all the random digests.
BytesCase RandomWall(uint64_t seed) {
    testcommon::PortableRandom r(seed);
    WallSpec s;
    s.begin = {r.Uniform(-20, 20), r.Uniform(-20, 20)};
    const double direction = r.Uniform(-Pi, Pi);
    const double length = r.Uniform(4, 12);
    // The chord is 4 to 12 long in a random direction, e.g. begin (0, 0), direction 0 and length 5
    // give end (5, 0).
    s.end = {s.begin.x + length * std::cos(direction), s.begin.y + length * std::sin(direction)};
    if (r.Chance(0.4))
        s.arcAngle = (r.Chance(0.5) ? 1 : -1) * r.Uniform(0.2, 2.5);
    // This is drawn even for composites, which then overwrite it, so the draws after it stay in
    // step.
    s.thickness = r.Uniform(0.2, 0.5);
    s.composite = r.Chance(0.6);
    if (s.composite)
        s.thickness = 0.32; // the composite's skins
    s.height = r.Uniform(2.5, 4);
    s.flipped = r.Chance(0.5);
    s.refLine = r.Int(0, 5);
    s.refLineOffset = r.Uniform(0, 0.1);
    // Because of the short-circuit, Chance is drawn only for straight walls. The slant is pi/2 +
    // atan(k*thickness/height) with |k| < 0.8, so the top shifts sideways by k*thickness. For
    // example, thickness 0.3, height 3 and k 0.5 give atan(0.05), about 0.04996, and a 0.15 shift.
    if (s.arcAngle == 0.0 && r.Chance(0.3)) // leaning less than the thickness
        s.slantAlpha = Pi / 2 + std::atan(r.Uniform(-0.8, 0.8) * s.thickness / s.height);
    s.window = r.Chance(0.5);
    return {"random " + std::to_string(seed), s};
}

// A point inside the wall, off the middle of its reference line to one side.
API_Coord SidePoint(const WallSpec& s, double across) {
    API_Coord mid{(s.begin.x + s.end.x) / 2, (s.begin.y + s.end.y) / 2};
    const double dx = s.end.x - s.begin.x, dy = s.end.y - s.begin.y;
    const double len = std::hypot(dx, dy);
    API_Coord left{-dy / len, dx / len};
    if (s.arcAngle != 0.0) {
        // The arc's middle lies off the chord's, away from the centre.
        const double sagitta = len / 2 * std::tan(s.arcAngle / 4);
        mid = {mid.x - left.x * sagitta, mid.y - left.y * sagitta};
    }
    return {mid.x + left.x * across, mid.y + left.y * across};
}

class WallRequestBytesTest : public WallTest {
  protected:
    // The digest line of one wall: its objects, its request's length and hash, then the
    // hashes of the model and reports after generation of two definitions
    // (one side each) and two edits (a move, then a flip).
    std::string Digest(const BytesCase& c) {
        // All cases run inside one test, so the fixture is torn down and set up again to start
        // each wall in an empty project. Otherwise earlier walls and reinforcement would enter the
        // project text and the linked-object count.
        WallTest::TearDown();
        WallTest::SetUp();
        LoadLibrary();
        const API_Guid g = AddWall(c.spec);
        std::string request;
        // Depths of -1 are passed for both ends, and the request text is hashed byte for byte.
        BuildWallGeometryJson(request, -1.0, -1.0, g);

        // Generation acts on the selection, and the answers below are scripted before the call
        // that asks for them, one settings, point and alert answer per definition.
        project().Select({g});
        const char* parts[] = {"rf_mesh", "rf_rebar"};
        for (int d = 0; d < 2; ++d) {
            hostsim::SettingsAnswer a;
            a.part = parts[d];
            a.overrides = {{"iPosition", 2.0}, {"LayerPosY", d == 0 ? 0.03 : 0.05}};
            host().script().AnswerSettings(a);
            // The two definitions go to opposite sides at a quarter of the thickness, e.g. +0.08
            // and -0.08 for a 0.32 wall.
            const API_Coord p = SidePoint(c.spec, (d == 0 ? 0.25 : -0.25) * c.spec.thickness);
            host().script().AnswerPoint({p.x, p.y, 0});
            host().script().AnswerAlert(d == 0 ? 2 : 1);
        }
        CreateReinforcementForSelection(API_WallID);
        const std::string created = WithoutLibraries(host().ProjectJson());
        const std::size_t objects = project().LinkedTo(g).size();

        // Moves both ends by (+0.3, -0.2). RefreshShape rebuilds the element's shape so the update
        // sees the new position.
        hostsim::Element* wall = project().Find(g);
        wall->wall.begC.x += 0.3;
        wall->wall.endC.x += 0.3;
        wall->wall.begC.y -= 0.2;
        wall->wall.endC.y -= 0.2;
        hostsim::RefreshShape(project(), *wall);
        UpdateLinkedReinforcement(g);
        const std::string moved = WithoutLibraries(host().ProjectJson());
        // The element is looked up again because the update in between may change the project's
        // elements.
        wall = project().Find(g);
        wall->wall.flipped = !wall->wall.flipped;
        hostsim::RefreshShape(project(), *wall);
        UpdateLinkedReinforcement(g);
        const std::string flipped = WithoutLibraries(host().ProjectJson());

        std::string reports;
        for (const std::string& t : ReportTexts())
            reports += t + "\n";
        std::ostringstream line;
        // std::hex stays in force after it is set, so the object count and request length are
        // written in decimal and every hash in hexadecimal.
        line << c.name << '\t' << objects << '\t' << request.size() << '\t' << std::hex
             << Fnv1a(request) << '\t' << Fnv1a(created) << '\t' << Fnv1a(moved) << '\t'
             << Fnv1a(flipped) << '\t' << Fnv1a(reports);
        return line.str();
    }
};

TEST_F(WallRequestBytesTest, RequestsAndModelsAsRecorded) {
    // Line i of the file belongs to case i: the twelve golden walls, then seeds 1 to 40.
    std::vector<BytesCase> cases = GoldenWalls();
    for (uint64_t seed = 1; seed <= 40; ++seed)
        cases.push_back(RandomWall(seed));
    std::vector<std::string> lines;
    for (const BytesCase& c : cases)
        lines.push_back(Digest(c));

    // Any value of the variable, even an empty one, switches to recording. Recording returns
    // before any comparison.
    if (std::getenv("REBARION_RECORD_WALL_BYTES") != nullptr) {
        // Binary mode writes '\n' unchanged on every platform, matching the binary read below.
        std::ofstream out(DigestFile, std::ios::binary);
        for (const std::string& l : lines)
            out << l << '\n';
        ASSERT_TRUE(out.good()) << DigestFile;
        return;
    }
    std::ifstream in(DigestFile, std::ios::binary);
    ASSERT_TRUE(in.good()) << DigestFile;
    std::vector<std::string> recorded;
    for (std::string l; std::getline(in, l);)
        recorded.push_back(l);
    // The count is asserted first so the loop below never indexes past the recorded lines.
    ASSERT_EQ(recorded.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], recorded[i]);
}

} // namespace
