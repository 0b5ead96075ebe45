// The stand-in host's model: the whole value through the project file and
// undo, memo masks and change masks as the plug-in meets them.
#include "FakePluginFixture.h"
#include "hostsim/ProjectJson.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

using hostsim::Element;
using hostsim::Model;

namespace {

class ModelTest : public FakePluginTest {
  protected:
    void SetUp() override {
        FakePluginTest::SetUp();
        std::string error;
        ASSERT_TRUE(host.LoadProject(std::string(HOSTSIM_EXAMPLES_DIR) + "/project.json", &error))
            << error;
    }
    const HostServiceTable& t() { return host.Table(); }
    hostsim::Project& p() { return host.project(); }
    API_Guid G(const char* label) {
        const Element* e = std::as_const(p()).FindLabel(label);
        EXPECT_NE(e, nullptr) << label;
        return e ? e->guid : APINULLGuid;
    }
    HostElementRecord Record(const char* label) {
        HostElementRecord rec{};
        rec.header.guid = G(label);
        EXPECT_EQ(t().GetElement(host.Token(), &rec), NoError);
        return rec;
    }
};

template <typename T> std::vector<T> HandleItems(const HostServiceTable& t, GSHandle h) {
    if (h == nullptr)
        return {};
    const auto n = static_cast<std::size_t>(t.HandleSize(h)) / sizeof(T);
    std::vector<T> out(n);
    if (n > 0)
        std::memcpy(out.data(), *h, n * sizeof(T));
    return out;
}

} // namespace

// Reading, writing and reading again gives the same model, with every kind of
// element and every part of the model the file can hold.
TEST_F(ModelTest, TheExampleProjectRoundTripsWhole) {
    const Model first = p().model();
    const Element& roof2 = *p().FindLabel("roof2");
    const Element& skylight = *p().FindLabel("skylight1");
    EXPECT_EQ(skylight.skylight.owner, roof2.guid);
    EXPECT_EQ(p().ConnectedTo(roof2.guid, API_SkylightID), std::vector<API_Guid>{skylight.guid});
    ASSERT_EQ(roof2.planes.size(), 2u);
    EXPECT_EQ(roof2.bodies.size(), 2u);
    EXPECT_EQ(p().FindLabel("slab1")->bodies.size(), 1u);
    EXPECT_EQ(roof2.roof.planeCount, 2);
    EXPECT_EQ(p().FindLabel("wall3")->wall.modelElemStructureType, API_CompositeStructure);
    EXPECT_EQ(p().FindLabel("slab1")->slab.poly.nSubPolys, 2);
    ASSERT_EQ(first.details.size(), 1u);
    EXPECT_EQ(first.details[0].elements.size(), 1u);
    EXPECT_EQ(p().LinkedTo(G("slab1")), std::vector<API_Guid>{G("bar3")});
    ASSERT_NE(p().FindUserData(G("bar1-copy")), nullptr);
    EXPECT_EQ(p().FindUserData(G("bar1-copy"))->bytes.size(), 48u);
    EXPECT_EQ(first.defaults.size(), 2u);
    EXPECT_EQ(first.modelOffset.x, 12.5);

    const std::string written = hostsim::WriteProjectJson(p());
    std::string error;
    ASSERT_TRUE(hostsim::ParseProjectJson(written, host, host.PluginFolder(), &error)) << error;
    EXPECT_TRUE(p().model() == first);
    EXPECT_EQ(hostsim::WriteProjectJson(p()), written);
}

namespace {

struct UndoWork {
    hostsim::Host* host;
    API_Guid wall, bar, slab;
};

GSErrCode ChangeEverything(void* data) {
    auto* w = static_cast<UndoWork*>(data);
    const HostServiceTable& t = w->host->Table();
    HostElementRecord rec{};
    rec.header.guid = w->wall;
    t.GetElement(w->host->Token(), &rec);
    rec.wall.thickness = 0.5;
    if (t.ChangeElement(w->host->Token(), &w->wall, &rec, nullptr, nullptr, 0) != NoError)
        return APIERR_GENERAL;
    if (t.DeleteElements(w->host->Token(), &w->bar, 1) != NoError)
        return APIERR_GENERAL;
    // What has no service yet goes through the model, as the later services will.
    hostsim::Project& p = w->host->project();
    p.AddLink(w->slab, w->wall);
    p.SetUserData(w->slab, 0x57570001u, {1, 2, 3});
    p.Observe(w->wall);
    p.details.push_back({7, hostsim::kDetailDatabaseType, "C9", "C9", {}, {}, {}});
    p.details[0].elements.clear();
    p.composites[0].skins[1].thickness = 0.3;
    p.modelOffset = {0, 0};
    return NoError;
}

} // namespace

TEST_F(ModelTest, UndoTakesBackTheWholeModel) {
    const Model before = p().model();
    UndoWork work{&host, G("wall1"), G("bar1"), G("slab1")};
    ASSERT_EQ(t().UndoableCommand(host.Token(), u"Change", &ChangeEverything, &work), NoError);
    ASSERT_FALSE(p().model() == before);
    EXPECT_EQ(p().Find(work.bar), nullptr);
    EXPECT_EQ(p().FindLabel("wall1")->wall.thickness, 0.5);

    ASSERT_EQ(host.Undo(), NoError);
    EXPECT_TRUE(p().model() == before);
    // What lies outside the model stays: new GUIDs are not given twice.
    const API_Guid next = p().NewGuid();
    EXPECT_EQ(p().Find(next), nullptr);
}

namespace {

struct OneParamWork {
    hostsim::Host* host;
    API_Guid bar;
};

GSErrCode ChangeOneParam(void* data) {
    auto* w = static_cast<OneParamWork*>(data);
    hostsim::Param* id = hostsim::FindParam(w->host->project().Find(w->bar)->params, "strIronID");
    if (id == nullptr)
        return APIERR_GENERAL;
    id->text = u"Z9";
    return NoError;
}

} // namespace

// A step that writes one parameter of one object copies that record alone:
// every other record stays shared with the model the step keeps, and undo
// gives the old one back.
TEST_F(ModelTest, AStepCopiesOnlyTheRecordItWrites) {
    const Model before = p().model();
    OneParamWork work{&host, G("bar1")};
    ASSERT_EQ(t().UndoableCommand(host.Token(), u"One", &ChangeOneParam, &work), NoError);
    const hostsim::ParamList& now = p().Find(work.bar)->params;
    const hostsim::ParamList& old = before.Find(work.bar)->params;
    ASSERT_EQ(now.size(), old.size());
    for (std::size_t i = 0; i < now.size(); ++i)
        EXPECT_EQ(now.Shares(i, old, i), now[i].name != "strIronID") << now[i].name;
    EXPECT_EQ(hostsim::FindParam(now, "strIronID")->TextUtf8(), "Z9");
    EXPECT_EQ(hostsim::FindParam(old, "strIronID")->TextUtf8(), "A1");
    const hostsim::ParamList& other = p().Find(G("bar2"))->params;
    for (std::size_t i = 0; i < other.size(); ++i)
        EXPECT_TRUE(other.Shares(i, before.Find(G("bar2"))->params, i)) << other[i].name;

    ASSERT_EQ(host.Undo(), NoError);
    EXPECT_TRUE(p().model() == before);
    EXPECT_EQ(hostsim::FindParam(p().Find(work.bar)->params, "strIronID")->TextUtf8(), "A1");
}

namespace {

// One step of many elements: it reads every piece through the services,
// moves the pieces listed, deletes one (-1: none) and may create a wall.
struct StepPlan {
    std::vector<int> moved;
    int deleted;
    bool creates;
};

struct ManyWork {
    hostsim::Host* host;
    const StepPlan* plan;
    const std::vector<API_Guid>* pieces;
    API_Guid wall; // the one a new element copies
};

GSErrCode RunStepPlan(void* data) {
    auto* w = static_cast<ManyWork*>(data);
    const HostServiceTable& t = w->host->Table();
    HostElementRecord rec{};
    for (const API_Guid& g : *w->pieces) {
        if (!t.ElementFilter(w->host->Token(), &g, 0))
            continue; // deleted by an earlier step
        rec = HostElementRecord{};
        rec.header.guid = g;
        HostElementMemo memo{};
        if (t.GetElement(w->host->Token(), &rec) != NoError ||
            t.GetElementMemo(w->host->Token(), &g, &memo, APIMemoMask_All) != NoError)
            return APIERR_GENERAL;
        t.DisposeMemo(&memo);
    }
    for (int i : w->plan->moved) {
        rec = HostElementRecord{};
        rec.header.guid = (*w->pieces)[static_cast<std::size_t>(i)];
        t.GetElement(w->host->Token(), &rec);
        rec.object.pos.x += 0.5;
        if (t.ChangeElement(w->host->Token(), &rec.header.guid, &rec, nullptr, nullptr, 0) !=
            NoError)
            return APIERR_GENERAL;
    }
    if (w->plan->deleted >= 0 &&
        t.DeleteElements(w->host->Token(),
                         &(*w->pieces)[static_cast<std::size_t>(w->plan->deleted)], 1) != NoError)
        return APIERR_GENERAL;
    if (w->plan->creates) {
        rec = HostElementRecord{};
        rec.header.guid = w->wall;
        if (t.GetElement(w->host->Token(), &rec) != NoError ||
            t.CreateElement(w->host->Token(), &rec, nullptr) != NoError)
            return APIERR_GENERAL;
    }
    return NoError;
}

// Every element of the model as a value of its own, shared with nothing.
std::vector<Element> AllElements(const Model& m) {
    std::vector<Element> all(m.elements.begin(), m.elements.end());
    for (const auto& d : m.details)
        all.insert(all.end(), d.elements.begin(), d.elements.end());
    return all;
}

} // namespace

// Steps that change a few of many elements keep the others shared with the
// model before them; undoing them one by one gives back each model exactly.
TEST_F(ModelTest, StepsOfAFewChangesShareTheRestAndUndoExactly) {
    std::vector<API_Guid> pieces;
    for (int i = 0; i < 200; ++i)
        pieces.push_back(p().AddObject("rf_rebar", {static_cast<double>(i), 1.0}, {}, 1, 0,
                                       "m" + std::to_string(i)));
    const std::vector<StepPlan> plans = {
        {{3}, -1, false},
        {{5, 6, 7}, 10, true},
        {{3, 150}, -1, false},
        {{0, 199, 42}, 42, true},
    };
    std::vector<Model> saved;
    std::vector<std::vector<Element>> values;
    std::vector<std::string> written;
    for (const StepPlan& plan : plans) {
        saved.push_back(p().model());
        values.push_back(AllElements(p().model()));
        written.push_back(hostsim::WriteProjectJson(p()));
        ManyWork work{&host, &plan, &pieces, G("wall1")};
        ASSERT_EQ(t().UndoableCommand(host.Token(), u"Some", &RunStepPlan, &work), NoError);
        const hostsim::ElementList& now = p().elements;
        const hostsim::ElementList& before = saved.back().elements;
        std::size_t shared = 0;
        for (std::size_t i = 0; i < now.size(); ++i)
            for (std::size_t j = 0; j < before.size(); ++j)
                if (now.Shares(i, before, j))
                    ++shared;
        std::set<int> touched(plan.moved.begin(), plan.moved.end());
        if (plan.deleted >= 0)
            touched.insert(plan.deleted);
        EXPECT_EQ(shared, before.size() - touched.size());
    }
    EXPECT_TRUE(host.journal().misuse.empty());
    for (std::size_t k = plans.size(); k-- > 0;) {
        ASSERT_EQ(host.Undo(), NoError) << k;
        EXPECT_TRUE(p().model() == saved[k]) << k;
        EXPECT_TRUE(AllElements(p().model()) == values[k]) << k;
        EXPECT_EQ(hostsim::WriteProjectJson(p()), written[k]) << k;
    }
}

// Memo masks select the parts: 4 parameters only, 9 and 0xc0001 the polygon,
// the all-parts mask everything the element has.
TEST_F(ModelTest, MemoMasksSelectTheirParts) {
    struct Case {
        const char* label;
        uint64_t mask;
        bool params, polygon, info;
    };
    const Case cases[] = {
        {"bar1", APIMemoMask_AddPars, true, false, false},
        {"bar1", APIMemoMask_WallPolygon, false, false, false},
        {"bar1-copy", APIMemoMask_All, true, false, true},
        {"slab1", APIMemoMask_AddPars, false, false, false},
        {"slab1", APIMemoMask_WallPolygon, false, true, false},
        {"roof1", APIMemoMask_ElementPolygon, false, true, false},
        {"skylight1", APIMemoMask_All, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " mask " + std::to_string(c.mask));
        HostElementMemo memo{};
        const API_Guid g = G(c.label);
        // The element services see the current database: the copy's detail.
        host.project().currentDatabase = host.project().DatabaseOf(g);
        ASSERT_EQ(t().GetElementMemo(host.Token(), &g, &memo, c.mask), NoError);
        EXPECT_EQ(memo.params != nullptr, c.params);
        EXPECT_EQ(memo.coords != nullptr, c.polygon);
        EXPECT_EQ(memo.pends != nullptr, c.polygon);
        EXPECT_EQ(memo.elemInfoString != nullptr, c.info);
        EXPECT_EQ(t().DisposeMemo(&memo), NoError);
    }
    EXPECT_EQ(host.LiveHandles(), 0);
}

// A slab's memo polygon as the host keeps it: coordinates from 1, each
// contour closed by repeating its first point, contour ends from 0.
TEST_F(ModelTest, ASlabPolygonIsNumberedFromOneWithItsHole) {
    HostElementMemo memo{};
    const API_Guid g = G("slab1");
    ASSERT_EQ(t().GetElementMemo(host.Token(), &g, &memo, APIMemoMask_WallPolygon), NoError);
    const auto coords = HandleItems<API_Coord>(t(), memo.coords);
    const auto ends = HandleItems<int32_t>(t(), memo.pends);
    ASSERT_EQ(ends, (std::vector<int32_t>{0, 5, 10}));
    ASSERT_EQ(coords.size(), 11u);
    EXPECT_EQ(coords[1].x, coords[5].x);
    EXPECT_EQ(coords[6].x, 2.0);
    EXPECT_EQ(coords[6].y, coords[10].y);
    const HostElementRecord rec = Record("slab1");
    EXPECT_EQ(rec.slab.poly.nCoords, 10);
    EXPECT_EQ(rec.slab.poly.nSubPolys, 2);
    t().DisposeMemo(&memo);
}

// A change mask changes only the fields it marks; the type and GUID never change.
TEST_F(ModelTest, ChangeMasksChangeOnlyTheMarkedFields) {
    HostElementRecord rec = Record("bar1");
    const HostElementRecord was = rec;
    rec.object.pos = {9, 9};
    rec.object.angle = 2.0;
    rec.header.floorInd = 1;

    HostElementRecord posOnly{};
    HOST_ELEMENT_MASK_SET(posOnly, object, pos);
    const API_Guid g = rec.header.guid;
    ASSERT_EQ(t().ChangeElement(host.Token(), &g, &rec, &posOnly, nullptr, 0), NoError);
    HostElementRecord now = Record("bar1");
    EXPECT_EQ(now.object.pos.x, 9.0);
    EXPECT_EQ(now.object.angle, was.object.angle);
    EXPECT_EQ(now.header.floorInd, was.header.floorInd);

    HostElementRecord none{};
    ASSERT_EQ(t().ChangeElements(host.Token(), &g, 1, &rec, nullptr, &none), NoError);
    now = Record("bar1");
    EXPECT_EQ(now.object.angle, was.object.angle);

    HostElementRecord all;
    HOST_ELEMENT_MASK_SETFULL(all);
    rec.header.typeID = API_ObjectID;
    ASSERT_EQ(t().ChangeElements(host.Token(), &g, 1, &rec, nullptr, &all), NoError);
    now = Record("bar1");
    EXPECT_EQ(now.object.angle, 2.0);
    EXPECT_EQ(now.header.floorInd, 1);
    EXPECT_EQ(now.header.guid, g);

    // A full mask that names another type is refused; a mask that leaves the
    // type alone ignores it.
    rec.header.typeID = API_WallID;
    EXPECT_EQ(t().ChangeElements(host.Token(), &g, 1, &rec, nullptr, &all), APIERR_BADPARS);
    EXPECT_EQ(t().ChangeElement(host.Token(), &g, &rec, &posOnly, nullptr, 0), NoError);
}

// The parameters change through a memo with a zero change mask, and the
// element's other fields stay.
TEST_F(ModelTest, AZeroMaskWithAMemoChangesOnlyTheParameters) {
    const API_Guid g = G("bar1");
    HostElementMemo memo{};
    ASSERT_EQ(t().GetElementMemo(host.Token(), &g, &memo, APIMemoMask_AddPars), NoError);
    auto* recs = reinterpret_cast<API_AddParType*>(*memo.params);
    const auto n = static_cast<std::size_t>(t().HandleSize(memo.params)) / sizeof(API_AddParType);
    for (std::size_t i = 0; i < n; ++i)
        if (std::string(recs[i].name) == "strIronID")
            std::memcpy(recs[i].value.uStr, u"Z9", sizeof(u"Z9"));
    HostElementRecord rec = Record("bar1");
    rec.object.angle = 3.0;
    HostElementRecord none{};
    ASSERT_EQ(t().ChangeElements(host.Token(), &g, 1, &rec, &memo, &none), NoError);
    t().DisposeMemo(&memo);
    const Element& e = *p().Find(g);
    EXPECT_EQ(hostsim::FindParam(e.params, "strIronID")->TextUtf8(), "Z9");
    EXPECT_EQ(e.object.angle, 0.0);
}

// A wall's record change through a mask reaches its derived parts.
TEST_F(ModelTest, AWallChangeKeepsItsRecordAndCounts) {
    HostElementRecord rec = Record("wall3");
    const hostsim::ElementBody before = p().FindLabel("wall3")->bodies.at(0);
    EXPECT_FALSE(before.vertices.empty());
    EXPECT_EQ(rec.wall.openingCount, 1);
    EXPECT_EQ(rec.wall.composite, 1);
    rec.wall.thickness = 0.4;
    HostElementRecord mask{};
    HOST_ELEMENT_MASK_SET(mask, wall, thickness);
    const API_Guid g = rec.header.guid;
    ASSERT_EQ(t().ChangeElement(host.Token(), &g, &rec, &mask, nullptr, 0), NoError);
    const HostElementRecord now = Record("wall3");
    EXPECT_EQ(now.wall.thickness, 0.4);
    EXPECT_EQ(now.wall.openingCount, 1);
    EXPECT_EQ(now.wall.modelElemStructureType, API_CompositeStructure);
    // The body follows the record.
    const hostsim::ElementBody& after = p().FindLabel("wall3")->bodies.at(0);
    ASSERT_EQ(after.vertices.size(), before.vertices.size());
    bool moved = false;
    for (std::size_t i = 0; i < after.vertices.size(); ++i)
        moved = moved || after.vertices[i].x != before.vertices[i].x ||
                after.vertices[i].y != before.vertices[i].y;
    EXPECT_TRUE(moved);
}

// A wall's memo polygon is the host's own outline of its record: one closed
// contour of four corners, arcs on the two long faces of a curved wall.
TEST_F(ModelTest, AWallMemoCarriesItsOutline) {
    struct Case {
        const char* label;
        std::size_t arcs;
    };
    for (const Case c : {Case{"wall1", 0}, Case{"wall2", 2}, Case{"wall3", 0}}) {
        SCOPED_TRACE(c.label);
        HostElementMemo memo{};
        const API_Guid g = G(c.label);
        ASSERT_EQ(t().GetElementMemo(host.Token(), &g, &memo, APIMemoMask_WallPolygon), NoError);
        const auto coords = HandleItems<API_Coord>(t(), memo.coords);
        const auto arcs = HandleItems<API_PolyArc>(t(), memo.parcs);
        EXPECT_EQ(HandleItems<int32_t>(t(), memo.pends), (std::vector<int32_t>{0, 5}));
        ASSERT_EQ(coords.size(), 6u);
        EXPECT_EQ(coords[1].x, coords[5].x);
        EXPECT_EQ(coords[1].y, coords[5].y);
        ASSERT_EQ(arcs.size(), c.arcs);
        const HostElementRecord rec = Record(c.label);
        EXPECT_EQ(rec.wall.poly.nCoords, 5);
        EXPECT_EQ(rec.wall.poly.nArcs, static_cast<int32_t>(c.arcs));
        if (c.arcs == 2) {
            EXPECT_EQ(arcs[0].begIndex, 1);
            EXPECT_EQ(arcs[0].arcAngle, rec.wall.angle);
            EXPECT_EQ(arcs[1].begIndex, 3);
            EXPECT_EQ(arcs[1].arcAngle, -rec.wall.angle);
        }
        // Counter-clockwise: the shoelace area is positive.
        double area = 0;
        for (std::size_t i = 1; i < 5; ++i)
            area += coords[i].x * coords[i + 1].y - coords[i + 1].x * coords[i].y;
        EXPECT_GT(area, 0);
        t().DisposeMemo(&memo);
    }
}

// A change the host cannot build (a wall of no length) is refused and noted
// as the plug-in's misuse; the wall stays as it was.
TEST_F(ModelTest, AWallOfNoLengthIsRefused) {
    HostElementRecord rec = Record("wall1");
    const Element before = *p().FindLabel("wall1");
    rec.wall.endC = rec.wall.begC;
    const API_Guid g = rec.header.guid;
    EXPECT_EQ(t().ChangeElement(host.Token(), &g, &rec, nullptr, nullptr, 0), APIERR_BADPARS);
    EXPECT_TRUE(*p().FindLabel("wall1") == before);
    ASSERT_EQ(host.journal().misuse.size(), 1u);
    EXPECT_NE(host.journal().misuse[0].find("ChangeElement: wall"), std::string::npos)
        << host.journal().misuse[0];
}

// A memo's parameter records hold nothing but their fields: every byte the
// fields leave (the name's and text's tail, the rest of the value, padding)
// reads zero, as in a handle that came zero-filled.
TEST_F(ModelTest, MemoParameterRecordsAreZeroBeyondTheirFields) {
    const API_Guid g = G("bar1");
    HostElementMemo memo{};
    ASSERT_EQ(t().GetElementMemo(host.Token(), &g, &memo, APIMemoMask_AddPars), NoError);
    const auto* recs = reinterpret_cast<const API_AddParType*>(*memo.params);
    const auto n = static_cast<std::size_t>(t().HandleSize(memo.params)) / sizeof(API_AddParType);
    ASSERT_GT(n, 0u);
    for (std::size_t i = 0; i < n; ++i) {
        const API_AddParType& got = recs[i];
        API_AddParType want;
        std::memset(&want, 0, sizeof want);
        want.typeID = got.typeID;
        want.index = got.index;
        want.flags = got.flags;
        std::strncpy(want.name, got.name, API_NameLen - 1);
        want.dim1 = got.dim1;
        want.dim2 = got.dim2;
        want.typeMod = got.typeMod;
        if (got.typeMod == API_ParArray)
            want.value.array = got.value.array;
        else if (got.typeID == APIParT_CString)
            std::copy(got.value.uStr,
                      std::find(got.value.uStr, got.value.uStr + API_UAddParStrLen, 0),
                      want.value.uStr);
        else
            want.value.real = got.value.real;
        EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << got.name;
    }
    t().DisposeMemo(&memo);
}
