// The cutting-list export: the selected list's table into a text file, run
// against the stand-in host with its file dialog answered by the test.
#include "AddonHost.h"

#include "RfObjectParameters.h"
#include "export/CuttingListExport.h"
#include "export/CuttingListTable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using hostsim::Param;

// Expected refusal text for any selection that is not exactly one list on a visible layer. The
// failing-service test also uses it to tell a host failure's report apart from this refusal.
const char* const SelectOneList = "Select only one list, from a visible layer!";

// Each test gets its own export folder, named from the process ID and the test name, so tests and
// parallel runs never share a file; the part library is loaded before every test.
class CuttingListExportTest : public AddonTest {
  protected:
    void SetUp() override {
        AddonTest::SetUp();
        LoadLibrary();
        folder_ = fs::path(::testing::TempDir()) /
                  ("rebarion-export-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing first empties any folder left under the same name.
        // ACancelledDialogWritesNothing relies on the folder starting empty.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // The folder goes before the base teardown, so the files written are not left in the temp
        // directory.
        fs::remove_all(folder_);
        AddonTest::TearDown();
    }

    // A placed list whose table holds these cells, row by row (UTF-8).
    API_Guid AddList(int32_t rows, int32_t cols, const std::vector<std::string>& cells,
                     int16_t layer = 1) {
        // Cells are given row by row, so their count is meant to be rows × cols; the table is the
        // list's only override.
        return project().AddObject("rf_list", {0.0, 0.0},
                                   {Param::Texts("tableContentTexts", rows, cols, cells)}, layer);
    }
    std::string Path(const char* name) const { return (folder_ / name).string(); }

    // Selects the elements, answers the file dialog with path and exports.
    void Export(const std::vector<API_Guid>& selection, const std::string& path) {
        project().Select(selection);
        host().script().AnswerFile(path);
        ExportCuttingList();
    }
    // Reads the whole file in binary, so CR LF pairs are compared byte for byte; a file that
    // cannot be opened reads as an empty string.
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // True once any file dialog was logged, whether it was answered or cancelled. This lets
    // refusal tests prove the export stopped before asking for a path.
    bool FileDialogShown() {
        for (const auto& d : journal().dialogs)
            if (d.kind == "file")
                return true;
        return false;
    }

    fs::path folder_;
};

// Example: a 2 × 3 table gives "A\tB\tC\r\nD\tE\tF\r\n": a tab between cells, none after the last,
// and CR LF after every row, the last included.
TEST_F(CuttingListExportTest, WritesEachRowAsTabSeparatedCellsEndedByCrLf) {
    const std::string path = Path("list.txt");
    Export({AddList(2, 3, {"A", "B", "C", "D", "E", "F"})}, path);
    EXPECT_EQ(Bytes(path), std::string("A\tB\tC\r\nD\tE\tF\r\n"));
    EXPECT_TRUE(ReportTexts().empty());
    // A save dialog offering text files.
    EXPECT_NE(std::find(journal().log.begin(), journal().log.end(),
                        "file dialog (type 4, filters *.txt) answered \"" + path + "\""),
              journal().log.end());
}

TEST_F(CuttingListExportTest, CellsAreWrittenUnchangedInTheEightBitCodePage) {
    // No quoting: a TAB or line break inside a cell stays as it is; the
    // slashed O is one Windows-1252 byte.
    const std::string path = Path("list.txt");
    Export({AddList(1, 3, {"a\tb", "x\ny", "\xC3\x98 12"})}, path);
    // The UTF-8 pair C3 98 becomes the single byte D8, and the embedded tab and newline pass
    // through untouched.
    EXPECT_EQ(Bytes(path), std::string("a\tb\tx\ny\t\xD8 12\r\n"));
}

// One table shape and the exact file bytes it must give; withTable false means the table parameter
// is taken off the placed list.
struct ShapeCase {
    const char* name;
    bool withTable;
    int32_t rows, cols;
    std::vector<std::string> cells;
    std::string bytes;
};

class ExportShapeTest : public CuttingListExportTest,
                        public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ExportShapeTest, GivesTheFile) {
    const ShapeCase& c = GetParam();
    // Without a table the list is placed with no overrides, so its table parameter can be found
    // and erased below.
    API_Guid list =
        c.withTable ? AddList(c.rows, c.cols, c.cells) : project().AddObject("rf_list", {0.0, 0.0});
    if (!c.withTable) {
        auto& params = project().Find(list)->params;
        // Only the first match is erased, and the loop stops at once because erase invalidates the
        // iterator.
        for (auto it = params.begin(); it != params.end(); ++it)
            if (it->name == "tableContentTexts") {
                params.erase(it);
                break;
            }
    }
    const std::string path = Path("list.txt");
    Export({list}, path);
    // Even a list with no rows or no table parameter must produce a file, empty in those cases.
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(Bytes(path), c.bytes);
    EXPECT_TRUE(ReportTexts().empty());
}

// 1024 bytes is one over the limit and is written as an empty cell; 1023 is the longest cell kept
// whole.
const std::string LongCell(1024, 'x');
const std::string LongestCell(1023, 'y');

// Each case is named by its name field, so a failure shows as, for example, GivesTheFile/NoRows.
// RowsWithoutColumns shows that two rows of zero columns still give two empty lines.
INSTANTIATE_TEST_SUITE_P(
    Tables, ExportShapeTest,
    ::testing::Values(
        ShapeCase{"NoRows", true, 0, 3, {}, ""},
        ShapeCase{"RowsWithoutColumns", true, 2, 0, {}, "\r\n\r\n"},
        ShapeCase{"NoTableParameter", false, 0, 0, {}, ""},
        // A character the code page lacks, or a cell over 1023 bytes: the
        // cell is empty and every later cell keeps its column.
        ShapeCase{"UnconvertibleCell",
                  true,
                  2,
                  3,
                  {"A", "\xE4\xB8\xAD", "C", "D", "E", "F"},
                  "A\t\tC\r\nD\tE\tF\r\n"},
        ShapeCase{"UnconvertibleLastCell", true, 1, 2, {"A", "\xF0\x9F\x99\x82"}, "A\t\r\n"},
        ShapeCase{"TooLongCell", true, 1, 3, {LongCell, "B", "C"}, "\tB\tC\r\n"},
        ShapeCase{"LongestCell", true, 1, 2, {LongestCell, "B"}, LongestCell + "\tB\r\n"}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// The 200 'z' bytes are longer than the 5 bytes written, so any leftover tail would show if the
// file were not truncated.
TEST_F(CuttingListExportTest, AnExistingLongerFileIsReplacedWhole) {
    const std::string path = Path("list.txt");
    std::ofstream(path, std::ios::binary) << std::string(200, 'z');
    Export({AddList(1, 2, {"A", "B"})}, path);
    EXPECT_EQ(Bytes(path), std::string("A\tB\r\n"));
}

// A cancel still shows the dialog, but creates no file and reports nothing.
TEST_F(CuttingListExportTest, ACancelledDialogWritesNothing) {
    project().Select({AddList(1, 1, {"A"})});
    host().script().CancelFile();
    ExportCuttingList();
    EXPECT_TRUE(FileDialogShown());
    EXPECT_TRUE(fs::is_empty(folder_));
    EXPECT_TRUE(ReportTexts().empty());
}

// Neither a path inside a missing folder nor a folder path can be opened. The export must not
// create the missing folder to make the first one work.
TEST_F(CuttingListExportTest, AFileThatCannotBeOpenedIsReported) {
    const API_Guid list = AddList(1, 1, {"A"});
    for (const std::string& path : {Path("missing-folder/list.txt"), folder_.string()}) {
        journal().reports.clear();
        Export({list}, path);
        EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Error while opening the file!"}) << path;
    }
    EXPECT_FALSE(fs::exists(Path("missing-folder")));
}

// Writes to /dev/full fail only on flush, so this tests the write error apart from the open error.
TEST_F(CuttingListExportTest, AFileThatCannotBeWrittenIsReported) {
    // The device accepts the open and refuses the data when it is flushed.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    Export({AddList(1, 1, {"A"})}, "/dev/full");
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Error while writing the file!"});
}

// The first parameter read failing is enough to stop the export with the parameter message.
TEST_F(CuttingListExportTest, AListWhoseParametersCannotBeReadIsReported) {
    const API_Guid list = AddList(1, 1, {"A"});
    host().faults().Inject("GetElementMemo", 1, APIERR_GENERAL);
    Export({list}, Path("list.txt"));
    EXPECT_EQ(ReportTexts(),
              std::vector<std::string>{"Error while reading the parameters of the object!"});
}

struct SelectionCase {
    const char* name;
    enum { Nothing, TwoLists, HiddenList, Rebar } what;
};

class ExportSelectionTest : public CuttingListExportTest,
                            public ::testing::WithParamInterface<SelectionCase> {};

// Each case in this group must be refused with the same message, and the file dialog must never
// open.
TEST_P(ExportSelectionTest, IsRefusedBeforeTheFileDialog) {
    std::vector<API_Guid> selection;
    switch (GetParam().what) {
    case SelectionCase::Nothing:
        break;
    case SelectionCase::TwoLists:
        selection = {AddList(1, 1, {"A"}), AddList(1, 1, {"B"})};
        break;
    case SelectionCase::HiddenList:
        selection = {AddList(1, 1, {"A"}, project().AddLayer("Hidden", false, true))};
        break;
    case SelectionCase::Rebar:
        selection = {AddRebar()};
        break;
    }
    project().Select(selection);
    ExportCuttingList();
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{SelectOneList});
    EXPECT_FALSE(FileDialogShown());
}

INSTANTIATE_TEST_SUITE_P(Selections, ExportSelectionTest,
                         ::testing::Values(SelectionCase{"Nothing", SelectionCase::Nothing},
                                           SelectionCase{"TwoLists", SelectionCase::TwoLists},
                                           SelectionCase{"HiddenList", SelectionCase::HiddenList},
                                           SelectionCase{"Rebar", SelectionCase::Rebar}),
                         [](const ::testing::TestParamInfo<SelectionCase>& info) {
                             return info.param.name;
                         });

// A failed selection read gets its own message, not the refusal, and stops before the dialog.
TEST_F(CuttingListExportTest, AFailingSelectionIsReported) {
    project().Select({AddList(1, 1, {"A"})});
    host().faults().Inject("GetSelection", 1, APIERR_GENERAL);
    ExportCuttingList();
    EXPECT_EQ(ReportTexts(),
              std::vector<std::string>{"Error while reading the selected elements!"});
    EXPECT_FALSE(FileDialogShown());
}

// Every host service the export calls, failing at each of its calls: the
// export never misuses the host, and either writes the whole table or
// leaves no file and says what failed. The file dialog's own failure is the
// dialog kit's and reads as a cancel.
TEST_F(CuttingListExportTest, AFailingHostServiceLeavesNoFileAndIsReported) {
    const std::string path = Path("list.txt");
    // Each run starts from a fresh project with the add-on rebound, a 2 × 1 list selected, a file
    // answer queued and no file on disk.
    const auto prepare = [&] {
        host().ResetProject();
        BindInProcessAddOn();
        LoadLibrary();
        project().Select({AddList(2, 1, {"A", "B"})});
        host().script().AnswerFile(path);
        fs::remove(path);
    };
    // The clean run checks the expected bytes and lets faults().Calls count how often each service
    // was called; those counts become every (service, call) pair to fail.
    prepare();
    ExportCuttingList();
    ASSERT_EQ(Bytes(path), "A\r\nB\r\n");
    std::vector<std::pair<std::string, int>> calls;
    for (const char* service : {"SearchLibraryPart", "GetSelection", "Goodies:NTOE",
                                "ElementFilter", "GetElement", "GetElementMemo", "HandleSize"})
        for (int k = 1; k <= host().faults().Calls(service); ++k)
            calls.push_back({service, k});
    // Seven services are listed, so more than seven pairs shows that at least one service was
    // called more than once.
    ASSERT_GT(calls.size(), 7u);
    for (const auto& [service, k] : calls) {
        prepare();
        host().faults().Inject(service, k, APIERR_GENERAL);
        ExportCuttingList();
        const std::string where = service + " call " + std::to_string(k);
        EXPECT_TRUE(journal().misuse.empty()) << where;
        EXPECT_TRUE(host().faults().Unfired().empty()) << where;
        // A failure the export absorbs may still write the full table with no report. Any other
        // outcome must leave no file and exactly one report, and that report must not be the
        // selection refusal.
        if (fs::exists(path) && Bytes(path) == "A\r\nB\r\n" && ReportTexts().empty())
            continue;
        EXPECT_FALSE(fs::exists(path)) << where;
        EXPECT_EQ(ReportTexts().size(), 1u) << where;
        EXPECT_NE(ReportTexts(), std::vector<std::string>{SelectOneList}) << where;
        // A run that stopped before the dialog leaves its file answer queued; clearing it keeps
        // that answer out of the next run.
        host().script().Clear();
    }
}

TEST_F(CuttingListExportTest, AMissingListPartIsReported) {
    project().Select({AddList(1, 1, {"A"})});
    // The list part's own ID is replaced, so the export's lookup of rf_list fails and reports
    // before any dialog.
    for (hostsim::LibPart& part : project().libParts)
        if (part.name == "rf_list")
            part.ownUnID = "{00000000-0000-0000-0000-000000000000}-"
                           "{00000000-0000-0000-0000-000000000000}";
    ExportCuttingList();
    EXPECT_EQ(ReportTexts(), std::vector<std::string>{"Can't find 'rf_list' object!"});
    EXPECT_FALSE(FileDialogShown());
}

TEST_F(CuttingListExportTest, WritesTheTableTheListScriptBuilt) {
    // The list's own script turns its rows into the table: a header, the
    // rows, a total per diameter and a grand total.
    const API_Guid list =
        project().AddObject("rf_list", {0.0, 0.0},
                            {Param::Texts("ironStringData", 2, 2, {"A1", "B500B", "A2", "B500B"}),
                             Param::Numbers("ironListingData", 2, 5,
                                            {4, 12, 3.0, 12.0, 10.65, 2, 16, 1.5, 3.0, 4.73})});
    // A record holding only the list's GUID is enough for RunParameterScript, which builds the
    // table from the listing data before the export reads it.
    HostElementRecord elem{};
    elem.header.guid = list;
    ASSERT_EQ(RfObjectParameters::RunParameterScript(&elem), NoError);
    const std::string path = Path("list.txt");
    Export({list}, path);
    // Worked totals: Ø12 is 4 pieces × 3.00 m = 12.00 m; the grand total is 12.00 + 3.00 = 15.00
    // m, and 10.65 + 4.73 = 15.38 kg.
    EXPECT_EQ(Bytes(path), std::string("ID\tQuality\t\xD8 (mm)\tPieces\tLength (m)\t"
                                       "Total length (m)\tWeight (kg)\r\n"
                                       "A1\tB500B\t12\t4\t3.00\t12.00\t10.65\r\n"
                                       "A2\tB500B\t16\t2\t1.50\t3.00\t4.73\r\n"
                                       "Total \xD8 12\t\t12\t4\t\t12.00\t10.65\r\n"
                                       "Total \xD8 16\t\t16\t2\t\t3.00\t4.73\r\n"
                                       "Total\t\t\t\t\t15.00\t15.38\r\n"));
}

TEST(CuttingListTable, CellsMissingFromTheArrayAreWrittenEmpty) {
    // Rows and columns that promise more cells than were read.
    RfObjectParameters::TextArray table;
    // A 2 × 2 table promises four cells but holds three, so the missing fourth cell is written
    // empty: "C\t\r\n".
    table.rows = 2;
    table.columns = 2;
    table.cells = {GS::UniString("A"), GS::UniString("B"), GS::UniString("C")};
    EXPECT_EQ(CuttingListTableText(table), "A\tB\r\nC\t\r\n");
}

} // namespace
