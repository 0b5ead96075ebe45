// The toolbar palette through the stand-in host: this program's palette code
// answers the host's palette messages and selection changes, the host's
// palette window holds what it built, and the user's clicks, picks, drags and
// tooltips arrive as the host's events. The commands the entries start are
// recorded by their doubles.
#include "AddonHost.h"
#include "PaletteCommandsDouble.h"

#include "host/HostCalls.h"
#include "paletta/PaletteControl.h"
#include "paletta/PaletteIdentity.h"
#include "paletta/VasalasPaletta.h"
#include "shell/PaletteCommandTable.h"

#include "hostsim/PaletteWindow.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using hostsim::PaletteItem;

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
using hostsim::PaletteWindow;

// Entry k's control, left text and centre text, in the order they were made.
int16_t Control(int entry) {
    return static_cast<int16_t>(3 * entry + 1);
}
int16_t LeftText(int entry) {
    return static_cast<int16_t>(3 * entry + 2);
}
int16_t CenterText(int entry) {
    return static_cast<int16_t>(3 * entry + 3);
}

// Where one entry stands: its control, and the label shown with it ('L'
// left, 'C' centre, '-' none; the other label is hidden).
struct EntryPlace {
    int entry;
    bool shown;
    int16_t x, y;
    char label;
    int16_t labelX, labelY, labelWidth;
};

class PaletteTest : public AddonTest {
  protected:
    void SetUp() override {
        AddonTest::SetUp();
        // The plug-in's own palette, if an earlier test opened it, goes first.
        host().SendModelessMessage(PaletteRefId, 1, 0);
        (void)HostUnregisterModelessWindow(PaletteRefId); // registered or not
        ASSERT_EQ(RegisterPaletteWindow(RecordingPaletteCommands()), NoError);
        ASSERT_EQ(HostCatchSelectionChange(SelectionChangeHandler), NoError);
        PaletteCommandCalls().clear();
        project().suspendGroups = false;
    }
    void TearDown() override {
        DestroyVasalasPaletta();
        (void)HostUnregisterModelessWindow(PaletteRefId); // registered or not
        EXPECT_EQ(host().EntryRecord().initialize(host().Token()), NoError);
        AddonTest::TearDown();
    }

    GSErrCode Message(int32_t message) {
        return host().SendModelessMessage(PaletteRefId, message, 0);
    }
    void Open() { ASSERT_EQ(Message(6), NoError); }
    const PaletteWindow& Window() {
        const PaletteWindow* w = hostsim::FindPalette(host(), PaletteRefId);
        EXPECT_NE(w, nullptr);
        static const PaletteWindow none;
        return w != nullptr ? *w : none;
    }
    const PaletteItem& Item(int16_t id) {
        const PaletteItem* item = Window().Item(id);
        EXPECT_NE(item, nullptr) << "item " << id;
        static const PaletteItem none;
        return item != nullptr ? *item : none;
    }
    bool AnswersVisible() {
        bool visible = true;
        EXPECT_EQ(hostsim::AskModelessVisible(host(), PaletteRefId, &visible), NoError);
        return visible;
    }
    // Enabled state of each entry's control.
    std::vector<bool> EntryStates() {
        std::vector<bool> states;
        for (int k = 0; k < 8; ++k)
            states.push_back(Item(Control(k)).enabled);
        return states;
    }
    // Selects what enables the entry: a slab, wall or roof for those
    // entries, a reinforcement object for the export, else a wall.
    void SelectFor(int entry) {
        const API_ElemTypeID types[] = {API_WallID, API_WallID, API_WallID, API_SlabID,
                                        API_WallID, API_RoofID, API_WallID};
        const API_Guid g = entry == 7 ? AddRebar() : project().AddElement(types[entry]);
        ASSERT_EQ(host().Select({g}), NoError);
    }
    void Click(int entry) {
        ASSERT_EQ(hostsim::ClickPaletteItem(host(), PaletteRefId, Control(entry)), "");
    }
    void Pick(int entry, int menuItem) {
        ASSERT_EQ(hostsim::PickPaletteMenuItem(host(), PaletteRefId, Control(entry), menuItem), "");
    }
    void Resize(int16_t w, int16_t h) {
        ASSERT_EQ(hostsim::ResizePalette(host(), PaletteRefId, w, h), "");
    }
    void ExpectPlaces(const std::vector<EntryPlace>& places) {
        const auto item = [this](int16_t id) -> const PaletteItem& { return Item(id); };
        for (const EntryPlace& p : places) {
            SCOPED_TRACE("entry " + std::to_string(p.entry));
            const PaletteItem& control = item(Control(p.entry));
            const PaletteItem& left = item(LeftText(p.entry));
            const PaletteItem& centre = item(CenterText(p.entry));
            EXPECT_EQ(control.visible, p.shown);
            if (!p.shown) {
                EXPECT_FALSE(left.visible);
                EXPECT_FALSE(centre.visible);
                continue;
            }
            EXPECT_EQ(control.x, p.x);
            EXPECT_EQ(control.y, p.y);
            EXPECT_EQ(left.visible, p.label == 'L');
            EXPECT_EQ(centre.visible, p.label == 'C');
            const PaletteItem& label = p.label == 'L' ? left : centre;
            if (p.label != '-') {
                EXPECT_EQ(label.x, p.labelX);
                EXPECT_EQ(label.y, p.labelY);
                EXPECT_EQ(label.width, p.labelWidth);
            }
        }
    }
};

// --- Construction ---

TEST_F(PaletteTest, OpenBuildsEightEntriesWithTheirIconsAndLabels) {
    Open();
    const PaletteWindow& w = Window();
    EXPECT_EQ(w.title, "[morvex] Reinforcement");
    EXPECT_EQ(w.guid, PaletteGuid.ToAPIGuid());
    EXPECT_EQ(w.width, 111);
    EXPECT_EQ(w.height, 350);
    EXPECT_EQ(w.minWidth, 40);
    EXPECT_EQ(w.minHeight, 40);
    EXPECT_EQ(w.growType, 3);
    EXPECT_EQ(w.closeType, 4);
    EXPECT_TRUE(w.visible);
    EXPECT_EQ(w.showFlags, 0x8000);
    EXPECT_TRUE(journal().FindModeless(PaletteRefId)->shown);
    ASSERT_EQ(w.items.size(), 24u);

    const char* const labels[] = {"Crowning", "Beam", "Column",       "Slab",
                                  "Wall",     "Roof", "Cutting List", "Export"};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(labels[k]);
        const PaletteItem& control = Item(Control(k));
        EXPECT_EQ(control.width, 30);
        EXPECT_EQ(control.height, 30);
        EXPECT_EQ(control.form, 1);
        if (k < 3) {
            EXPECT_EQ(control.kind, DG_PALETTE_PUSHMENUCHECK);
            EXPECT_EQ(control.menuIcons, (std::vector<int32_t>{32620 + k, 32630 + k}));
            EXPECT_EQ(control.selected, 1);
            EXPECT_TRUE(control.checked);
        } else {
            EXPECT_EQ(control.kind, DG_PALETTE_ICONBUTTON);
            EXPECT_EQ(control.icon, 32611 + k);
        }
        for (int16_t text : {LeftText(k), CenterText(k)}) {
            EXPECT_EQ(Item(text).text, labels[k]);
            EXPECT_EQ(Item(text).height, 16);
            EXPECT_EQ(Item(text).truncation, 0x1000);
        }
        EXPECT_EQ(Item(LeftText(k)).kind, DG_PALETTE_LEFTTEXT);
        EXPECT_EQ(Item(CenterText(k)).kind, DG_PALETTE_CENTERTEXT);
    }
}

// --- Layout ---

struct LayoutCase {
    const char* name;
    int16_t width, height;
    std::vector<EntryPlace> places;
};

class PaletteLayoutTest : public PaletteTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PaletteLayoutTest, PlacesTheEntries) {
    Open();
    Resize(GetParam().width, GetParam().height);
    ExpectPlaces(GetParam().places);
    EXPECT_GT(Window().redraws, 0);
}

std::vector<EntryPlace> OneLabelledColumn(int16_t pitch, int16_t labelWidth) {
    std::vector<EntryPlace> places;
    for (int k = 0; k < 8; ++k) {
        const int16_t y = static_cast<int16_t>(k * pitch);
        places.push_back({k, true, 0, y, 'L', 33, static_cast<int16_t>(y + 8), labelWidth});
    }
    return places;
}

std::vector<EntryPlace> IconColumn(int16_t x, int16_t pitch) {
    std::vector<EntryPlace> places;
    for (int k = 0; k < 8; ++k)
        places.push_back({k, true, x, static_cast<int16_t>(k * pitch), '-', 0, 0, 0});
    return places;
}

std::vector<EntryPlace> OnlyFirstEntry() {
    std::vector<EntryPlace> places = {{0, true, 0, 5, '-', 0, 0, 0}};
    for (int k = 1; k < 8; ++k)
        places.push_back({k, false, 0, 0, '-', 0, 0, 0});
    return places;
}

const LayoutCase LayoutCases[] = {
    // The size it is made with: one column of eight, labels on the right.
    {"Created", 111, 350, OneLabelledColumn(44, 80)},
    // The minimum: one icon, the rest hidden.
    {"Minimum", 40, 40, OnlyFirstEntry()},
    // Wide and low: two rows of four, row by row, labels on the right.
    {"WideAndLow",
     600,
     70,
     {{0, true, 0, 2, 'L', 33, 10, 106},
      {3, true, 417, 2, 'L', 450, 10, 106},
      {4, true, 0, 38, 'L', 33, 46, 106},
      {5, true, 139, 38, 'L', 172, 46, 106},
      {7, true, 417, 38, 'L', 450, 46, 106}}},
    // Tall and narrow: one column, labels below the icons.
    {"TallAndNarrow",
     60,
     500,
     {{0, true, 15, 0, 'C', 4, 31, 52},
      {1, true, 15, 61, 'C', 4, 92, 52},
      {7, true, 15, 427, 'C', 4, 458, 52}}},
    // One short of two label-right cells' worth of width: the grid search
    // cannot take one column of eight and falls back to ten rows.
    {"LabelRightAt87", 87, 350, OneLabelledColumn(35, 56)},
    // From 88 on one column of eight rows, each 42 high.
    {"LabelRightAt88", 88, 350, OneLabelledColumn(44, 57)},
    // Icons alone in one column: at 42 too narrow for labels beside them ...
    {"IconColumnAt42", 42, 300, IconColumn(6, 37)},
    // ... at 43 the labels come back and the column is as wide as the palette.
    {"LabelledIconColumnAt43", 43, 300, OneLabelledColumn(37, 12)},
    // Too narrow for either label shape, but a column of eight icons with
    // room for labels beside them.
    {"NarrowColumnWithLabels",
     50,
     300,
     {{0, true, 0, 0, 'L', 33, 8, 19}, {7, true, 0, 259, 'L', 33, 267, 19}}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, PaletteLayoutTest, ::testing::ValuesIn(LayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaletteTest, SmallerThanTheMinimumIsHeldAtTheMinimum) {
    Open();
    Resize(10, 20);
    EXPECT_EQ(Window().width, 40);
    EXPECT_EQ(Window().height, 40);
    ExpectPlaces(OnlyFirstEntry());
}

// From the minimum, growing into two columns of label-below cells brings
// every icon back with its centre label.
TEST_F(PaletteTest, GrowingBackShowsEveryIconWithItsCentreLabel) {
    Open();
    Resize(40, 40);
    Resize(120, 220);
    ExpectPlaces({{0, true, 14, 0, 'C', 3, 31, 52},
                  {3, true, 14, 165, 'C', 3, 196, 52},
                  {4, true, 75, 0, 'C', 64, 31, 52},
                  {5, true, 75, 55, 'C', 64, 86, 52},
                  {7, true, 75, 165, 'C', 64, 196, 52}});
    for (int k = 0; k < 8; ++k) {
        EXPECT_TRUE(Item(Control(k)).visible) << k;
        EXPECT_TRUE(Item(CenterText(k)).visible) << k;
        EXPECT_FALSE(Item(LeftText(k)).visible) << k;
    }
}

// --- Tooltips ---

struct TipCase {
    int16_t item;
    int pickedMenuItem; // 0: leave the push menu on item 1
    const char* tip;
};

class PaletteTipTest : public PaletteTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(PaletteTipTest, FollowsTheEntryAndItsMenuItem) {
    Open();
    if (GetParam().pickedMenuItem != 0) {
        SelectFor(0);
        project().suspendGroups = true;
        Pick((GetParam().item - 1) / 3, GetParam().pickedMenuItem);
    }
    std::string tip;
    bool hasTip = false;
    ASSERT_EQ(hostsim::AskPaletteToolTip(host(), PaletteRefId, GetParam().item, &tip, &hasTip), "");
    EXPECT_TRUE(hasTip);
    EXPECT_EQ(tip, GetParam().tip);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PaletteTipTest,
    ::testing::Values(
        TipCase{Control(1), 0,
                "Create Beam,\nplease select a minimum of\n4 horizontal rebars and one vertical "
                "stirrup!"},
        TipCase{Control(1), 2,
                "Edit Beam,\nplease select a minimum of\n4 horizontal rebars and one vertical "
                "stirrup!"},
        TipCase{LeftText(1), 2,
                "Edit Beam,\nplease select a minimum of\n4 horizontal rebars and one vertical "
                "stirrup!"},
        TipCase{Control(0), 1, "Create Crowning,\nplease select at least\n1 rebar or 1 stirrup!"},
        TipCase{LeftText(3), 0, "Create Reinforcement on Slab,\nplease select only slab(s)!"},
        TipCase{Control(6), 0,
                "Place Cutting List for selected reinforcements,\nor for every element on the "
                "plan."},
        TipCase{Control(7), 0, "Export list to file,\nplease select only 1 cutting list!"}));

// --- Messages from the host ---

TEST_F(PaletteTest, MessagesOpenHideShowAndCloseThePalette) {
    EXPECT_FALSE(AnswersVisible()) << "no palette yet";
    Open();
    EXPECT_TRUE(AnswersVisible());
    ASSERT_EQ(Message(2), NoError);
    EXPECT_FALSE(Window().visible);
    EXPECT_FALSE(AnswersVisible());
    ASSERT_EQ(Message(3), NoError);
    EXPECT_TRUE(Window().visible);
    EXPECT_EQ(Window().showFlags, 0x8000);
    ASSERT_EQ(Message(1), NoError);
    EXPECT_EQ(hostsim::FindPalette(host(), PaletteRefId), nullptr);
    EXPECT_EQ(GetVasalasPaletta(), nullptr);
    EXPECT_FALSE(AnswersVisible());
}

// The entries the opened palette never switches off (a wall selected: Crowning,
// Beam, Column, Wall and Export) come back on, and the push menus on their
// create item, only in a palette built afresh.
TEST_F(PaletteTest, AClosedPaletteComesBackFreshWithEveryEntryEnabled) {
    project().Select({project().AddElement(API_WallID)});
    Open();
    const std::vector<bool> opened = EntryStates();
    EXPECT_EQ(opened, (std::vector<bool>{true, true, true, false, true, false, false, true}));
    GetVasalasPaletta()->SetCrowningButtonStatus(false);
    GetVasalasPaletta()->SetWallButtonStatus(false);
    GetVasalasPaletta()->SetExportButtonStatus(false);
    project().suspendGroups = true;
    Pick(1, 2);
    ASSERT_EQ(Message(1), NoError);
    Open();
    EXPECT_EQ(Window().items.size(), 24u);
    EXPECT_EQ(EntryStates(), opened);
    EXPECT_EQ(Item(Control(1)).selected, 1);
}

// Open on a palette that is there shows it again without building anew: its
// entries keep their states.
TEST_F(PaletteTest, OpenOnAnExistingPaletteShowsItAsItIs) {
    project().Select({project().AddElement(API_WallID)});
    Open();
    const VasalasPaletta* first = GetVasalasPaletta();
    GetVasalasPaletta()->SetExportButtonStatus(false);
    ASSERT_EQ(Message(2), NoError);
    Open();
    EXPECT_EQ(GetVasalasPaletta(), first);
    EXPECT_TRUE(Window().visible);
    EXPECT_EQ(Window().items.size(), 24u);
    EXPECT_EQ(EntryStates(),
              (std::vector<bool>{true, true, true, false, true, false, false, false}));
}

TEST_F(PaletteTest, DisableEndKeepsWhatWasDisabledBefore) {
    Open();
    host().Select({project().AddElement(API_SlabID)}); // Slab and the others on, Wall off
    const std::vector<bool> before = EntryStates();
    ASSERT_EQ(Message(4), NoError);
    for (const PaletteItem& item : Window().items)
        EXPECT_FALSE(item.enabled) << item.id;
    ASSERT_EQ(Message(5), NoError);
    EXPECT_EQ(EntryStates(), before);
    for (int k = 0; k < 8; ++k) {
        EXPECT_TRUE(Item(LeftText(k)).enabled);
        EXPECT_TRUE(Item(CenterText(k)).enabled);
    }
    // A second round starts from the states then.
    ASSERT_EQ(Message(4), NoError);
    ASSERT_EQ(Message(5), NoError);
    EXPECT_EQ(EntryStates(), before);
}

// Disable end with no disable begin before it has nothing remembered: every
// item is enabled. A second disable end repeats the last round's states.
TEST_F(PaletteTest, DisableEndWithoutABeginEnablesEveryItem) {
    Open(); // nothing selected: every entry but the cutting list is off
    ASSERT_EQ(Message(5), NoError);
    for (const PaletteItem& item : Window().items)
        EXPECT_TRUE(item.enabled) << item.id;

    host().Select({project().AddElement(API_SlabID)});
    const std::vector<bool> before = EntryStates();
    ASSERT_EQ(Message(4), NoError);
    ASSERT_EQ(Message(5), NoError);
    ASSERT_EQ(Message(5), NoError);
    EXPECT_EQ(EntryStates(), before);
}

TEST_F(PaletteTest, MessagesToAHiddenPaletteOrAnotherWindowDoNothing) {
    Open();
    ASSERT_EQ(Message(2), NoError);
    ASSERT_EQ(Message(4), NoError);
    EXPECT_TRUE(Item(Control(6)).enabled) << "disable begin while hidden";
    EXPECT_EQ(PaletteControlCallback(PaletteRefId + 1, 1, 0), NoError);
    EXPECT_NE(GetVasalasPaletta(), nullptr);
    EXPECT_EQ(PaletteControlCallback(PaletteRefId, 99, 0), NoError);
}

TEST_F(PaletteTest, TheCloseBoxOnlyHides) {
    Open();
    ASSERT_EQ(hostsim::ClosePaletteBox(host(), PaletteRefId), "");
    EXPECT_FALSE(Window().visible);
    EXPECT_NE(GetVasalasPaletta(), nullptr);
    EXPECT_FALSE(AnswersVisible());
}

// --- Entry states ---

struct SelectionCase {
    const char* name;
    int type; // -1: nothing selected; 6: a reinforcement object
    std::vector<bool> states;
};

class PaletteSelectionTest : public PaletteTest,
                             public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(PaletteSelectionTest, SetsTheEntryStates) {
    Open();
    // Every entry on first, so that each one the change must switch off shows.
    VasalasPaletta& palette = *GetVasalasPaletta();
    for (auto set :
         {&VasalasPaletta::SetCrowningButtonStatus, &VasalasPaletta::SetBeamButtonStatus,
          &VasalasPaletta::SetColumnButtonStatus, &VasalasPaletta::SetSlabButtonStatus,
          &VasalasPaletta::SetWallButtonStatus, &VasalasPaletta::SetRoofButtonStatus,
          &VasalasPaletta::SetCuttingListButtonStatus, &VasalasPaletta::SetExportButtonStatus})
        (palette.*set)(true);
    ASSERT_EQ(EntryStates(), std::vector<bool>(8, true));
    std::vector<API_Guid> selection;
    if (GetParam().type == API_ObjectID)
        selection.push_back(AddRebar());
    else if (GetParam().type > 0)
        selection.push_back(project().AddElement(static_cast<API_ElemTypeID>(GetParam().type)));
    ASSERT_EQ(host().Select(selection), NoError);
    EXPECT_EQ(EntryStates(), GetParam().states);
}

const SelectionCase SelectionCases[] = {
    {"None", -1, {false, false, false, false, false, false, true, false}},
    {"Object", API_ObjectID, {true, true, true, false, false, false, true, true}},
    {"Slab", API_SlabID, {true, true, true, true, false, false, true, false}},
    {"Wall", API_WallID, {true, true, true, false, true, false, true, false}},
    {"Roof", API_RoofID, {true, true, true, false, false, true, true, false}},
    {"Column", API_ColumnID, {true, true, true, false, false, false, true, false}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PaletteSelectionTest, ::testing::ValuesIn(SelectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The opened palette judges the whole selection; a selection change judges
// the one entry the host passes (the last selected).
TEST_F(PaletteTest, OpenJudgesTheWholeSelectionAndAChangeTheEntryPassed) {
    const API_Guid wall = project().AddElement(API_WallID);
    const API_Guid slab = project().AddElement(API_SlabID);
    project().Select({wall, slab});
    Open();
    EXPECT_EQ(EntryStates(),
              (std::vector<bool>{true, true, true, false, false, false, false, true}));
    ASSERT_EQ(host().ChangeSelection(), NoError);
    EXPECT_EQ(EntryStates(),
              (std::vector<bool>{true, true, true, true, false, false, true, false}));
}

// A change switches off what the selection before had switched on.
TEST_F(PaletteTest, ASelectionChangeSwitchesEntriesOff) {
    Open();
    ASSERT_EQ(host().Select({project().AddElement(API_WallID)}), NoError);
    ASSERT_EQ(EntryStates(),
              (std::vector<bool>{true, true, true, false, true, false, true, false}));
    ASSERT_EQ(host().Select({AddRebar()}), NoError);
    EXPECT_EQ(EntryStates(),
              (std::vector<bool>{true, true, true, false, false, false, true, true}));
    ASSERT_EQ(host().Select({}), NoError);
    EXPECT_EQ(EntryStates(),
              (std::vector<bool>{false, false, false, false, false, false, true, false}));
}

TEST_F(PaletteTest, OpenWithOnlyWallsLeavesWallOn) {
    project().Select({project().AddElement(API_WallID), project().AddElement(API_WallID)});
    Open();
    EXPECT_EQ(EntryStates(),
              (std::vector<bool>{true, true, true, false, true, false, false, true}));
}

TEST_F(PaletteTest, OpenWithAFailingSelectionLeavesOnlyTheCuttingList) {
    project().Select({project().AddElement(API_WallID)});
    host().faults().Inject("GetSelection", 1, APIERR_GENERAL);
    Open();
    EXPECT_EQ(EntryStates(),
              (std::vector<bool>{false, false, false, false, false, false, true, false}));
}

// --- Clicks ---

struct DispatchCase {
    const char* name;
    int entry;
    int menuItem; // 0: click the control
    PaletteCommandCall call;
    bool suspendGroupsAfter;
};

class PaletteDispatchTest : public PaletteTest,
                            public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(PaletteDispatchTest, RunsTheEntrysCommandAfterThePrologue) {
    Open();
    const DispatchCase& c = GetParam();
    SelectFor(c.entry);
    if (c.menuItem == 0)
        Click(c.entry);
    else
        Pick(c.entry, c.menuItem);
    EXPECT_EQ(PaletteCommandCalls(), std::vector<PaletteCommandCall>{c.call});
    EXPECT_EQ(project().suspendGroups, c.suspendGroupsAfter);
    const std::vector<bool> toggles =
        c.suspendGroupsAfter ? std::vector<bool>{true} : std::vector<bool>{true, false};
    EXPECT_EQ(journal().suspendToggles, toggles);
    // The prologue loaded the library.
    EXPECT_NE(std::find(project().libraryList.begin(), project().libraryList.end(),
                        hostsim::NormalisePath(host().DefaultLibraryPath())),
              project().libraryList.end());
    if (c.entry < 3) {
        EXPECT_TRUE(Item(Control(c.entry)).checked) << "the push menu shows checked again";
    }
}

const DispatchCase DispatchCases[] = {
    {"CreateCrowning", 0, 0, {"create", 1, true}, true},
    {"CreateBeam", 1, 1, {"create", 2, true}, true},
    {"CreateColumn", 2, 0, {"create", 3, true}, true},
    {"EditCrowning", 0, 2, {"edit", 1, true}, true},
    {"EditBeam", 1, 2, {"edit", 2, true}, true},
    {"EditColumn", 2, 2, {"edit", 3, true}, true},
    {"Slab", 3, 0, {"reinforce", API_SlabID, true}, false},
    {"Wall", 4, 0, {"reinforce", API_WallID, true}, false},
    {"Roof", 5, 0, {"reinforce", API_RoofID, true}, false},
    {"CuttingList", 6, 0, {"cutting-list", 3, true}, false},
    {"Export", 7, 0, {"export", 0, true}, false},
};

INSTANTIATE_TEST_SUITE_P(Entries, PaletteDispatchTest, ::testing::ValuesIn(DispatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused selection check runs no command and restores suspend groups,
// for push menus as for buttons.
class PaletteRefusalTest : public PaletteTest, public ::testing::WithParamInterface<int> {};

TEST_P(PaletteRefusalTest, RestoresSuspendGroups) {
    Open();
    SelectFor(GetParam());
    // The first part the check looks for cannot be found.
    host().faults().Inject("SearchLibraryPart", 1, APIERR_GENERAL);
    Click(GetParam());
    EXPECT_TRUE(PaletteCommandCalls().empty());
    EXPECT_FALSE(project().suspendGroups);
    EXPECT_EQ(journal().suspendToggles, (std::vector<bool>{true, false}));
    EXPECT_EQ(journal().ReportTexts(),
              std::vector<std::string>{"Can't find 'rf_rebar' object! The library is not loaded "
                                       "or the product library is outdated!"});
}

INSTANTIATE_TEST_SUITE_P(Entries, PaletteRefusalTest, ::testing::Values(0, 2, 4, 7));

// Suspend groups cannot be switched back off after a command: the user is
// told it is still on.
TEST_F(PaletteTest, SuspendGroupsLeftOnIsReported) {
    Open();
    host().faults().Inject("ElementTool:SUSP", 2, APIERR_GENERAL);
    Click(6);
    EXPECT_EQ(PaletteCommandCalls(), (std::vector<PaletteCommandCall>{{"cutting-list", 3, true}}));
    EXPECT_TRUE(project().suspendGroups);
    EXPECT_EQ(journal().ReportTexts(),
              std::vector<std::string>{
                  "Suspend groups could not be switched off again, it is still on!"});
}

// Texts for the palette's controls come whole from the string lists: past
// the 254 bytes of an 8-bit message and beyond the 8-bit character set.
TEST_F(PaletteTest, TitleLabelsAndTooltipsAreFetchedAsUnicode) {
    const std::string original =
        ReadTextFile(PluginPath(24).substr(0, PluginPath(24).size() - 3) + ".rsrc");
    const std::string longTip(300, 't');
    host().SetResources(R"({"strings": {"32501": ["Vasal\u00e1s \u0150\u4e00"],
                                         "201": ["Koszor\u016b", "B", "C", "D", "E", "F", "G", "H"],
                                         "202": [")" +
                        longTip + R"("]}, "MDID": {"developer": 1, "local": 1}})");
    Open();
    std::string tip;
    bool hasTip = false;
    const std::string tipAnswer =
        hostsim::AskPaletteToolTip(host(), PaletteRefId, Control(0), &tip, &hasTip);
    const std::string title = Window().title;
    const std::string label = Item(LeftText(0)).text;
    host().SetResources(original);
    EXPECT_EQ(title, "Vasal\u00e1s \u0150\u4e00");
    EXPECT_EQ(label, "Koszor\u016b");
    ASSERT_EQ(tipAnswer, "");
    EXPECT_EQ(tip, longTip);
}

TEST_F(PaletteTest, SuspendGroupsAlreadyOnIsLeftAlone) {
    project().suspendGroups = true;
    Open();
    Click(6);
    EXPECT_EQ(PaletteCommandCalls(), (std::vector<PaletteCommandCall>{{"cutting-list", 3, true}}));
    EXPECT_TRUE(project().suspendGroups);
    EXPECT_TRUE(journal().suspendToggles.empty());
}

// With the add-on's own commands, the Slab entry's command switches every
// entry but the cutting list off once it has taken the selection, and they
// stay off after it (here the user cancels the object settings).
TEST_F(PaletteTest, TheSlabCommandSwitchesTheEntriesOffOnceItHasTheSelection) {
    (void)HostUnregisterModelessWindow(PaletteRefId); // registered or not
    ASSERT_EQ(RegisterPaletteWindow(AddOnPaletteCommands()), NoError);
    Open();
    SelectFor(3);
    ASSERT_EQ(EntryStates(),
              (std::vector<bool>{true, true, true, true, false, false, true, false}));
    hostsim::SettingsAnswer cancel;
    cancel.cancel = true;
    host().script().AnswerSettings(cancel);
    Click(3);
    EXPECT_TRUE(PaletteCommandCalls().empty());
    EXPECT_EQ(EntryStates(),
              (std::vector<bool>{false, false, false, false, false, false, true, false}));
}

// What the user cannot reach is refused by the host and runs nothing.
TEST_F(PaletteTest, DisabledAndHiddenEntriesCannotBeClicked) {
    Open(); // nothing selected: the Slab entry is disabled
    EXPECT_EQ(hostsim::ClickPaletteItem(host(), PaletteRefId, Control(3)),
              "palette item 10 is disabled");
    Resize(40, 40);
    EXPECT_EQ(hostsim::ClickPaletteItem(host(), PaletteRefId, Control(6)),
              "palette item 19 is hidden");
    EXPECT_TRUE(PaletteCommandCalls().empty());
    EXPECT_TRUE(journal().suspendToggles.empty());
}

} // namespace
