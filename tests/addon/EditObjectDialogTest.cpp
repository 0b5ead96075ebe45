// The "Edit object" list through the stand-in host: grouping by ID, the
// preview pictures the host saves, the restored view and section, the dialog.
#include "ComplexDialogFixture.h"

#include "DG/DG.h"
#include "GS/Guid.h"
#include "GX/Image.h"
#include "complex/EditObjectDialog.h"
#include "complex/PreviewImage.h"
#include "host/HostCalls.h"

#include <algorithm>
#include <filesystem>

namespace {

class EditObjectDialogTest : public ComplexDialogTest {
  protected:
    void SetUp() override {
        ComplexDialogTest::SetUp();
        ResetPreviewSaveFailure();
        project().zoom = {-1, -1, 30, 10};
    }

    int16_t RunDialog(EditObjectDialogData& data) {
        return DGModalDialog(HostOwnResourceModule(), EditObjectDialogResId,
                             EditObjectDialogHandler, reinterpret_cast<DGUserData>(&data));
    }

    double ShowSection(const API_Guid& g) {
        return hostsim::FindParam(project().Find(g)->params, "bShowSection")->number;
    }
};

// Three beams B1, one B2 and one b1 make three entries in the order found,
// with counts; a column and beams on a hidden layer or another story are not
// listed. One picture per entry, named by its first element, showing it.
TEST_F(EditObjectDialogTest, GroupsByIdWithOnePicturePerEntry) {
    const int16_t hidden = project().AddLayer("hidden", false, true);
    project().AddStory("First floor", 3.0);
    const API_Guid b1 = AddComplex("rf_beam", "B1", 0);
    const API_Guid b2 = AddComplex("rf_beam", "B2", 5);
    AddComplex("rf_beam", "B1", 10);
    AddComplex("rf_column", "B1", 12);
    AddComplex("rf_beam", "b1", 15);
    AddComplex("rf_beam", "B1", 20);
    AddComplex("rf_beam", "B3", 25, hidden);
    AddComplex("rf_beam", "B4", 25, 1, 1);
    EditObjectDialogData data;
    data.kind = 2;
    ASSERT_TRUE(CollectComplexElements(2, data.entries));
    ASSERT_EQ(data.entries.GetItemCount(), 3u);
    EXPECT_STREQ(data.entries[0]->ID, "B1");
    EXPECT_STREQ(data.entries[1]->ID, "B2");
    EXPECT_STREQ(data.entries[2]->ID, "b1");
    EXPECT_EQ(data.entries[0]->elements.GetItemCount(), 3u);
    EXPECT_TRUE(data.entries[0]->elements[0] == b1);
    EXPECT_TRUE(data.entries[1]->elements[0] == b2);
    EXPECT_EQ(host().Pictures().size(), 3u);
    const std::string expected =
        (std::filesystem::path(host().TempFolderPath()) / (GS::Guid(b1).ToString() + ".jpg"))
            .string();
    EXPECT_EQ(std::string(data.entries[0]->imagePath), expected);

    // The picture decodes to the host's size and is not blank.
    const GX::Image image(IO::Location(std::string(data.entries[0]->imagePath)));
    EXPECT_EQ(std::max(image.GetWidth(), image.GetHeight()), 450);
    EXPECT_GT(std::min(image.GetWidth(), image.GetHeight()), 16);
    const auto& px = image.GetPixels();
    const auto dark = std::count_if(px.begin(), px.end(), [](unsigned char c) { return c < 128; });
    EXPECT_GT(dark, 30);
    EXPECT_GT(std::count(px.begin(), px.end(), static_cast<unsigned char>(255)) +
                  std::count(px.begin(), px.end(), static_cast<unsigned char>(254)),
              static_cast<long>(px.size() / 2));
}

// Each picture is taken zoomed to its element with the element's section
// shown; right after it the section and the zoom are back as they were,
// before the next element's picture.
TEST_F(EditObjectDialogTest, RestoresSectionAndZoom) {
    const API_Guid off = AddComplex("rf_beam", "B1", 0);
    const API_Guid on = AddComplex("rf_beam", "B2", 5, 1, 0, 1);
    const hostsim::Zoom start{-1, -1, 30, 10};
    struct AtPicture {
        double offSection, onSection;
        hostsim::Zoom zoom;
        std::size_t resetsBefore;
    };
    std::vector<AtPicture> seen;
    journal().sink = [&](const std::string& line) {
        if (line.rfind("picture saved", 0) == 0)
            seen.push_back({ShowSection(off), ShowSection(on), project().zoom,
                            static_cast<std::size_t>(std::count(
                                journal().log.begin(), journal().log.end(), "zoom reset"))});
    };
    GS::VAArray<CompDialInfo*> entries;
    const bool collected = CollectComplexElements(2, entries);
    journal().sink = nullptr;
    ASSERT_TRUE(collected);
    ASSERT_EQ(seen.size(), 2u);
    // The first element's picture: its own box, its section shown.
    EXPECT_TRUE(seen[0].zoom == (hostsim::Zoom{-0.5, -0.5, 2.5, 1.5}));
    EXPECT_EQ(seen[0].offSection, 1);
    EXPECT_EQ(seen[0].resetsBefore, 0u);
    // The second's: the first one's section and zoom are back already.
    EXPECT_TRUE(seen[1].zoom == (hostsim::Zoom{4.5, -0.5, 7.5, 1.5}));
    EXPECT_EQ(seen[1].offSection, 0);
    EXPECT_EQ(seen[1].onSection, 1);
    EXPECT_EQ(seen[1].resetsBefore, 1u);
    EXPECT_EQ(ShowSection(off), 0);
    EXPECT_EQ(ShowSection(on), 1);
    EXPECT_TRUE(project().zoom == start);
    for (uint32_t i = 0; i < entries.GetItemCount(); ++i)
        delete entries[i];
}

// A beam placed from the library without pieces has an empty box: it is
// listed without a picture, the view is not zoomed to nothing, and its
// section and the zoom stay as they were.
TEST_F(EditObjectDialogTest, AnEmptyBoxGetsNoPictureAndNoZoom) {
    const API_Guid empty =
        project().AddObject("rf_beam", {3, 2}, {hostsim::Param::Text("strIronID", "B9")});
    EditObjectDialogData data;
    data.kind = 2;
    ASSERT_TRUE(CollectComplexElements(2, data.entries));
    ASSERT_EQ(data.entries.GetItemCount(), 1u);
    EXPECT_STREQ(data.entries[0]->imagePath, "");
    EXPECT_TRUE(host().Pictures().empty());
    EXPECT_TRUE(ReportTexts().empty());
    EXPECT_TRUE(journal().misuse.empty()) << journal().misuse.front();
    EXPECT_EQ(ShowSection(empty), 0);
    EXPECT_TRUE(project().zoom == (hostsim::Zoom{-1, -1, 30, 10}));
}

// A process window that does not open gets no phase or value and is not
// closed; one that does not close is closed before the next one opens.
TEST_F(EditObjectDialogTest, ProcessWindowsOpenSetAndCloseOnlyWhatIsOpen) {
    for (const char* fault : {"Interface:IPWD", "Interface:CPWD"}) {
        SCOPED_TRACE(fault);
        host().ResetProject();
        LoadLibrary();
        AddComplex("rf_beam", "B1", 0);
        host().faults().Inject(fault, 1, APIERR_GENERAL);
        for (int run = 0; run < 2; ++run) {
            GS::VAArray<CompDialInfo*> entries;
            EXPECT_TRUE(CollectComplexElements(2, entries));
            EXPECT_EQ(entries.GetItemCount(), 1u);
            for (uint32_t i = 0; i < entries.GetItemCount(); ++i)
                delete entries[i];
        }
        EXPECT_TRUE(journal().misuse.empty()) << journal().misuse.front();
        journal().misuse.clear();
        ASSERT_FALSE(journal().processWindows.empty());
        for (const auto& window : journal().processWindows)
            EXPECT_TRUE(window.closed) << window.title;
    }
}

struct FailureCase {
    const char* fault;
    std::vector<std::string> reports;
    bool picture; // the entry names a file
};

// Each way a preview fails leaves the entry without a picture, restores the
// section and the zoom, and reports as it should; only the first failed save
// is reported, a later one names the file that was not written.
TEST_F(EditObjectDialogTest, FailedPreviewsRestoreAndReport) {
    const std::string noSave =
        "Could not find the temp. library, or the library is write-protected!\n"
        "The images of reinforcement elements will not be shown in complex element lists!";
    const FailureCase cases[] = {
        {"Environment:GSPF", {"Temp folder can not be found!"}, false},
        {"Goodies:RPAS", {}, false},
        {"Automate:ZOOM", {}, false},
        {"Database:GDAT", {"Can not find the actual database!"}, false},
        {"Automate:SAVE", {noSave}, false},
        {"Automate:SAVE", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        host().ResetProject();
        LoadLibrary();
        project().zoom = {-1, -1, 30, 10};
        const API_Guid g = AddComplex("rf_beam", "B1", 0);
        host().faults().Inject(c.fault, 1, APIERR_GENERAL);
        char path[1000];
        EXPECT_EQ(MakePreviewImage(g, path) == NoError, c.picture);
        EXPECT_EQ(ReportTexts(), c.reports);
        EXPECT_EQ(path[0] != '\0', c.picture);
        EXPECT_EQ(ShowSection(g), 0);
        EXPECT_TRUE(project().zoom == (hostsim::Zoom{-1, -1, 30, 10}));
    }
}

// Setting the section back after the picture is tried again when it fails;
// when that fails too, the section stays on and the user is told. The
// preview changes the element three times: its script's fields, the section
// on, the section back.
TEST_F(EditObjectDialogTest, ASectionThatCannotBeSetBackIsTriedAgainThenTold) {
    struct SetBackCase {
        std::vector<int> failedChanges;
        double section;
        std::vector<std::string> reports;
    };
    const SetBackCase cases[] = {
        {{3}, 0, {}},
        {{3, 4},
         1,
         {"Error: the section display of the element could not be set back after its preview "
          "picture, please check it."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failedChanges.size());
        host().ResetProject();
        LoadLibrary();
        const API_Guid g = AddComplex("rf_beam", "B1", 0);
        for (int k : c.failedChanges)
            host().faults().Inject("ChangeElements", k, APIERR_GENERAL);
        char path[1000];
        EXPECT_EQ(MakePreviewImage(g, path), NoError);
        EXPECT_EQ(ShowSection(g), c.section);
        EXPECT_EQ(ReportTexts(), c.reports);
        EXPECT_EQ(host().LiveHandles(), 0);
    }
}

// The list: rows with counts and pictures, OK only with a selection, the
// chosen entry left alone, the choice stored with the stored layer.
TEST_F(EditObjectDialogTest, ChoosingAnEntryKeepsOnlyIt) {
    StorePreferences(256, {1, 0, 0, 0, 3, 0, 0, 0});
    AddComplex("rf_beam", "B1", 0);
    AddComplex("rf_beam", "B1", 3);
    AddComplex("rf_beam", "B2", 6);
    AddComplex("rf_beam", "B3", 9);
    EditObjectDialogData data;
    data.kind = 2;
    ASSERT_TRUE(CollectComplexElements(2, data.entries));
    const auto& first = host().Pictures();
    ASSERT_EQ(first.size(), 3u);
    const GX::Image image{IO::Location(first[0])};
    Queue(R"(
dialog 32512
  expect dialog-item 4 rows 3
  expect dialog-item 4 row 1 "B1 [2 pcs]"
  expect dialog-item 4 row 3 "B3 [1 pcs]"
  expect dialog-item 4 item-size 235 255
  expect dialog-item 4 image-size 225 225
  expect dialog-item 4 picture 1 )" +
          std::to_string(image.GetWidth()) + " " + std::to_string(image.GetHeight()) + R"(
  expect dialog-item 5 value 1
  expect dialog-item 1 enabled off
  select 4 3
  expect dialog-item 1 enabled on
  select 4 none
  expect dialog-item 1 enabled off
  select 4 2
  tick 5 off
  click 1
end
)");
    EXPECT_EQ(RunDialog(data), DG_OK);
    ASSERT_EQ(data.entries.GetItemCount(), 1u);
    EXPECT_STREQ(data.entries[0]->ID, "B2");
    EXPECT_EQ(data.withCuttingList, 0);
    EXPECT_EQ(project().preferences, (std::vector<char>{0, 0, 0, 0, 3, 0, 0, 0}));
}

// A "With Cutting List" check that cannot be read at OK is said in words and
// the dialog stays open with every entry; the next OK takes the choice.
TEST_F(EditObjectDialogTest, AnUnreadableListCheckKeepsTheDialogOpen) {
    const std::string script = R"(
dialog 32512
  select 4 2
  tick 5 on
  click 1
  click 1
end
)";
    const auto collect = [&](EditObjectDialogData& data) {
        host().ResetProject();
        LoadLibrary();
        AddComplex("rf_beam", "B1", 0);
        AddComplex("rf_beam", "B2", 3);
        ASSERT_TRUE(CollectComplexElements(2, data.entries));
    };
    EditObjectDialogData clean;
    collect(clean);
    const int before = host().faults().Calls("DialogKit:GVAL");
    Queue("dialog 32512\n  select 4 2\n  tick 5 on\n  click 1\nend\n");
    ASSERT_EQ(RunDialog(clean), DG_OK);
    // The OK's read is the dialog's last.
    const int atOk = host().faults().Calls("DialogKit:GVAL") - before;
    ASSERT_GT(atOk, 0);

    EditObjectDialogData data;
    collect(data);
    Queue(script);
    host().faults().Inject("DialogKit:GVAL", atOk, APIERR_GENERAL);
    EXPECT_EQ(RunDialog(data), DG_OK);
    EXPECT_EQ(ReportTexts(),
              std::vector<std::string>{
                  "Error: a value of the dialog could not be read, please try again."});
    ASSERT_EQ(data.entries.GetItemCount(), 1u);
    EXPECT_STREQ(data.entries[0]->ID, "B2");
    EXPECT_EQ(data.withCuttingList, 1);
}

// Cancelling while the list fills shows the rows filled so far; an entry
// whose picture was never written has a row without one.
TEST_F(EditObjectDialogTest, CancelWhileFillingKeepsTheRowsSoFar) {
    AddComplex("rf_crowning", "K1", 0);
    AddComplex("rf_crowning", "K2", 3);
    AddComplex("rf_crowning", "K3", 6);
    EditObjectDialogData data;
    data.kind = 1;
    ASSERT_TRUE(CollectComplexElements(1, data.entries));
    std::filesystem::remove(data.entries[0]->imagePath);
    Queue(R"(
cancel-process 2
dialog 32512
  expect dialog-item 4 rows 2
  expect dialog-item 4 picture 1 none
  expect dialog-item 5 visible off
  click 2
end
)");
    EXPECT_EQ(RunDialog(data), DG_CANCEL);
    EXPECT_EQ(data.entries.GetItemCount(), 3u);
}

} // namespace
