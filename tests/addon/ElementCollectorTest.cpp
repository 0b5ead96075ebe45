/*
 * Tests ElementCollector on the simulated host project. SetUp builds walls on the ground floor, on
 * an upper story and on a hidden layer, plus a slab and a library rebar object. Each test then
 * builds a collector from a type filter, a mode and load flags, calls Collect and compares the
 * gathered guids, in order. Faults injected into named host services show how a failed selection
 * fetch, element read or element list shapes the result. The GetElement tests check that each
 * handed-out element owns its record and memo, leaving no live memos or handles behind.
 */
#include "AddonHost.h"

#include "host/ElementCollector.h"

namespace {

// Copies the collector's guids into a std::vector so EXPECT_EQ compares whole ordered lists.
std::vector<API_Guid> Collected(const ElementCollector& collector) {
    return std::vector<API_Guid>(collector.guids.begin(), collector.guids.end());
}

// Keeps the brace list's order; the whole-drawing tests expect elements grouped in filter order.
GS::VAArray<API_ElemTypeID> Types(std::initializer_list<API_ElemTypeID> types) {
    GS::VAArray<API_ElemTypeID> filter;
    for (API_ElemTypeID t : types)
        filter.Push(t);
    return filter;
}

class ElementCollectorTest : public AddonTest {
  protected:
    // The expected lists below follow this creation order; the second and third AddElement
    // arguments place wall, upperWall and hiddenWall on different layers and stories.
    void SetUp() override {
        AddonTest::SetUp();
        hiddenLayer = project().AddLayer("hidden", false, true);
        upperStory = project().AddStory("first floor", 3.0);
        wall = project().AddElement(API_WallID, 1, 0);
        upperWall = project().AddElement(API_WallID, 1, upperStory);
        hiddenWall = project().AddElement(API_WallID, hiddenLayer, 0);
        slab = project().AddElement(API_SlabID, 1, 0);
        LoadLibrary();
        rebar = AddRebar();
    }

    int16_t hiddenLayer = 0;
    int16_t upperStory = 0;
    API_Guid wall{}, upperWall{}, hiddenWall{}, slab{}, rebar{};
};

// Both stories' walls come before the slab, so elements are grouped by filter type. hiddenWall is
// left out here but counts once visibleOnly is cleared, and the rebar is dropped by type.
TEST_F(ElementCollectorTest, WholeDrawingTakesTheFilterTypesInOrder) {
    ElementCollector collector(Types({API_WallID, API_SlabID}), ElementCollector::WholeDrawing,
                               LoadElement);
    collector.Collect();
    EXPECT_EQ(Collected(collector), (std::vector<API_Guid>{wall, upperWall, slab}));
}

TEST_F(ElementCollectorTest, HiddenLayersCountOnlyWithoutVisibleOnly) {
    ElementCollector collector(Types({API_WallID}), ElementCollector::WholeDrawing, LoadElement);
    collector.visibleOnly = false;
    collector.Collect();
    EXPECT_EQ(Collected(collector), (std::vector<API_Guid>{wall, upperWall, hiddenWall}));
}

// The slab lies on story 0, so with story set only upperWall remains.
TEST_F(ElementCollectorTest, StoryKeepsOnlyThatStory) {
    ElementCollector collector(Types({API_WallID, API_SlabID}), ElementCollector::WholeDrawing,
                               LoadElement);
    collector.story = upperStory;
    collector.Collect();
    EXPECT_EQ(Collected(collector), (std::vector<API_Guid>{upperWall}));
}

// mode is the collector mode tried with an empty selection; collectsDrawing says whether it falls
// back to the visible walls of the whole drawing.
struct NothingSelectedCase {
    int32_t mode;
    bool collectsDrawing;
};

class NothingSelectedTest : public ElementCollectorTest,
                            public ::testing::WithParamInterface<NothingSelectedCase> {};

TEST_P(NothingSelectedTest, FallsBackToTheDrawingOnlyInMode2) {
    ElementCollector collector(Types({API_WallID}), GetParam().mode, LoadElement);
    collector.Collect();
    if (GetParam().collectsDrawing)
        EXPECT_EQ(Collected(collector), (std::vector<API_Guid>{wall, upperWall}));
    else
        EXPECT_TRUE(Collected(collector).empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, NothingSelectedTest,
                         ::testing::Values(NothingSelectedCase{ElementCollector::Selection, false},
                                           NothingSelectedCase{
                                               ElementCollector::SelectionOrWholeDrawing, true}));

// The result follows selection order (upperWall before wall) and spans stories. The wall filter
// drops the rebar and slab; the empty filter accepts every type, yet hiddenWall is still left out.
TEST_F(ElementCollectorTest, SelectionIsFilteredByTypeAndVisibility) {
    project().Select({rebar, upperWall, hiddenWall, slab, wall});
    ElementCollector walls(Types({API_WallID}), ElementCollector::SelectionOrWholeDrawing,
                           LoadElement);
    walls.Collect();
    EXPECT_EQ(Collected(walls), (std::vector<API_Guid>{upperWall, wall}));

    ElementCollector any(GS::VAArray<API_ElemTypeID>(), ElementCollector::Selection, LoadElement);
    any.Collect();
    EXPECT_EQ(Collected(any), (std::vector<API_Guid>{rebar, upperWall, slab, wall}));
}

// Only the first GetSelection call fails, and SelectionOrWholeDrawing does not fall back to the
// drawing on that failure.
TEST_F(ElementCollectorTest, AFailedSelectionFetchCollectsNothing) {
    project().Select({wall});
    host().faults().Inject("GetSelection", 1, APIERR_GENERAL);
    ElementCollector collector(Types({API_WallID}), ElementCollector::SelectionOrWholeDrawing,
                               LoadElement);
    collector.Collect();
    EXPECT_TRUE(Collected(collector).empty());
}

// The first read fails with a bad id: wall is skipped and upperWall still comes through, so a
// failed read skips one element instead of ending the collection.
TEST_F(ElementCollectorTest, ElementsThatCannotBeReadAreSkipped) {
    project().Select({wall, upperWall});
    host().faults().Inject("GetElement", 1, APIERR_BADID);
    ElementCollector collector(Types({API_WallID}), ElementCollector::Selection, LoadElement);
    collector.Collect();
    EXPECT_EQ(Collected(collector), (std::vector<API_Guid>{upperWall}));
}

// The second element list fails: the walls from the first list stay and the slab is never reached.
// Lists are fetched one per filter type, and a failure stops the types after it.
TEST_F(ElementCollectorTest, AFailingElementListEndsTheCollection) {
    host().faults().Inject("GetElementList", 2, APIERR_GENERAL);
    ElementCollector collector(Types({API_WallID, API_SlabID}), ElementCollector::WholeDrawing,
                               LoadElement);
    collector.Collect();
    EXPECT_EQ(Collected(collector), (std::vector<API_Guid>{wall, upperWall}));
}

// An element the host cannot read is handed out as none, not as an empty record.
TEST_F(ElementCollectorTest, AnElementThatCannotBeReadIsHandedOutAsNone) {
    // The fault is injected after Collect, so it hits the read inside GetElement. An empty Unfired
    // list proves the service was really called, and zero live memos and handles show the failure
    // path frees what it took.
    for (const char* service : {"GetElement", "GetElementMemo"}) {
        SCOPED_TRACE(service);
        project().Select({rebar});
        ElementCollector collector(Types({API_ObjectID}), ElementCollector::Selection,
                                   LoadElement | LoadMemo);
        collector.Collect();
        ASSERT_EQ(collector.guids.GetSize(), 1u);
        host().faults().Inject(service, 1, APIERR_GENERAL); // the next call
        EXPECT_EQ(collector.GetElement(0), nullptr);
        EXPECT_TRUE(host().faults().Unfired().empty());
        EXPECT_EQ(host().LiveMemos(), 0);
        EXPECT_EQ(host().LiveHandles(), 0);
    }
}

// Index 1 is past the single collected guid, so GetElement returns nullptr for it.
TEST_F(ElementCollectorTest, HandsOutElementsWithRecordAndMemo) {
    project().Select({rebar});
    ElementCollector collector(Types({API_ObjectID}), ElementCollector::Selection,
                               LoadElement | LoadMemo);
    collector.Collect();
    ASSERT_EQ(collector.guids.GetSize(), 1u);
    std::unique_ptr<CollectedElement> element = collector.GetElement(0);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->guid, rebar);
    EXPECT_EQ(element->element.header.guid, rebar);
    EXPECT_EQ(element->element.header.typeID, API_ObjectID);
    EXPECT_EQ(element->element.object.libInd, project().FindPart("rf_rebar")->index);
    EXPECT_NE(element->memo.params, nullptr);
    EXPECT_EQ(collector.GetElement(1), nullptr);
    // The memo and handle are released only when the unique_ptr is reset, so CollectedElement owns
    // them.
    element.reset();
    EXPECT_EQ(host().LiveMemos(), 0);
    EXPECT_EQ(host().LiveHandles(), 0);
}

} // namespace
