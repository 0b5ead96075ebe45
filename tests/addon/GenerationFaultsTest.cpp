// Generation and its update with each host service failing at each of its
// calls: every object the command places is whole (as without the fault:
// layer, outline, side, depth, holes, link, observation, plane record) or
// not placed and the user is told; the update leaves what it cannot
// recompute as it was and says so; nothing is misused or leaked.
#include "GenerationFixture.h"

#include "hostsim/ServiceNames.h"

#include <algorithm>
#include <optional>
#include <set>

namespace {

// What a generated object is on the model.
struct ObjectState {
    API_Guid guid = APINULLGuid;
    hostsim::Element element;
    API_Guid host = APINULLGuid; // the element linking it
    bool hostObserved = false;
    bool hasUserData = false;
    hostsim::UserData userData;

    // The object itself is equal (the GUID aside).
    bool SameObject(const ObjectState& o) const {
        hostsim::Element a = element, b = o.element;
        a.guid = b.guid = APINULLGuid;
        hostsim::UserData ua = userData, ub = o.userData;
        ua.guid = ub.guid = APINULLGuid;
        return a == b && hasUserData == o.hasUserData && ua == ub;
    }
    // ... and it follows the same element.
    bool SameAs(const ObjectState& o) const {
        return SameObject(o) && host == o.host && hostObserved == o.hostObserved;
    }
};

struct Command {
    const char* name;
    const char* answers;
    int32_t type;
    // User edits whose updates are checked; each is its own case.
    std::vector<const char*> edits;
};

// Each side click is for its wall: a wall that is not asked about leaves
// its click unused rather than handing it to the next wall.
const Command Commands[] = {
    {"slab",
     "select slab1\nsettings rf_mesh iPosition=1\nalert 1\n",
     API_SlabID,
     {"change slab1 level 3.3\n", "move slab1 1 2\n", "delete slab1\n"}},
    {"straight wall",
     "select wall1\nsettings rf_mesh iPosition=2 LayerPosY=0.03\npoint 2.5 0.5\nalert 1\n",
     API_WallID,
     {"move wall1 0 2\n", "delete wall1\n"}},
    {"curved wall",
     "select wall2\nsettings rf_mesh iPosition=2 LayerPosY=0.03\npoint 10 -1\nalert 1\n",
     API_WallID,
     {"change wall2 arcAngle 0.8\n"}},
    {"composite wall with a window",
     "select wall3\nsettings rf_rebar iPosition=3 LayerPosY=0.03\npoint 3 5.5\nalert 1\n",
     API_WallID,
     {"move wall3 1 0\n"}},
    {"roofs",
     "select roof1 roof2\nsettings rf_mesh iPosition=0\nalert 1\n",
     API_RoofID,
     {"change roof1 slope 0.6\n", "change roof2 level 3.2\n", "delete roof2\n"}},
    {"two walls",
     "select wall2 wall3\nsettings rf_mesh iPosition=2 LayerPosY=0.03\npoint 10 -1 for "
     "wall2\npoint 3 6.5 for wall3\nalert 1\n",
     API_WallID,
     {}},
};

// Services whose failure the plug-in cannot see or answer: giving memory
// back, the report that would tell the user; and a handle's size, whose
// failures are tried on their own below.
const std::set<std::string> Unanswerable = {"DisposeHandle",        "DisposeMemo",
                                            "DisposeRecordHandles", "DisposeAttributeDefs",
                                            "WriteReport",          "HandleSize"};

// The code a failing service answers: the general error, except where that
// is one of the service's own answers (an element without user data).
GSErrCode FaultCode(const std::string& service) {
    return service == "GetElementUserData" ? APIERR_MEMFULL : APIERR_GENERAL;
}

class GenerationFaultsTest : public GenerationTest {
  protected:
    void Fresh() {
        host().ResetProject();
        std::string error;
        ASSERT_TRUE(
            host().LoadProject(std::string(REBARION_EXAMPLES_DIR) + "/project.json", &error))
            << error;
        LoadLibrary();
        before_.clear();
        for (const auto& e : project().elements)
            before_.push_back(e.guid);
    }

    std::vector<ObjectState> Generated() {
        std::vector<ObjectState> out;
        for (const auto& e : project().elements) {
            if (e.type != API_ObjectID ||
                std::find(before_.begin(), before_.end(), e.guid) != before_.end())
                continue;
            ObjectState s;
            s.guid = e.guid;
            s.element = e;
            for (const auto& h : project().elements)
                for (const API_Guid& g : project().LinkedTo(h.guid))
                    if (g == e.guid)
                        s.host = h.guid;
            s.hostObserved = project().IsObserved(s.host);
            if (const hostsim::UserData* d = project().FindUserData(e.guid)) {
                s.hasUserData = true;
                s.userData = *d;
            }
            out.push_back(s);
        }
        return out;
    }

    void Create(const Command& c) {
        Answer(c.answers);
        CreateReinforcementForSelection(c.type);
    }

    // Plays user edits; the host's answers are not checked here.
    void Edit(const std::string& text) {
        std::vector<hostsim::ScenarioStep> steps;
        std::string error;
        ASSERT_TRUE(hostsim::ParseScenario(text, &steps, &error)) << error;
        std::ostringstream out;
        hostsim::RunScenario(host(), steps, out);
    }

    // Each call the plug-in made since the last reset, as the service (or
    // service with a code) and the call's number: the calls to fail one by one.
    std::vector<std::pair<std::string, int>> Calls() {
        std::vector<std::pair<std::string, int>> out;
        for (const hostsim::ServiceName& s : hostsim::ServiceNames()) {
            std::vector<std::string> names;
            if (s.codes.empty())
                names.push_back(s.name);
            for (const char* code : s.codes)
                names.push_back(std::string(s.name) + ":" + code);
            for (const std::string& n : names)
                if (Unanswerable.count(s.name) == 0)
                    for (int k = 1; k <= host().faults().Calls(n); ++k)
                        out.emplace_back(n, k);
        }
        return out;
    }

    // Nothing misused, leaked or asked twice.
    void ExpectClean(const std::string& what) {
        EXPECT_TRUE(journal().misuse.empty())
            << what << ": " << ::testing::PrintToString(journal().misuse);
        EXPECT_EQ(host().LiveHandles(), 0) << what << ": " << host().LeakReport();
        EXPECT_EQ(host().LiveMemos(), 0) << what << ": " << host().LeakReport();
        EXPECT_TRUE(journal().answerFailures.empty())
            << what << ": " << journal().answerFailures.front().text;
    }

    // The objects of `placed` as they are in `now` (by GUID); none when gone.
    static std::vector<std::optional<ObjectState>> Follow(const std::vector<ObjectState>& placed,
                                                          const std::vector<ObjectState>& now) {
        std::vector<std::optional<ObjectState>> out;
        for (const ObjectState& p : placed) {
            out.emplace_back();
            for (const ObjectState& n : now)
                if (n.guid == p.guid)
                    out.back() = n;
        }
        return out;
    }

    // Each handle-size call since the last reset.
    std::vector<std::pair<std::string, int>> SizeCalls() {
        std::vector<std::pair<std::string, int>> out;
        for (int k = 1; k <= host().faults().Calls("HandleSize"); ++k)
            out.emplace_back("HandleSize", k);
        return out;
    }

    // The command with each call (or each handle-size call) failing in turn: each object placed
    // is the next matching one of the command's clean result; one missing is
    // told.
    void ExpectEachPlacedObjectWholeOrTold(const Command& c, bool sizesOnly) {
        SCOPED_TRACE(c.name);
        Fresh();
        Create(c);
        const std::vector<ObjectState> reference = Generated();
        ASSERT_FALSE(reference.empty());
        ASSERT_TRUE(ReportTexts().empty()) << ::testing::PrintToString(ReportTexts());
        for (const auto& [service, k] : sizesOnly ? SizeCalls() : Calls()) {
            const std::string what = service + " call " + std::to_string(k);
            Fresh();
            host().faults().Inject(service, k, FaultCode(service));
            Create(c);
            const std::vector<ObjectState> made = Generated();
            // Each made object is the next matching one of the reference.
            std::size_t r = 0;
            for (const ObjectState& m : made) {
                while (r < reference.size() && !m.SameAs(reference[r]))
                    ++r;
                EXPECT_LT(r, reference.size()) << what << ": an object not whole";
                ++r;
            }
            if (made.size() < reference.size()) {
                EXPECT_FALSE(ReportTexts().empty()) << what << ": objects missing, untold";
            }
            if (!made.empty() && made.size() < reference.size() && !ReportTexts().empty()) {
                EXPECT_NE(ReportTexts().back().find("got no reinforcement"), std::string::npos)
                    << what << ": " << ::testing::PrintToString(ReportTexts());
            }
            ExpectClean(what);
        }
    }

    // The edit's update with each call (or each handle-size call) failing in
    // turn: each object is as without the fault or as it was before the edit,
    // and an object left behind is told.
    void ExpectEachUpdatedObjectFollowsOrStays(const Command& c, const char* edit, bool sizesOnly) {
        SCOPED_TRACE(std::string(c.name) + ": " + edit);
        Fresh();
        Create(c);
        const std::vector<ObjectState> placed = Generated();
        host().faults().Clear();
        journal().reports.clear();
        Edit(edit);
        const std::vector<std::optional<ObjectState>> reference = Follow(placed, Generated());
        ASSERT_TRUE(ReportTexts().empty()) << ::testing::PrintToString(ReportTexts());
        for (const auto& [service, k] : sizesOnly ? SizeCalls() : Calls()) {
            const std::string what = service + " call " + std::to_string(k);
            Fresh();
            Create(c);
            const std::vector<ObjectState> ours = Generated();
            ASSERT_EQ(ours.size(), placed.size()) << what;
            journal().reports.clear();
            host().faults().Inject(service, k, FaultCode(service));
            Edit(edit);
            const auto after = Follow(ours, Generated());
            bool behind = false;
            for (std::size_t i = 0; i < ours.size(); ++i) {
                const auto& ref = reference[i];
                const auto& got = after[i];
                if (!got.has_value() && !ref.has_value())
                    continue;
                if (got.has_value() && ref.has_value() && got->SameAs(*ref))
                    continue;
                if (got.has_value() && got->SameObject(ours[i])) {
                    behind = true;
                    continue;
                }
                ADD_FAILURE() << what << ": object " << i
                              << (got.has_value() ? " neither followed nor kept" : " deleted");
            }
            if (behind) {
                EXPECT_FALSE(ReportTexts().empty()) << what << ": objects left, untold";
            }
            ExpectClean(what);
        }
    }

    std::vector<API_Guid> before_;
};

std::string Name(const std::string& service, int k) {
    return service + " call " + std::to_string(k);
}

} // namespace

// The command: each object placed is the one the command places without the
// fault; an object missing is told.
TEST_F(GenerationFaultsTest, EachPlacedObjectIsWholeOrTold) {
    for (const Command& c : Commands)
        ExpectEachPlacedObjectWholeOrTold(c, false);
    Fresh();
}

// A handle whose size the host fails to give is checked against the counts
// its element's record gives: the memo polygon of a slab, a plane roof or a
// wall and the definition's parameter list are never read short. A list that
// comes without a count (a roof's skylights) is a failed read, not an empty
// one. One command per element kind.
TEST_F(GenerationFaultsTest, AFailedHandleSizeNeverPlacesPartOfAnObject) {
    const Command sized[] = {
        Commands[0],
        Commands[1],
        Commands[2],
        Commands[3],
        {"plane roof", "select roof1\nsettings rf_mesh iPosition=0\nalert 1\n", API_RoofID, {}},
        {"roof with a skylight",
         "select roof2\nsettings rf_mesh iPosition=0\nalert 1\n",
         API_RoofID,
         {}},
    };
    for (const Command& c : sized)
        ExpectEachPlacedObjectWholeOrTold(c, true);
    Fresh();
}

// The update after each edit: each object is as without the fault or as it
// was before the edit, and an object left behind is told.
TEST_F(GenerationFaultsTest, EachUpdatedObjectFollowsOrStaysAndIsTold) {
    for (const Command& c : Commands)
        for (const char* edit : c.edits)
            ExpectEachUpdatedObjectFollowsOrStays(c, edit, false);
    Fresh();
}

// The update with a handle size the host fails to give: the list of linked
// objects, the element's memo polygon and each object's parameters are never
// read or written short.
TEST_F(GenerationFaultsTest, AFailedHandleSizeNeverUpdatesPartOfAnObject) {
    const Command plane{
        "plane roof", "select roof1\nsettings rf_mesh iPosition=0\nalert 1\n", API_RoofID, {}};
    for (const Command* c : {&Commands[0], &Commands[1], &Commands[2], &Commands[3]})
        for (const char* edit : c->edits)
            ExpectEachUpdatedObjectFollowsOrStays(*c, edit, true);
    ExpectEachUpdatedObjectFollowsOrStays(plane, "change roof1 slope 0.6\n", true);
    Fresh();
}

// A failing size query answers -1: a definition array copied on that answer
// would be smaller than its dimensions. The copy stops instead, so no record
// the host would refuse as misuse is ever handed on, and the user is told.
TEST_F(GenerationFaultsTest, AnUnsizedDefinitionArrayIsNeverHandedOn) {
    const Command& slab = Commands[0];
    Fresh();
    Create(slab);
    const int calls = host().faults().Calls("HandleSize");
    ASSERT_GT(calls, 0);
    for (int k = 1; k <= calls; ++k) {
        const std::string what = Name("HandleSize", k);
        Fresh();
        host().faults().Inject("HandleSize", k, APIERR_GENERAL);
        Create(slab);
        EXPECT_TRUE(journal().misuse.empty())
            << what << ": " << ::testing::PrintToString(journal().misuse);
        if (Generated().empty()) {
            EXPECT_FALSE(ReportTexts().empty()) << what << ": nothing placed, untold";
        }
    }
    Fresh();
}
