// Detail drawings of complex elements: the link record, the drawing's name and
// reference, the copies made on creation and matched on rewrite, run against
// the stand-in host.
#include "AddonHost.h"

#include "complex/DetailCopyPlan.h"
#include "complex/DetailDrawing.h"
#include "host/HostCalls.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

using Complex::DetailCopyLink;

API_Guid G(uint32_t n) {
    API_Guid g = APINULLGuid;
    g.time_low = n;
    return g;
}

// The encoded record holds three 16-byte GUIDs, 48 bytes in all. Sizes 0, 16 and 47 are each
// refused, and a null buffer is refused even at the full size.
TEST(DetailCopyLinkRecord, KeepsThreeGuidsAndRefusesAShortRecord) {
    const DetailCopyLink link{G(1), G(2), G(3)};
    const Complex::DetailCopyLinkBytes bytes = Complex::EncodeDetailCopyLink(link);
    // The copy GUID sits at offset 16, right after the piece GUID, so the layout is piece, copy,
    // detail database.
    EXPECT_EQ(std::memcmp(bytes.data() + 16, &link.copyGuid, 16), 0);
    for (int64_t size : {0, 16, 47}) {
        // The G(9) filler shows that a refused decode leaves the output untouched rather than
        // half-written.
        DetailCopyLink read{G(9), G(9), G(9)};
        EXPECT_FALSE(Complex::DecodeDetailCopyLink(bytes.data(), size, &read)) << size;
        EXPECT_EQ(read.pieceGuid, G(9)) << size;
    }
    DetailCopyLink read;
    ASSERT_TRUE(Complex::DecodeDetailCopyLink(bytes.data(), 48, &read));
    EXPECT_EQ(read.pieceGuid, G(1));
    EXPECT_EQ(read.copyGuid, G(2));
    EXPECT_EQ(read.detailDatabaseId, G(3));
    EXPECT_FALSE(Complex::DecodeDetailCopyLink(nullptr, 48, &read));
}

// Copies are matched to pieces by the GUID in their record, not by position.
TEST(DetailCopyPlanning, UpdatesDeletesAndCreates) {
    using Links = std::vector<std::optional<API_Guid>>;
    using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
    // Each case gives the pieces in the plan and the piece GUID read from each copy, where nullopt
    // means the copy has no record. It then gives the expected (copy index, piece index) updates,
    // the copy indexes to delete and the piece indexes to create.
    const struct {
        const char* what;
        std::vector<API_Guid> pieces;
        Links copies;
        Pairs updates;
        std::vector<std::size_t> deletes, creates;
    } cases[] = {
        {"same pieces", {G(1), G(2)}, {G(2), G(1)}, {{0, 1}, {1, 0}}, {}, {}},
        {"a piece gone", {G(1)}, {G(1), G(2)}, {{0, 0}}, {1}, {}},
        {"a new piece", {G(1), G(3)}, {G(1)}, {{0, 0}}, {}, {1}},
        {"two copies of one piece", {G(1)}, {G(1), G(1)}, {{0, 0}}, {1}, {}},
        {"copies without a record", {G(1)}, {std::nullopt, G(1), std::nullopt}, {{1, 0}}, {}, {}},
        {"empty drawing", {G(1), G(2)}, {}, {}, {}, {0, 1}},
    };
    // Traces from the table: with "same pieces", copy 0 names G(2), so it updates piece 1. With
    // "two copies of one piece", only the first copy is kept and copy 1 is deleted. Copies without
    // a record are neither updated nor deleted.
    for (const auto& c : cases) {
        const Complex::DetailCopyPlan plan = Complex::PlanDetailCopies(c.pieces, c.copies);
        Pairs updates;
        // The updates are turned into plain pairs, so they compare with the table in the plan's
        // own order.
        for (const auto& u : plan.updates)
            updates.emplace_back(u.copy, u.piece);
        EXPECT_EQ(updates, c.updates) << c.what;
        EXPECT_EQ(plan.deletes, c.deletes) << c.what;
        EXPECT_EQ(plan.creates, c.creates) << c.what;
    }
}

TEST(DetailDatabaseInfo, NameAndReferenceComeFromTheIdAsItStands) {
    API_DatabaseInfo info;
    // The 0x55 filling makes any field that Fill leaves unset show up as garbage instead of
    // passing as zero.
    std::memset(&info, 0x55, sizeof info);
    // The ID's %s and %d end up literally in the name and reference, so the ID is never used as a
    // format string.
    Complex::FillDetailDatabaseInfo("B%s%d", "beam", &info);
    EXPECT_EQ(info.typeID, APIWind_DetailID);
    EXPECT_EQ(info.databaseUnId, APINULLGuid);
    EXPECT_EQ(std::u16string(info.name), u"B%s%d beam");
    EXPECT_EQ(std::u16string(info.ref), u"B%s%d");
    EXPECT_TRUE(Complex::DetailReferenceIs(info, "B%s%d"));
    // Reference matching is case-sensitive and needs the whole ID: neither "b%s%d" nor the prefix
    // "B%s" matches.
    EXPECT_FALSE(Complex::DetailReferenceIs(info, "b%s%d"));
    EXPECT_FALSE(Complex::DetailReferenceIs(info, "B%s"));

    // A longer ID is cut to the host's limit and still found by its reference.
    const std::string longId(400, 'K');
    // The 400-character ID becomes a 255-unit reference, and the name ("K"×400 + " column") is cut
    // to 255 as well. DetailReferenceIs still accepts the uncut ID, so the comparison applies the
    // same cut.
    Complex::FillDetailDatabaseInfo(longId.c_str(), "column", &info);
    EXPECT_EQ(std::u16string(info.ref).size(), 255u);
    EXPECT_EQ(std::u16string(info.name).size(), 255u);
    EXPECT_TRUE(Complex::DetailReferenceIs(info, longId.c_str()));
}

// x and y are minimised separately: x comes from b (10) and y from a (4), a corner that no single
// piece has. c's (11, 5) is never the smallest.
TEST(DetailPlanCorner, TakesTheSmallestBoundsOfAllPieces) {
    Cutlist::IronGroups groups;
    Cutlist::IronProperties a, b, c;
    a.guid = G(1);
    a.boundsMin[0] = 12, a.boundsMin[1] = 4;
    b.guid = G(2);
    b.boundsMin[0] = 10, b.boundsMin[1] = 7;
    c.guid = G(3);
    c.boundsMin[0] = 11, c.boundsMin[1] = 5;
    groups.Push(std::make_unique<Cutlist::IronArrayByProperty>(a, "1"));
    groups[0]->members.Push(std::make_unique<Cutlist::IronProperties>(a));
    groups[0]->members.Push(std::make_unique<Cutlist::IronProperties>(c));
    groups.Push(std::make_unique<Cutlist::IronArrayByProperty>(b, "2"));
    groups[1]->members.Push(std::make_unique<Cutlist::IronProperties>(b));
    const API_Coord corner = Complex::DetailPlanCorner(groups);
    EXPECT_EQ(corner.x, 10);
    EXPECT_EQ(corner.y, 4);
    // Piece GUIDs are listed member by member, group by group: group 0 holds a and c, group 1
    // holds b.
    EXPECT_EQ(Complex::DetailPieceGuids(groups), (std::vector<API_Guid>{G(1), G(3), G(2)}));
    const Cutlist::IronGroups none;
    // With no groups the corner's x is 0.
    EXPECT_EQ(Complex::DetailPlanCorner(none).x, 0);
}

// Three bars in the plan; the detail drawing is made and matched through the
// add-on's code against the host.
class DetailDrawingTest : public AddonTest {
  protected:
    // Piece i sits at (10+i, 4+2i) with level 1.5+i, and every piece is in group G(77). With the
    // corner at (10, 4), the copies are expected at (i, 2i).
    void SetUp() override {
        AddonTest::SetUp();
        LoadLibrary();
        for (int i = 0; i < 3; ++i) {
            pieces.push_back(AddRebar());
            hostsim::Element* e = project().Find(pieces.back());
            e->object.pos = {10.0 + i, 4.0 + 2 * i};
            e->object.level = 1.5 + i;
            e->group = G(77);
        }
    }

    // The fixed suffix "beam" gives drawing names such as "B1 beam". The last argument is the name
    // of the undo step.
    bool Create(const char* id = "B1") {
        return Complex::CreateDetailDrawing(id, "beam", pieces, corner,
                                            "[morvex] Reinforcement beam");
    }
    // Runs the matching inside an undoable command, as the edit does.
    bool Match(const char* id = "B1") {
        // The body is a captureless lambda converted to a plain callback taking void*. Call
        // carries the capturing match across that pointer and takes its answer back.
        struct Call {
            std::function<bool()> run;
            bool answer = false;
        } call{[&] { return Complex::MatchDetailCopies(id, "beam", pieces, corner); }};
        auto body = [](void* d) -> GSErrCode {
            auto* c = static_cast<Call*>(d);
            c->answer = c->run();
            return NoError;
        };
        // The command itself must succeed; the match's own answer is returned separately.
        EXPECT_EQ(HostUndoableCommand(u"edit", body, &call), NoError);
        return call.answer;
    }
    // at() fails loudly on a drawing that does not exist.
    hostsim::Database& Drawing(std::size_t i = 0) { return project().details.at(i); }
    // The piece the copy's record names (null GUID without a whole record).
    API_Guid LinkedPiece(const API_Guid& copy) {
        // A missing record or one shorter than 48 bytes yields the null GUID, so hand-placed
        // elements never match a real piece.
        const hostsim::UserData* u = project().FindUserData(copy);
        DetailCopyLink link;
        if (u == nullptr || !Complex::DecodeDetailCopyLink(
                                u->bytes.data(), static_cast<int64_t>(u->bytes.size()), &link))
            return APINULLGuid;
        return link.pieceGuid;
    }
    // The scan returns the first element in the drawing whose record names the piece, or null if
    // there is none.
    const hostsim::Element* CopyOf(const API_Guid& piece, std::size_t drawing = 0) {
        for (const hostsim::Element& e : Drawing(drawing).elements)
            if (LinkedPiece(e.guid) == piece)
                return &e;
        return nullptr;
    }
    // Moves a plan object into the drawing, as if placed there by hand.
    API_Guid PlaceInDrawing(const API_Guid& guid) {
        // The element keeps its GUID and gets no record from this move. Tests add one afterwards
        // where they need it.
        hostsim::Element gone;
        EXPECT_TRUE(project().RemoveElement(guid, &gone));
        Drawing().elements.push_back(gone);
        return guid;
    }

    std::vector<API_Guid> pieces;
    API_Coord corner{10.0, 4.0};
};

TEST_F(DetailDrawingTest, CreationCopiesThePiecesToTheOriginWithTheirLinks) {
    ASSERT_TRUE(Create());
    ASSERT_EQ(project().details.size(), 1u);
    EXPECT_EQ(Drawing().name, "B1 beam");
    EXPECT_EQ(Drawing().ref, "B1");
    // After creation the floor plan is current again, not the new drawing.
    EXPECT_EQ(project().currentDatabase, hostsim::kFloorPlanDatabaseId);
    ASSERT_EQ(Drawing().elements.size(), 3u);
    API_DatabaseInfo found{};
    ASSERT_TRUE(Complex::FindDetailDrawing("B1", &found));
    for (int i = 0; i < 3; ++i) {
        const hostsim::Element* copy = CopyOf(pieces[i]);
        ASSERT_NE(copy, nullptr) << i;
        // Piece 2 at (12, 8), less the corner (10, 4), gives a copy at (2, 4). The level is copied
        // unchanged.
        EXPECT_DOUBLE_EQ(copy->object.pos.x, i);
        EXPECT_DOUBLE_EQ(copy->object.pos.y, 2.0 * i);
        EXPECT_DOUBLE_EQ(copy->object.level, 1.5 + i);
        // The copies lose the pieces' group G(77).
        EXPECT_EQ(copy->group, APINULLGuid);
        EXPECT_EQ(copy->object.libInd, project().Find(pieces[i])->object.libInd);
        // The piece's own values; those its script derives from the place differ.
        EXPECT_EQ(copy->params.size(), project().Find(pieces[i])->params.size());
        for (const char* name : {"strIronID", "ironType", "ironData", "iPosition", "bOnlyOneBar"})
            EXPECT_TRUE(*hostsim::FindParam(copy->params, name) ==
                        *hostsim::FindParam(project().Find(pieces[i])->params, name))
                << name;
        const hostsim::UserData* u = project().FindUserData(copy->guid);
        // Each copy's record is stored with the version word the add-on expects when reading.
        EXPECT_EQ(u->version, Complex::DetailCopyLinkVersionWord);
        DetailCopyLink link;
        ASSERT_TRUE(Complex::DecodeDetailCopyLink(u->bytes.data(), 48, &link));
        EXPECT_EQ(link.copyGuid, copy->guid);
        EXPECT_EQ(link.detailDatabaseId, found.databaseUnId);
        // The pieces in the plan stay where they were and carry no record.
        EXPECT_DOUBLE_EQ(project().Find(pieces[i])->object.pos.x, 10.0 + i);
        EXPECT_EQ(project().FindUserData(pieces[i]), nullptr);
    }
    // The copies are made inside one undo step carrying the name passed by Create.
    ASSERT_FALSE(journal().undoSteps.empty());
    EXPECT_EQ(journal().undoSteps.back().name, "[morvex] Reinforcement beam");
    EXPECT_TRUE(journal().misuse.empty());
    // No handle is left alive after creation.
    EXPECT_EQ(host().LiveHandles(), 0);
}

TEST_F(DetailDrawingTest, AFailedDrawingIsReportedAndMakesNoCopies) {
    // The first call that creates a database fails, so no drawing exists, no undo step is made and
    // the plan keeps its three pieces.
    host().faults().Inject("Database:NDAT", 1, APIERR_GENERAL);
    EXPECT_FALSE(Create());
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Can not create detail drawing!"});
    EXPECT_TRUE(project().details.empty());
    EXPECT_EQ(project().elements.size(), 3u);
    EXPECT_TRUE(journal().undoSteps.empty());
}

// The window current before is current again on every way out; copies are
// never made where the switch did not lead.
TEST_F(DetailDrawingTest, TheFormerWindowIsCurrentAgainOnEveryWayOut) {
    // Each pass rebuilds the project by calling SetUp again. It then makes a drawing "X" first, so
    // "B2" is Drawing(1). The first entry injects nothing and expects success.
    for (const char* fault : {"", "UndoableCommand", "Automate:CHWD"}) {
        project().Clear();
        pieces.clear();
        SetUp();
        API_DatabaseInfo other{};
        Complex::FillDetailDatabaseInfo("X", "column", &other);
        ASSERT_EQ(ACAPI_Database(FourCC("NDAT"), &other), NoError);
        const int32_t before = project().currentDatabase;
        if (*fault)
            host().faults().Inject(fault, 1, APIERR_GENERAL);
        // Creation must fail exactly when a fault is injected.
        EXPECT_EQ(Create("B2"), *fault == 0) << fault;
        EXPECT_EQ(project().currentDatabase, before) << fault;
        EXPECT_EQ(project().elements.size(), 3u) << fault;
        EXPECT_TRUE(Drawing(0).elements.empty()) << fault;
        // On a fault the B2 drawing still exists, but no copy reaches it or the X drawing.
        EXPECT_EQ(Drawing(1).elements.size(), *fault ? 0u : 3u) << fault;
        host().faults().Clear();
    }
}

// A piece that cannot be read, a copy the host refuses and a record whose
// handle cannot be made each fail the drawing as a whole, in words: the
// copies' command is taken back and the former window is current again.
TEST_F(DetailDrawingTest, AFailureForOnePieceFailsTheWholeDrawing) {
    const struct {
        const char* service;
        const char* message;
    } cases[] = {{"GetElement", "Error while reading the element!"},
                 {"GetElementMemo", "Error while reading the element!"},
                 {"CreateElement", "Error while creating the object!"},
                 {"NewHandle", "Error while creating the object!"},
                 {"SetElementUserData", "Error while creating the object!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        project().Clear();
        pieces.clear();
        journal().reports.clear();
        SetUp();
        // The fault hits the service's second call, so some work succeeds first. An empty drawing
        // afterwards shows that the copies already made are taken back.
        host().faults().Inject(c.service, 2, APIERR_MEMFULL);
        EXPECT_FALSE(Create());
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{c.message});
        // The drawing itself stays, only emptied.
        ASSERT_EQ(project().details.size(), 1u);
        EXPECT_TRUE(Drawing().elements.empty());
        EXPECT_EQ(project().currentDatabase, hostsim::kFloorPlanDatabaseId);
        // Handles and memos are all released on every failure path.
        EXPECT_EQ(host().LiveHandles(), 0);
        EXPECT_EQ(host().LiveMemos(), 0);
        host().faults().Clear();
    }
}

TEST_F(DetailDrawingTest, TheDrawingIsFoundByItsReferenceAfterARename) {
    ASSERT_TRUE(Create());
    // Only the name changes; the reference "B1" stays as it was.
    Drawing().name = "my own name";
    API_DatabaseInfo found{};
    ASSERT_TRUE(Complex::FindDetailDrawing("B1", &found));
    EXPECT_EQ(std::u16string(found.name), u"my own name");
    EXPECT_FALSE(Complex::FindDetailDrawing("b1", &found));
    // A failed read of a drawing's info makes the look-up answer false rather than match wrongly.
    host().faults().Inject("Database:GDDI", 1, APIERR_GENERAL);
    EXPECT_FALSE(Complex::FindDetailDrawing("B1", &found));

    // The rewrite works in the renamed drawing and makes no new one.
    ASSERT_TRUE(Match());
    EXPECT_EQ(project().details.size(), 1u);
    EXPECT_EQ(Drawing().elements.size(), 3u);
}

// A copy's record whose handle size the host fails to give (answered as -1)
// is a failed read, never a copy without a record, which would get a
// second copy beside it.
TEST_F(DetailDrawingTest, AnUnsizedCopyRecordIsAFailedRead) {
    ASSERT_TRUE(Create());
    const API_Guid copy = CopyOf(pieces[0])->guid;
    Complex::DetailCopyLink link;
    // The record reads as Whole before the fault, so Failed below comes from the size call alone.
    ASSERT_EQ(Complex::ReadDetailCopyLink(copy, &link), Complex::DetailCopyLinkRead::Whole);
    host().faults().Inject("HandleSize", 1, APIERR_GENERAL);
    EXPECT_EQ(Complex::ReadDetailCopyLink(copy, &link), Complex::DetailCopyLinkRead::Failed);
    // No fault is left unfired, which proves the read really asked for the handle size.
    EXPECT_TRUE(host().faults().Unfired().empty());
    host().faults().Clear();
}

// The list of detail databases is sized once: a size the host fails to give
// later never ends the look-up early, which would make a second drawing of
// the ID.
TEST_F(DetailDrawingTest, TheDrawingListIsSizedOnce) {
    ASSERT_TRUE(Create("B1"));
    ASSERT_TRUE(Create("B2"));
    ASSERT_EQ(project().details.size(), 2u);
    // The fault hits the second size call, which a per-step re-sizing would make. Finding B2, the
    // second drawing, shows the list is sized only once.
    host().faults().Inject("HandleSize", 2, APIERR_GENERAL);
    API_DatabaseInfo found{};
    EXPECT_TRUE(Complex::FindDetailDrawing("B2", &found));
    host().faults().Clear();
}

TEST_F(DetailDrawingTest, ARewriteUpdatesDeletesAndAddsCopies) {
    ASSERT_TRUE(Create());
    const API_Guid keptCopy = CopyOf(pieces[0])->guid;
    const API_Guid movedCopy = CopyOf(pieces[1])->guid;
    const API_Guid goneCopy = CopyOf(pieces[2])->guid;
    // Left alone: a hand-placed bar without a record, one with a short record,
    // a line; deleted: a second copy of piece 0.
    const API_Guid byHand = PlaceInDrawing(AddRebar());
    const API_Guid shortRecord = PlaceInDrawing(AddRebar());
    {
        // The 47 bytes start with piece 0's GUID but are one byte short of a record, so the copy
        // is left alone rather than matched.
        std::vector<unsigned char> bytes(47, 0);
        std::memcpy(bytes.data(), &pieces[0], 16);
        project().SetUserData(shortRecord, Complex::DetailCopyLinkVersionWord, bytes);
    }
    const API_Guid line = PlaceInDrawing(project().AddElement(API_LineID));
    const API_Guid twin = PlaceInDrawing(AddRebar());
    {
        // twin's whole record names piece 0, like keptCopy, which comes earlier in the drawing.
        // twin is therefore the second copy and gets deleted.
        const Complex::DetailCopyLinkBytes b = Complex::EncodeDetailCopyLink({pieces[0], twin, {}});
        project().SetUserData(twin, Complex::DetailCopyLinkVersionWord, {b.begin(), b.end()});
    }

    // The piece moved to (15, 9), less the corner (10, 4), puts its copy at (5, 5), and the copy
    // keeps its GUID.
    project().Find(pieces[1])->object.pos = {15.0, 9.0};
    const API_Guid added = AddRebar();
    // The added piece at (20, 4) gives a new copy at x = 10.
    project().Find(added)->object.pos = {20.0, 4.0};
    project().Find(added)->group = G(78);
    // Piece 2 is dropped from the list, so its copy goes.
    pieces = {pieces[0], pieces[1], added};
    ASSERT_TRUE(Match());

    EXPECT_EQ(project().currentDatabase, hostsim::kFloorPlanDatabaseId);
    const hostsim::Database& d = Drawing();
    std::vector<API_Guid> left;
    for (const hostsim::Element& e : d.elements)
        left.push_back(e.guid);
    auto has = [&](const API_Guid& g) {
        return std::find(left.begin(), left.end(), g) != left.end();
    };
    EXPECT_TRUE(has(keptCopy) && has(movedCopy) && has(byHand) && has(shortRecord) && has(line));
    EXPECT_FALSE(has(goneCopy));
    EXPECT_FALSE(has(twin));
    // Six elements remain: the two matched copies, byHand, shortRecord, the line and the new copy.
    EXPECT_EQ(left.size(), 6u);
    EXPECT_EQ(CopyOf(pieces[1])->guid, movedCopy);
    EXPECT_DOUBLE_EQ(CopyOf(pieces[1])->object.pos.x, 5.0);
    EXPECT_DOUBLE_EQ(CopyOf(pieces[1])->object.pos.y, 5.0);
    const hostsim::Element* newCopy = CopyOf(added);
    ASSERT_NE(newCopy, nullptr);
    EXPECT_DOUBLE_EQ(newCopy->object.pos.x, 10.0);
    // Unlike on creation, a copy added by a rewrite keeps the piece's group.
    EXPECT_EQ(newCopy->group, project().Find(added)->group);
    EXPECT_EQ(project().FindUserData(byHand), nullptr);
    EXPECT_TRUE(journal().misuse.empty());
    EXPECT_EQ(host().LiveHandles(), 0);
}

TEST_F(DetailDrawingTest, ANewIdMakesANewDrawingAndLeavesTheOldOne) {
    ASSERT_TRUE(Create());
    const hostsim::ElementList old = Drawing().elements;
    // An ID with no drawing gets a new one. The old drawing's elements stay exactly as they were.
    ASSERT_TRUE(Match("B7"));
    ASSERT_EQ(project().details.size(), 2u);
    EXPECT_TRUE(Drawing(0).elements == old);
    EXPECT_EQ(Drawing(1).name, "B7 beam");
    EXPECT_EQ(Drawing(1).elements.size(), 3u);
    ASSERT_NE(CopyOf(pieces[2], 1), nullptr);
}

TEST_F(DetailDrawingTest, ARewriteThatCannotReachTheDrawingAnswersFalse) {
    ASSERT_TRUE(Create());
    const hostsim::ElementList old = Drawing().elements;
    // Either fault leaves the drawing, the plan and the current window unchanged, and the match
    // answers false.
    for (const char* fault : {"GetElementList", "Automate:CHWD"}) {
        host().faults().Inject(fault, 1, APIERR_GENERAL);
        EXPECT_FALSE(Match()) << fault;
        EXPECT_EQ(project().currentDatabase, hostsim::kFloorPlanDatabaseId) << fault;
        EXPECT_TRUE(Drawing().elements == old) << fault;
        EXPECT_EQ(project().elements.size(), 3u) << fault;
        host().faults().Clear();
    }
    // These failures are not reported in words.
    EXPECT_TRUE(ReportTexts().empty());

    // A drawing that cannot be made is reported; the rewrite goes on.
    host().faults().Inject("Database:NDAT", 1, APIERR_GENERAL);
    // When the drawing cannot be made, the match still answers true after the report, and no
    // drawing is added.
    EXPECT_TRUE(Match("B9"));
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Can not create detail drawing!"});
    EXPECT_EQ(project().details.size(), 1u);
}

} // namespace
