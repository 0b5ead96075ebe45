// Databases, links, user data, defaults and the state before a change, as the
// service table answers them.
#include "FakePluginFixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Each helper asserts its service answered NoError, so a test fails at the call that went wrong
// rather than at a later comparison.
class DatabaseServicesTest : public FakePluginTest {
  protected:
    const HostNamedServices& T() { return host.Table(); }
    HostToken K() { return host.Token(); }

    // Copies name and ref with their terminating zero: u"B1" has length 2, so (2 + 1) * 2 = 6
    // bytes go in. Nothing checks that they fit the record's arrays. Returns the record as the
    // "NDAT" service left it.
    API_DatabaseInfo NewDetail(const char16_t* name, const char16_t* ref) {
        API_DatabaseInfo info{};
        info.typeID = APIWind_DetailID;
        std::memcpy(info.name, name, (std::char_traits<char16_t>::length(name) + 1) * 2);
        std::memcpy(info.ref, ref, (std::char_traits<char16_t>::length(ref) + 1) * 2);
        EXPECT_EQ(T().Database(K(), FourCC("NDAT"), &info, nullptr), NoError);
        return info;
    }
    // The count is the handle's size divided by one GUID's size, so a handle holding two GUIDs
    // gives two entries. The copy is skipped when there are none, and the handle is disposed here
    // so tests can expect no live handles at the end.
    std::vector<API_Guid> List(API_ElemTypeID type) {
        GSHandle h = nullptr;
        EXPECT_EQ(T().GetElementList(K(), type, &h, 0, 0), NoError);
        std::vector<API_Guid> out(static_cast<std::size_t>(T().HandleSize(h)) / sizeof(API_Guid));
        if (!out.empty())
            std::memcpy(out.data(), *h, out.size() * sizeof(API_Guid));
        T().DisposeHandle(h);
        return out;
    }
    // A 2 m wall along x with both slants at a right angle, made in whichever database is current;
    // the host writes the new element's GUID back into the header.
    API_Guid CreateWall() {
        HostElementRecord rec{};
        rec.header.typeID = API_WallID;
        rec.header.layer = 1;
        rec.wall.endC = {2, 0};
        rec.wall.thickness = 0.2;
        rec.wall.height = 3;
        rec.wall.slantAlpha = rec.wall.slantBeta = 1.5707963267948966;
        EXPECT_EQ(T().CreateElement(K(), &rec, nullptr), NoError);
        return rec.header.guid;
    }
};

// Elements made in a detail database are listed, read and found only there.
TEST_F(DatabaseServicesTest, ElementServicesSeeTheCurrentDatabase) {
    // Made before the switch below, so this wall belongs to the floor plan.
    const API_Guid planWall = CreateWall();
    API_DatabaseInfo detail = NewDetail(u"B1 beam", u"B1");
    API_DatabaseInfo current{};
    ASSERT_EQ(T().Database(K(), FourCC("GDAT"), &current, nullptr), NoError);
    EXPECT_EQ(current.typeID, APIWind_FloorPlanID);
    // Switching by Automate("CHWD") here and by Database("CHWD") below shows that both routes
    // change the current database.
    ASSERT_EQ(T().Automate(K(), FourCC("CHWD"), &detail, nullptr), NoError);
    const API_Guid detailWall = CreateWall();
    EXPECT_EQ(List(API_WallID), std::vector<API_Guid>{detailWall});
    HostElementRecord rec{};
    rec.header.guid = planWall;
    // An element of another database is unknown here: both reading and deleting it answer
    // APIERR_BADID.
    EXPECT_EQ(T().GetElement(K(), &rec), APIERR_BADID);
    EXPECT_EQ(T().DeleteElements(K(), &planWall, 1), APIERR_BADID);
    ASSERT_EQ(T().Database(K(), FourCC("GDAT"), &current, nullptr), NoError);
    EXPECT_EQ(current.typeID, APIWind_DetailID);
    EXPECT_EQ(std::u16string(current.ref), u"B1");
    EXPECT_EQ(host.project().DatabaseOf(detailWall), host.project().currentDatabase);

    // Only the type is set; naming the floor plan needs no id.
    API_DatabaseInfo plan{};
    plan.typeID = APIWind_FloorPlanID;
    ASSERT_EQ(T().Database(K(), FourCC("CHWD"), &plan, nullptr), NoError);
    EXPECT_EQ(List(API_WallID), std::vector<API_Guid>{planWall});

    // "GDDI" answers one GUID per detail database, and only "B1 beam" exists, so the handle holds
    // exactly one. That GUID then names the database for "GDBI".
    GSHandle ids = nullptr;
    ASSERT_EQ(T().Database(K(), FourCC("GDDI"), &ids, nullptr), NoError);
    ASSERT_EQ(T().HandleSize(ids), static_cast<int64_t>(sizeof(API_Guid)));
    API_DatabaseInfo info{};
    info.typeID = APIWind_DetailID;
    std::memcpy(&info.databaseUnId, *ids, sizeof(API_Guid));
    T().DisposeHandle(ids);
    ASSERT_EQ(T().Database(K(), FourCC("GDBI"), &info, nullptr), NoError);
    EXPECT_EQ(std::u16string(info.name), u"B1 beam");
    // None of these uses counts as misuse, and every handle was given back.
    EXPECT_TRUE(host.journal().misuse.empty());
    EXPECT_EQ(host.LiveHandles(), 0);
}

// UndoableCommand hands the body a single void pointer, so everything the body needs travels in
// this record.
struct StepData {
    const HostNamedServices* t;
    HostToken token;
    API_Guid wall, rebar;
    API_DatabaseInfo detail;
};

// Return codes are not checked; the test reads the results from the project afterwards. The 4
// bytes copied are u"C" and its terminator. The body disposes its own handle after setting the
// user data, yet the test still finds 12 bytes, so the host keeps its own copy. Switching to the
// new detail comes last, so the step ends inside it.
GSErrCode ChangeEverything(void* data) {
    auto* d = static_cast<StepData*>(data);
    d->detail.typeID = APIWind_DetailID;
    std::memcpy(d->detail.name, u"C", 4);
    d->t->Database(d->token, FourCC("NDAT"), &d->detail, nullptr);
    d->t->LinkElements(d->token, &d->wall, &d->rebar, 0);
    GSHandle h = d->t->NewHandle(12);
    API_ElementUserData u{0x57570001u, 0, h};
    d->t->SetElementUserData(d->token, &d->rebar, &u);
    d->t->DisposeHandle(h);
    d->t->AttachElementObserver(d->token, &d->wall, 0);
    d->t->Database(d->token, FourCC("CHWD"), &d->detail, nullptr);
    return NoError;
}

// Undo takes back databases, links, user data and observation together; a
// detail database that is gone is no longer current.
TEST_F(DatabaseServicesTest, UndoRestoresLinksUserDataAndDatabases) {
    // Fields are filled in declaration order; detail starts zeroed.
    StepData d{&T(), K(), CreateWall(), SelectedRebar(), {}};
    // The snapshot is compared with == after undo, so every part the step touched must come back
    // exactly.
    const hostsim::Model before = host.project().model();
    ASSERT_EQ(T().UndoableCommand(K(), u"step", &ChangeEverything, &d), NoError);
    EXPECT_EQ(host.project().details.size(), 1u);
    EXPECT_EQ(host.project().LinkedTo(d.wall), std::vector<API_Guid>{d.rebar});
    ASSERT_NE(host.project().FindUserData(d.rebar), nullptr);
    EXPECT_EQ(host.project().FindUserData(d.rebar)->bytes.size(), 12u);
    EXPECT_TRUE(host.project().IsObserved(d.wall));
    EXPECT_NE(host.project().currentDatabase, hostsim::kFloorPlanDatabaseId);
    // Undo removes the detail made in the step, and the current database falls back to the floor
    // plan with it.
    ASSERT_EQ(host.Undo(), NoError);
    EXPECT_TRUE(host.project().model() == before);
    EXPECT_EQ(host.project().currentDatabase, hostsim::kFloorPlanDatabaseId);
}

TEST_F(DatabaseServicesTest, UserDataComesBackAsItWasSet) {
    const API_Guid r = SelectedRebar();
    GSHandle h = T().NewHandle(48);
    std::memset(*h, 0xAB, 48);
    // Only dataSize bytes, 16 of the 48, are expected back; byte 15 is the last of them and still
    // 0xAB.
    API_ElementUserData set{0x57570100u, 16, h};
    ASSERT_EQ(T().SetElementUserData(K(), &r, &set), NoError);
    T().DisposeHandle(h);
    API_ElementUserData got{};
    ASSERT_EQ(T().GetElementUserData(K(), &r, &got), NoError);
    EXPECT_EQ(got.versionWord, 0x57570100u);
    EXPECT_EQ(got.dataSize, 16);
    EXPECT_EQ(T().HandleSize(got.dataHdl), 16);
    EXPECT_EQ(static_cast<unsigned char>((*got.dataHdl)[15]), 0xAB);
    T().DisposeHandle(got.dataHdl);
    // Added straight to the project with no user data, so the read is refused and leaves dataHdl
    // null.
    const API_Guid none = host.project().AddElement(API_SlabID);
    API_ElementUserData empty{};
    EXPECT_EQ(T().GetElementUserData(K(), &none, &empty), APIERR_GENERAL);
    EXPECT_EQ(empty.dataHdl, nullptr);
    EXPECT_TRUE(host.journal().misuse.empty());
    EXPECT_EQ(host.LiveHandles(), 0);
}

// Uses the host cannot make sense of are refused and noted as misuse.
TEST_F(DatabaseServicesTest, BadUsesAreRefusedLoudly) {
    const API_Guid r = SelectedRebar();
    const API_Guid ghost = {0xDEAD, 1, 2, 3, 4, {5, 6, 7, 8, 9, 10}};
    GSHandle h = T().NewHandle(8);
    // Claims 12 bytes from a handle of 8.
    API_ElementUserData big{1, 12, h};
    API_DatabaseInfo unknown{};
    unknown.typeID = APIWind_DetailID;
    unknown.databaseUnId = ghost;
    API_DatabaseInfo unterminated{};
    unterminated.typeID = APIWind_DetailID;
    // Every code unit is u'x', so the name has no terminator within its array.
    std::fill(std::begin(unterminated.name), std::end(unterminated.name), u'x');
    API_Box empty{1, 1, 1, 2};
    const struct {
        const char* what;
        GSErrCode answer;
        std::function<GSErrCode()> call;
    } cases[] = {
        {"bigger than its handle", APIERR_BADPARS,
         [&] { return T().SetElementUserData(K(), &r, &big); }},
        {"unknown element", APIERR_BADID, [&] { return T().LinkElements(K(), &r, &ghost, 0); }},
        {"unknown element", APIERR_BADID, [&] { return T().GetLinkedElements(K(), &ghost, &h); }},
        {"linked to itself", APIERR_BADPARS, [&] { return T().LinkElements(K(), &r, &r, 0); }},
        {"no database of type 3", APIERR_BADID,
         [&] { return T().Database(K(), FourCC("CHWD"), &unknown, nullptr); }},
        {"no database of type 3", APIERR_BADID,
         [&] { return T().Database(K(), FourCC("GDBI"), &unknown, nullptr); }},
        {"not terminated", APIERR_BADPARS,
         [&] { return T().Database(K(), FourCC("NDAT"), &unterminated, nullptr); }},
        {"is empty or not finite", APIERR_BADPARS,
         [&] { return T().Automate(K(), FourCC("ZOOM"), &empty, nullptr); }},
    };
    // The journal is cleared before each call, so each case must add exactly one note whose text
    // contains its phrase.
    for (const auto& c : cases) {
        host.journal().misuse.clear();
        EXPECT_EQ(c.call(), c.answer) << c.what;
        ASSERT_EQ(host.journal().misuse.size(), 1u) << c.what;
        EXPECT_NE(host.journal().misuse[0].find(c.what), std::string::npos)
            << host.journal().misuse[0];
    }
    // After every refusal, no user data or detail database was left behind.
    T().DisposeHandle(h);
    EXPECT_TRUE(host.project().userData.empty());
    EXPECT_TRUE(host.project().details.empty());
}

TEST_F(DatabaseServicesTest, ZoomResetAndModelOffset) {
    const API_Box box{0, 0, 4, 3};
    // The const_cast is there only because Automate takes a non-const pointer.
    ASSERT_EQ(T().Automate(K(), FourCC("ZOOM"), const_cast<API_Box*>(&box), nullptr), NoError);
    EXPECT_EQ(host.project().zoom.xMax, 4.0);
    // "RZOM" sets the stored zoom back to zeros.
    ASSERT_EQ(T().Database(K(), FourCC("RZOM"), nullptr, nullptr), NoError);
    EXPECT_EQ(host.project().zoom.xMax, 0.0);
    API_Coord offset{};
    ASSERT_EQ(T().Database(K(), FourCC("GOFS"), &offset, nullptr), NoError);
    EXPECT_EQ(offset.x, host.project().modelOffset.x);
    EXPECT_EQ(offset.y, host.project().modelOffset.y);
}

TEST_F(DatabaseServicesTest, PreviousStateOnlyInsideANotification) {
    HostElementRecord rec{};
    // Called outside any notification, so there is no earlier state to answer.
    EXPECT_EQ(T().GetPreviousElement(K(), &rec, nullptr, 0, nullptr), APIERR_GENERAL);
}

TEST_F(DatabaseServicesTest, SkylightsAreConnectedToTheirRoof) {
    hostsim::Project& p = host.project();
    const API_Guid roof = p.AddElement(API_RoofID);
    const API_Guid sky = p.AddElement(API_SkylightID);
    // The owner is set directly on the project, bypassing the services; the second skylight has no
    // owner, so only this one is connected.
    p.Find(sky)->skylight.owner = roof;
    p.AddElement(API_SkylightID); // in no roof
    GSHandle h = nullptr;
    ASSERT_EQ(T().GetConnectedElements(K(), &roof, API_SkylightID, &h, 0, 0, nullptr), NoError);
    ASSERT_EQ(T().HandleSize(h), static_cast<int64_t>(sizeof(API_Guid)));
    EXPECT_TRUE(*reinterpret_cast<API_Guid*>(*h) == sky);
    T().DisposeHandle(h);
}

// The object tool's default: what is changed is what the next read answers;
// a change with neither memo nor mask is refused.
TEST_F(DatabaseServicesTest, DefaultsKeepTheirChanges) {
    const int32_t part = host.project().FindPart("rf_rebar")->index;
    HostElementRecord rec{}, mask{};
    rec.header.typeID = API_ObjectID;
    rec.object.libInd = part;
    rec.object.xRatio = 2.5;
    HOST_ELEMENT_MASK_SET(mask, object, libInd);
    // With neither memo nor mask the change is refused with APIERR_NOMEMOMASK.
    EXPECT_EQ(T().ChangeElementDefaults(K(), &rec, nullptr, nullptr), APIERR_NOMEMOMASK);
    // Only libInd is in the mask, so xRatio 2.5 is not applied and the next read still answers
    // 1.0.
    ASSERT_EQ(T().ChangeElementDefaults(K(), &rec, nullptr, &mask), NoError);
    HostElementRecord got{};
    got.header.typeID = API_ObjectID;
    HostElementMemo memo{};
    ASSERT_EQ(T().GetElementDefaults(K(), &got, &memo), NoError);
    EXPECT_EQ(got.object.libInd, part);
    EXPECT_EQ(got.object.xRatio, 1.0); // not in the mask
    // Disposing the memo returns its handles, leaving no live handles.
    T().DisposeMemo(&memo);
    EXPECT_EQ(host.LiveHandles(), 0);
}

} // namespace
