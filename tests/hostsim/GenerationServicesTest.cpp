// What reinforcement generation asks of the host: the decomposer of
// multi-plane roofs, element outlines, skylight holes, the object settings
// dialog, highlight, and the plan picture of the result.
#include "FakePluginFixture.h"
#include "Geometry/Polygon2DData.h"
#include "hostsim/PlanSvg.h"
#include "hostsim/ProjectJson.h"

#include <cstring>
#include <regex>
#include <vector>

namespace {

class GenerationServicesTest : public FakePluginTest {
  protected:
    void SetUp() override {
        FakePluginTest::SetUp();
        std::string error;
        ASSERT_TRUE(host.LoadProject(std::string(HOSTSIM_EXAMPLES_DIR) + "/project.json", &error))
            << error;
    }
    const HostServiceTable& t() { return host.Table(); }
    API_Guid G(const char* label) {
        const hostsim::Element* e = host.project().FindLabel(label);
        EXPECT_NE(e, nullptr) << label;
        return e ? e->guid : APINULLGuid;
    }
};

// What the decomposer saw of each part.
struct SeenPart {
    API_Guid roof;
    API_ElemPartId id;
    HostElementRecord record;
    std::vector<API_Coord> coords;
    std::vector<int32_t> ends;
};

struct Collector {
    const HostServiceTable* table = nullptr;
    std::vector<SeenPart> parts;
    GSErrCode answer = NoError;
    int stopAt = 0; // answer `answer` at this part (from 1)
};

GSErrCode CollectPart(void* context, const API_Guid* roof, const API_ElemPartId* id,
                      const HostElementRecord* rec, const HostElementMemo* memo) {
    auto* c = static_cast<Collector*>(context);
    SeenPart p{*roof, *id, *rec, {}, {}};
    const auto nc =
        static_cast<std::size_t>(c->table->HandleSize(memo->coords)) / sizeof(API_Coord);
    const auto ne = static_cast<std::size_t>(c->table->HandleSize(memo->pends)) / sizeof(int32_t);
    p.coords.assign(reinterpret_cast<API_Coord*>(*memo->coords),
                    reinterpret_cast<API_Coord*>(*memo->coords) + nc);
    p.ends.assign(reinterpret_cast<int32_t*>(*memo->pends),
                  reinterpret_cast<int32_t*>(*memo->pends) + ne);
    c->parts.push_back(p);
    return static_cast<int>(c->parts.size()) == c->stopAt ? c->answer : NoError;
}

} // namespace

// Each plane comes as a single-plane roof of its own with its stable part
// id, the decomposed roof's GUID, story and layer, and its own outline; the
// handles go back when the call ends.
TEST_F(GenerationServicesTest, DecomposerHandsEachPlaneOverAsASinglePlaneRoof) {
    const hostsim::Element& roof = *host.project().FindLabel("roof2");
    const int64_t before = host.LiveHandles();
    Collector c;
    c.table = &t();
    API_ElementDecomposerInterface d{&c, &CollectPart};
    ASSERT_EQ(t().DecomposeElement(host.Token(), &roof.guid, &d), NoError);
    ASSERT_EQ(c.parts.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const SeenPart& p = c.parts[i];
        EXPECT_EQ(p.roof, roof.guid);
        EXPECT_EQ(p.id.words[0], static_cast<int32_t>(roof.planes[i].partId[0]));
        EXPECT_EQ(p.id.words[1], 0);
        EXPECT_EQ(p.record.header.typeID, API_RoofID);
        EXPECT_EQ(p.record.roof.roofClass, API_PlaneRoofID);
        EXPECT_EQ(p.record.header.floorInd, roof.story);
        EXPECT_DOUBLE_EQ(p.record.roof.angle, roof.planes[i].plane.angle);
        EXPECT_EQ(p.record.roof.baseLineBeg.x, roof.planes[i].plane.baseLineBeg.x);
        ASSERT_EQ(p.coords.size(), roof.planes[i].outline.coords.size());
        for (std::size_t k = 1; k < p.coords.size(); ++k) {
            EXPECT_EQ(p.coords[k].x, roof.planes[i].outline.coords[k].x);
            EXPECT_EQ(p.coords[k].y, roof.planes[i].outline.coords[k].y);
        }
        EXPECT_EQ(p.ends, roof.planes[i].outline.contourEnds);
    }
    EXPECT_EQ(host.LiveHandles(), before);
    EXPECT_EQ(host.LeakReport(), "");
}

// A decomposer that answers an error stops the decomposition with that
// answer; elements without parts are refused.
TEST_F(GenerationServicesTest, DecomposerStopsAtAnErrorAndRefusesElementsWithoutParts) {
    Collector c;
    c.table = &t();
    c.stopAt = 1;
    c.answer = APIERR_GENERAL;
    API_ElementDecomposerInterface d{&c, &CollectPart};
    const API_Guid roof2 = G("roof2");
    EXPECT_EQ(t().DecomposeElement(host.Token(), &roof2, &d), APIERR_GENERAL);
    EXPECT_EQ(c.parts.size(), 1u);
    for (const char* label : {"roof1", "slab1", "wall1"}) {
        const API_Guid g = G(label);
        EXPECT_EQ(t().DecomposeElement(host.Token(), &g, &d), APIERR_BADID) << label;
    }
    EXPECT_EQ(c.parts.size(), 1u);
    EXPECT_EQ(host.LeakReport(), "");
}

// The wall's plan outline is one contour of four corners; it is counted as
// the caller's until DisposeRecordHandles gives it back.
TEST_F(GenerationServicesTest, ElementPolygonIsTheCallersUntilGivenBack) {
    API_ElementPolygon poly{};
    poly.guid = G("wall1");
    poly.typeID = API_WallID;
    ASSERT_EQ(t().GetElementPolygon(host.Token(), &poly), NoError);
    EXPECT_EQ(poly.poly.nCoords, 5);
    EXPECT_EQ(poly.poly.nSubPolys, 1);
    ASSERT_EQ(t().HandleSize(poly.pends), 2 * static_cast<int64_t>(sizeof(int32_t)));
    EXPECT_EQ(reinterpret_cast<int32_t*>(*poly.pends)[1], 5);
    const auto* c = reinterpret_cast<API_Coord*>(*poly.coords);
    EXPECT_EQ(c[1].x, c[5].x);
    EXPECT_EQ(c[1].y, c[5].y);
    EXPECT_NE(host.LeakReport(), "");
    ASSERT_EQ(t().DisposeRecordHandles(&poly), NoError);
    EXPECT_EQ(poly.coords, nullptr);
    EXPECT_EQ(host.LeakReport(), "");

    API_ElementPolygon wrongType{};
    wrongType.guid = G("wall1");
    wrongType.typeID = API_SlabID;
    EXPECT_EQ(t().GetElementPolygon(host.Token(), &wrongType), APIERR_BADPARS);
    EXPECT_FALSE(host.journal().misuse.empty());
}

// 'GSHP' gives the skylight's hole as kit polygon data in plan; other
// elements have none.
TEST_F(GenerationServicesTest, SkylightHoleIsItsPolygonInPlan) {
    const hostsim::Element& sky = *host.project().FindLabel("skylight1");
    Geometry::Polygon2DData data;
    std::memset(&data, 0, sizeof data);
    ASSERT_EQ(t().Goodies(host.Token(), FourCC("GSHP"), const_cast<API_Guid*>(&sky.guid), &data),
              NoError);
    EXPECT_EQ(data.nVertices, 5);
    EXPECT_EQ(data.nContours, 1);
    EXPECT_EQ(data.nArcs, 0);
    const auto* v = reinterpret_cast<API_Coord*>(*data.vertices);
    EXPECT_DOUBLE_EQ(v[1].x, 12.1);
    EXPECT_DOUBLE_EQ(v[3].y, 12.0);
    EXPECT_DOUBLE_EQ(data.boundBox.xMax, 12.9);
    for (GSHandle h : {data.vertices, data.contourEnds, data.arcs})
        t().DisposeHandle(h);
    EXPECT_EQ(host.LiveHandles(), 0);

    API_Guid roof = G("roof2");
    Geometry::Polygon2DData none;
    std::memset(&none, 0, sizeof none);
    EXPECT_EQ(t().Goodies(host.Token(), FourCC("GSHP"), &roof, &none), APIERR_BADID);
    EXPECT_EQ(none.vertices, nullptr);
}

// The object settings dialog plays the scenario's answers: a part with
// overrides becomes the object tool's default; cancel, or no answer at all,
// cancels and changes nothing.
TEST_F(GenerationServicesTest, SettingsDialogSetsTheObjectToolDefaultOrCancels) {
    std::string error;
    ASSERT_TRUE(host.project().ReadLibraryFile(host.DefaultLibraryPath(), true, &error)) << error;
    API_ToolBoxItem tool{API_ObjectID, FourCC("SYMB"), 0};
    hostsim::SettingsAnswer mesh;
    mesh.part = "rf_mesh";
    mesh.overrides = {{"iPosition", 2.0}};
    host.script().AnswerSettings(mesh);
    ASSERT_EQ(t().Interface(host.Token(), FourCC("SETD"), &tool, nullptr), NoError);
    const hostsim::ElementDefault* def = nullptr;
    for (const auto& d : host.project().defaults)
        if (d.type == API_ObjectID && d.libInd == 0)
            def = &d;
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->element.object.libInd, host.project().FindPart("rf_mesh")->index);
    const hostsim::Param* position = hostsim::FindParam(def->element.params, "iPosition");
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->number, 2.0);
    const hostsim::Model after = host.project().model();

    hostsim::SettingsAnswer cancel;
    cancel.cancel = true;
    host.script().AnswerSettings(cancel);
    EXPECT_EQ(t().Interface(host.Token(), FourCC("SETD"), &tool, nullptr), APIERR_CANCEL);
    EXPECT_EQ(t().Interface(host.Token(), FourCC("SETD"), &tool, nullptr), APIERR_CANCEL);
    EXPECT_EQ(host.project().model(), after);
    ASSERT_EQ(host.journal().settingsDialogs.size(), 3u);
    EXPECT_EQ(host.journal().settingsDialogs[0].part, "rf_mesh");
    EXPECT_TRUE(host.journal().settingsDialogs[2].cancelled);
    ASSERT_EQ(host.journal().answerFailures.size(), 1u); // the dialog nobody answered
}

// Answering the dialog changes the tool's part and values, not the layer and
// story the tool places on.
TEST_F(GenerationServicesTest, SettingsDialogKeepsTheToolsLayerAndStory) {
    std::string error;
    ASSERT_TRUE(host.project().ReadLibraryFile(host.DefaultLibraryPath(), true, &error)) << error;
    hostsim::ElementDefault tool;
    tool.type = API_ObjectID;
    tool.element.type = API_ObjectID;
    hostsim::SetKindDefaults(tool.element);
    tool.element.layer = 2;
    tool.element.story = 1;
    host.project().defaults.push_back(tool);
    hostsim::SettingsAnswer mesh;
    mesh.part = "rf_mesh";
    host.script().AnswerSettings(mesh);
    API_ToolBoxItem item{API_ObjectID, FourCC("SYMB"), 0};
    ASSERT_EQ(t().Interface(host.Token(), FourCC("SETD"), &item, nullptr), NoError);
    const hostsim::ElementDefault* found = nullptr;
    for (const auto& d : host.project().defaults)
        if (d.type == API_ObjectID && d.libInd == 0)
            found = &d;
    ASSERT_NE(found, nullptr);
    const hostsim::Element& def = found->element;
    EXPECT_EQ(def.object.libInd, host.project().FindPart("rf_mesh")->index);
    EXPECT_EQ(def.layer, 2);
    EXPECT_EQ(def.story, 1);
}

// Each 'HGEL' is journalled; null clears; an element the host does not know
// is refused.
TEST_F(GenerationServicesTest, HighlightIsJournalledAndChecked) {
    API_HighlightEntry entry{G("wall1"), {0.0, 0.1, 0.7, 0.8}};
    API_HighlightTable table{&entry, 1};
    bool option = false;
    ASSERT_EQ(t().Interface(host.Token(), FourCC("HGEL"), &table, &option), NoError);
    ASSERT_EQ(t().Interface(host.Token(), FourCC("HGEL"), nullptr, nullptr), NoError);
    ASSERT_EQ(host.journal().highlights.size(), 2u);
    ASSERT_EQ(host.journal().highlights[0].entries.size(), 1u);
    EXPECT_EQ(host.journal().highlights[0].entries[0].guid, G("wall1"));
    EXPECT_DOUBLE_EQ(host.journal().highlights[0].entries[0].color.f_blue, 0.7);
    EXPECT_TRUE(host.journal().highlights[1].entries.empty());

    entry.guid = APINULLGuid;
    EXPECT_EQ(t().Interface(host.Token(), FourCC("HGEL"), &table, &option), APIERR_BADID);
    EXPECT_FALSE(host.journal().misuse.empty());
}

namespace {

// Tags open and close in order, attributes are quoted: a small check that
// the document is well-formed XML of the shapes the picture writes.
bool WellFormed(const std::string& xml, std::string* why) {
    std::vector<std::string> open;
    std::size_t i = 0;
    while ((i = xml.find('<', i)) != std::string::npos) {
        const std::size_t end = xml.find('>', i);
        if (end == std::string::npos)
            return *why = "unclosed tag", false;
        const std::string tag = xml.substr(i + 1, end - i - 1);
        i = end + 1;
        if (tag.empty())
            return *why = "empty tag", false;
        if (tag[0] == '?')
            continue;
        if (tag[0] == '/') {
            if (open.empty() || open.back() != tag.substr(1))
                return *why = "</" + tag.substr(1) + "> closes nothing open", false;
            open.pop_back();
            continue;
        }
        static const std::regex attrs(
            R"(^[A-Za-z][\w:-]*(\s+[A-Za-z][\w:-]*="[^"<&]*(&(amp|lt|gt|quot);[^"<&]*)*")*\s*/?$)");
        if (!std::regex_match(tag, attrs))
            return *why = "malformed tag <" + tag + ">", false;
        if (tag.back() != '/')
            open.push_back(tag.substr(0, tag.find_first_of(" \t\n")));
    }
    if (!open.empty())
        return *why = "<" + open.back() + "> never closed", false;
    return true;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1))
        ++n;
    return n;
}

} // namespace

// The plan picture: well-formed SVG with one outline per element drawn and
// one per object that carries "et_coords", placed by its position and
// rotation.
TEST_F(GenerationServicesTest, PlanPictureIsWellFormedWithOneOutlinePerObject) {
    hostsim::Project& p = host.project();
    const hostsim::Param square =
        hostsim::Param::Numbers("et_coords", 5, 3, {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 0});
    p.AddObject("rf_mesh", {20, 20}, {square}, 1, 0, "mesh & <one>");
    const API_Guid turned = p.AddObject("rf_area", {30, 20}, {square}, 1, 0, "area");
    p.Find(turned)->object.angle = 1.5707963267948966;

    const std::string svg = hostsim::PlanSvg(p.model());
    std::string why;
    EXPECT_TRUE(WellFormed(svg, &why)) << why;
    EXPECT_EQ(Count(svg, "class=\"rf-object\""), 2u);
    EXPECT_EQ(Count(svg, "class=\"wall\""), 3u);
    EXPECT_EQ(Count(svg, "class=\"slab\""), 1u);
    EXPECT_EQ(Count(svg, "class=\"roof\""), 1u);
    EXPECT_EQ(Count(svg, "class=\"roof-plane\""), 2u);
    EXPECT_EQ(Count(svg, "class=\"skylight\""), 1u);
    EXPECT_NE(svg.find("id=\"rf-object:mesh &amp; &lt;one&gt;\""), std::string::npos);
    // The square turned a quarter about (30, 20): (1, 0) lands on (30, 21).
    EXPECT_NE(svg.find("d=\"M30.0000 20.0000 L30.0000 21.0000 L29.0000 21.0000 L29.0000 20.0000 Z"),
              std::string::npos)
        << svg;
    // The slab's hole is a second contour of the same outline.
    const std::size_t slab = svg.find("class=\"slab\"");
    EXPECT_EQ(Count(svg.substr(slab, svg.find("/>", slab) - slab), "Z"), 2u);
}

// An object may carry its own 3D box: 'CABO' answers it instead of the one
// made from its position and symbol, it is written back, and a user's edit
// of the object makes the box from its fields again.
TEST_F(GenerationServicesTest, AnObjectsOwnBoxIsAnswered) {
    std::string error;
    ASSERT_TRUE(hostsim::ParseProjectJson(
        R"({"elements": [{"label": "b1", "part": "rf_rebar", "pos": [1, 2],
            "box": [0.5, 1.5, -0.1, 4, 2.5, 0.3]}]})",
        host, host.PluginFolder(), &error))
        << error;
    HostElementRecord rec{};
    rec.header.guid = G("b1");
    API_Box3D box{};
    ASSERT_EQ(t().Database(host.Token(), FourCC("CABO"), &rec, &box), NoError);
    EXPECT_EQ(box.xMin, 0.5);
    EXPECT_EQ(box.zMin, -0.1);
    EXPECT_EQ(box.xMax, 4.0);
    EXPECT_EQ(box.zMax, 0.3);
    EXPECT_NE(host.ProjectJson().find("\"box\""), std::string::npos);
    EXPECT_FALSE(hostsim::ParseProjectJson(
        R"({"elements": [{"part": "rf_rebar", "box": [1, 0, 0, 0, 0, 0]}]})", host,
        host.PluginFolder(), &error));
    EXPECT_NE(error.find("field \"box\" must be [xMin, yMin, zMin, xMax, yMax, zMax]"),
              std::string::npos)
        << error;
}
