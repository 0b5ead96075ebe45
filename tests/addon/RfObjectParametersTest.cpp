/*
 * Tests the RfObjectParameters readers and writers on an element memo's list of additional
 * parameters. Lookups go by exact, case-sensitive name, and the last of several records with a
 * name is the one used. A record of the wrong kind, or one whose array handle is too small, is
 * refused, and both the caller's output and the memo stay as they were. RfObjectParametersTest
 * adds rebar elements with chosen records to the simulated project and reads them back through the
 * memo. ParamKindTest runs every mismatched read and write. MalformedRecordsTest builds a
 * parameter handle by hand to check the size and terminator limits.
 */
#include "AddonHost.h"

#include "RfObjectParameters.h"
#include "host/HostHandle.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using hostsim::Param;
namespace Rf = RfObjectParameters;

class RfObjectParametersTest : public AddonTest {
  protected:
    // Loads the library after the base setup, for every test of this fixture and of ParamKindTest.
    void SetUp() override {
        AddonTest::SetUp();
        LoadLibrary();
    }
    // Appends the given records to a new rebar element in the simulated project, after whatever
    // records AddRebar gave it.
    API_Guid Rebar(const hostsim::ParamList& params) {
        const API_Guid guid = AddRebar();
        for (const Param& p : params)
            project().Find(guid)->params.push_back(p);
        return guid;
    }
    // Reads the project's stored record, not the memo, so it shows only what ChangeObject carried
    // into the model.
    const Param* HostParam(const API_Guid& guid, const std::string& name) {
        return hostsim::FindParam(project().Find(guid)->params, name);
    }
};

TEST_F(RfObjectParametersTest, ReadsEachShape) {
    const API_Guid guid =
        Rebar({Param::Number("xNumber", 4.25), Param::Text("xText", "B12 \xc3\xa9"),
               Param::Numbers("xNumbers", 2, 3, {1, 2, 3, 4, 5, 6}),
               Param::Texts("xTexts", 3, 1, {"a", "", "ccc"})});
    HostMemo memo;
    ASSERT_EQ(HostGetElementMemo(&guid, memo.Get(), APIMemoMask_AddPars), NoError);

    double number = 0;
    EXPECT_EQ(Rf::ReadNumber(*memo, "xNumber", &number), NoError);
    EXPECT_EQ(number, 4.25);
    bool flag = false;
    // A number record also reads as a flag: 4.25 gives true.
    EXPECT_EQ(Rf::ReadFlag(*memo, "xNumber", &flag), NoError);
    EXPECT_TRUE(flag);

    char text[Rf::TextBufferSize] = {};
    EXPECT_EQ(Rf::ReadText(*memo, "xText", text, sizeof(text)), NoError);
    // The UTF-8 é, bytes C3 A9, is read back as the single byte E9.
    EXPECT_STREQ(text, "B12 \xe9"); // the 8-bit form

    Rf::NumberArray numbers;
    ASSERT_EQ(Rf::ReadNumberArray(*memo, "xNumbers", &numbers), NoError);
    EXPECT_EQ(numbers.rows, 2);
    EXPECT_EQ(numbers.columns, 3);
    // Cells come in row order: 2 rows of 3 give 1 to 6.
    EXPECT_EQ(numbers.values, (std::vector<double>{1, 2, 3, 4, 5, 6}));

    Rf::TextArray texts;
    ASSERT_EQ(Rf::ReadTextArray(*memo, "xTexts", &texts), NoError);
    EXPECT_EQ(texts.rows, 3);
    ASSERT_EQ(texts.cells.size(), 3u);
    EXPECT_EQ(texts.cells[0].ToUtf8(), "a");
    EXPECT_EQ(texts.cells[1].ToUtf8(), "");
    EXPECT_EQ(texts.cells[2].ToUtf8(), "ccc");
}

TEST_F(RfObjectParametersTest, MissingNamesKeepTheValueAndLetterCaseCounts) {
    const API_Guid guid = Rebar({Param::Number("xNumber", 4.25)});
    HostMemo memo;
    ASSERT_EQ(HostGetElementMemo(&guid, memo.Get(), APIMemoMask_AddPars), NoError);
    // A value of -7 proves that no failed lookup writes to the output.
    double number = -7;
    EXPECT_EQ(Rf::ReadNumber(*memo, "XNUMBER", &number), Rf::ParamMissing);
    EXPECT_EQ(Rf::ReadNumber(*memo, "xNumb", &number), Rf::ParamMissing);
    EXPECT_EQ(Rf::ReadNumber(*memo, "xNumberx", &number), Rf::ParamMissing);
    EXPECT_EQ(number, -7);
    EXPECT_EQ(Rf::WriteNumber(*memo, "xnumber", 1.0), Rf::ParamMissing);
    // A missing name only returns ParamMissing; it adds no report to the journal.
    EXPECT_TRUE(journal().reports.empty());
}

TEST_F(RfObjectParametersTest, TheLastOfTwoRecordsWins) {
    const API_Guid guid =
        Rebar({Param::Number("xDup", 1), Param::Number("xDup", 2), Param::Text("xDupText", "first"),
               Param::Text("xDupText", "second")});
    HostMemo memo;
    ASSERT_EQ(HostGetElementMemo(&guid, memo.Get(), APIMemoMask_AddPars), NoError);
    double number = 0;
    EXPECT_EQ(Rf::ReadNumber(*memo, "xDup", &number), NoError);
    EXPECT_EQ(number, 2);
    char text[Rf::TextBufferSize] = {};
    EXPECT_EQ(Rf::ReadText(*memo, "xDupText", text, sizeof(text)), NoError);
    EXPECT_STREQ(text, "second");
}

TEST_F(RfObjectParametersTest, WritesReachTheModel) {
    const API_Guid guid =
        Rebar({Param::Number("xNumber", 0), Param::Text("xText", ""),
               Param::Numbers("xNumbers", 1, 1, {0}), Param::Texts("xTexts", 1, 1, {"old"})});
    // ChangeObject needs the element record as well as the memo, so both are fetched first.
    HostElementRecord elem{};
    elem.header.guid = guid;
    ASSERT_EQ(HostGetElement(&elem), NoError);
    HostMemo memo;
    ASSERT_EQ(HostGetElementMemo(&guid, memo.Get(), APIMemoMask_All), NoError);

    EXPECT_EQ(Rf::WriteNumber(*memo, "xNumber", 12.5), NoError);
    // The 8-bit E9 written here reaches the model as UTF-8 C3 A9.
    EXPECT_EQ(Rf::WriteText(*memo, "xText", "B\xe9 16"), NoError);
    const double values[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The 2 x 4 array replaces the 1 x 1 record, so the record takes the new size.
    EXPECT_EQ(Rf::WriteNumberArray(*memo, "xNumbers", 2, 4, values), NoError);
    EXPECT_EQ(Rf::WriteTextArray(*memo, "xTexts", 2, 1, {"K1 - P1", "K1 - P2"}), NoError);
    ASSERT_EQ(Rf::ChangeObject(elem, *memo), NoError);

    EXPECT_EQ(HostParam(guid, "xNumber")->number, 12.5);
    EXPECT_EQ(HostParam(guid, "xText")->TextUtf8(), "B\xc3\xa9 16");
    const Param* numbers = HostParam(guid, "xNumbers");
    EXPECT_EQ(numbers->rows, 2);
    EXPECT_EQ(numbers->cols, 4);
    EXPECT_EQ(numbers->numbers, std::vector<double>(values, values + 8));
    const Param* texts = HostParam(guid, "xTexts");
    EXPECT_EQ(texts->rows, 2);
    EXPECT_EQ(texts->TextsUtf8(), (std::vector<std::string>{"K1 - P1", "K1 - P2"}));
}

TEST_F(RfObjectParametersTest, WritesRefuseShapesThatDoNotAddUp) {
    const API_Guid guid =
        Rebar({Param::Texts("xTexts", 1, 1, {"old"}), Param::Numbers("xNumbers", 1, 1, {3})});
    HostMemo memo;
    ASSERT_EQ(HostGetElementMemo(&guid, memo.Get(), APIMemoMask_AddPars), NoError);
    // 2 x 2 needs 4 texts, but only 3 are given.
    EXPECT_EQ(Rf::WriteTextArray(*memo, "xTexts", 2, 2, {"only", "three", "texts"}),
              APIERR_BADPARS);
    EXPECT_EQ(Rf::WriteNumberArray(*memo, "xNumbers", -1, 4, nullptr), APIERR_BADPARS);
    Rf::NumberArray numbers;
    ASSERT_EQ(Rf::ReadNumberArray(*memo, "xNumbers", &numbers), NoError);
    // The refused write leaves the earlier value {3} in place.
    EXPECT_EQ(numbers.values, std::vector<double>{3});
}

// A record is only read or written as the kind of value it holds.
struct KindCase {
    const char* label;
    std::vector<Param> records; // all named "x"
    GSErrCode (*access)(HostElementMemo& memo);
};

// Each read helper primes its output with a marker and checks that the refused read leaves the
// marker untouched.
GSErrCode ReadNumberX(HostElementMemo& memo) {
    double number = -7;
    const GSErrCode err = Rf::ReadNumber(memo, "x", &number);
    EXPECT_EQ(number, -7);
    return err;
}
GSErrCode ReadFlagX(HostElementMemo& memo) {
    bool flag = false;
    const GSErrCode err = Rf::ReadFlag(memo, "x", &flag);
    EXPECT_FALSE(flag);
    return err;
}
GSErrCode ReadTextX(HostElementMemo& memo) {
    char text[Rf::TextBufferSize] = "kept";
    const GSErrCode err = Rf::ReadText(memo, "x", text, sizeof(text));
    EXPECT_STREQ(text, "kept");
    return err;
}
GSErrCode ReadNumberArrayX(HostElementMemo& memo) {
    Rf::NumberArray numbers;
    numbers.rows = 9;
    const GSErrCode err = Rf::ReadNumberArray(memo, "x", &numbers);
    EXPECT_EQ(numbers.rows, 9);
    EXPECT_TRUE(numbers.values.empty());
    return err;
}
GSErrCode ReadTextArrayX(HostElementMemo& memo) {
    Rf::TextArray texts;
    texts.rows = 9;
    const GSErrCode err = Rf::ReadTextArray(memo, "x", &texts);
    EXPECT_EQ(texts.rows, 9);
    EXPECT_TRUE(texts.cells.empty());
    return err;
}
GSErrCode WriteNumberX(HostElementMemo& memo) {
    return Rf::WriteNumber(memo, "x", 5.0);
}
GSErrCode WriteTextX(HostElementMemo& memo) {
    return Rf::WriteText(memo, "x", "new");
}
GSErrCode WriteNumberArrayX(HostElementMemo& memo) {
    const double values[] = {1, 2, 3, 4};
    return Rf::WriteNumberArray(memo, "x", 2, 2, values);
}
GSErrCode WriteTextArrayX(HostElementMemo& memo) {
    return Rf::WriteTextArray(memo, "x", 1, 2, {"a", "b"});
}

class ParamKindTest : public RfObjectParametersTest,
                      public ::testing::WithParamInterface<KindCase> {};

// The bytes of every record and of every array that a record holds.
std::vector<std::vector<char>> ParamBytes(const HostElementMemo& memo) {
    // Entry 0 is the whole record list; after it comes one entry per array record, in record
    // order.
    std::vector<std::vector<char>> bytes;
    bytes.emplace_back(*memo.params, *memo.params + HostHandleSize(memo.params));
    for (int64_t i = 0; i < Rf::ParamCount(memo); ++i) {
        const API_AddParType& param = Rf::ParamAt(memo, i);
        if (param.typeMod == API_ParArray)
            bytes.emplace_back(*param.value.array,
                               *param.value.array + HostHandleSize(param.value.array));
    }
    return bytes;
}

TEST_P(ParamKindTest, AnotherKindIsRefusedAndLeftAsItWas) {
    const API_Guid guid = Rebar(GetParam().records);
    HostMemo memo;
    ASSERT_EQ(HostGetElementMemo(&guid, memo.Get(), APIMemoMask_AddPars), NoError);
    const std::vector<std::vector<char>> before = ParamBytes(*memo);

    // The refused access must leave every byte of the records and of their arrays unchanged.
    EXPECT_EQ(GetParam().access(*memo), Rf::ParamRefused);
    EXPECT_EQ(ParamBytes(*memo), before);
}

const Param NumberX = Param::Number("x", 3);
const Param TextX = Param::Text("x", "t");
const Param NumbersX = Param::Numbers("x", 1, 2, {1, 2});
const Param TextsX = Param::Texts("x", 1, 1, {"a"});

// Each case pairs an access with records of every other kind: single number, single text, number
// array, text array.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ParamKindTest,
    ::testing::Values(
        KindCase{"readNumberOfText", {TextX}, ReadNumberX},
        KindCase{"readNumberOfNumbers", {NumbersX}, ReadNumberX},
        KindCase{"readFlagOfTexts", {TextsX}, ReadFlagX},
        KindCase{"readTextOfNumber", {NumberX}, ReadTextX},
        KindCase{"readTextOfTexts", {TextsX}, ReadTextX},
        KindCase{"readNumbersOfNumber", {NumberX}, ReadNumberArrayX},
        KindCase{"readNumbersOfTexts", {TextsX}, ReadNumberArrayX},
        KindCase{"readTextsOfText", {TextX}, ReadTextArrayX},
        KindCase{"readTextsOfNumbers", {NumbersX}, ReadTextArrayX},
        KindCase{"writeNumberIntoNumbers", {NumbersX}, WriteNumberX},
        KindCase{"writeNumberIntoText", {TextX}, WriteNumberX},
        KindCase{"writeTextIntoNumber", {NumberX}, WriteTextX},
        KindCase{"writeTextIntoTexts", {TextsX}, WriteTextX},
        KindCase{"writeNumbersIntoNumber", {NumberX}, WriteNumberArrayX},
        KindCase{"writeNumbersIntoTexts", {TextsX}, WriteNumberArrayX},
        KindCase{"writeTextsIntoText", {TextX}, WriteTextArrayX},
        KindCase{"writeTextsIntoNumbers", {NumbersX}, WriteTextArrayX},
        // One record of the right kind does not let the other through.
        KindCase{"writeNumberIntoNumberAndNumbers", {NumberX, NumbersX}, WriteNumberX},
        KindCase{"readNumbersOfNumbersAndNumber", {NumbersX, NumberX}, ReadNumberArrayX}),
    [](const auto& info) { return std::string(info.param.label); });

// A parameter list put together by hand, as a faulty or hostile memo could hold it.
class MalformedRecordsTest : public AddonTest {
  protected:
    // Frees the array handles of the records AddRecord marked as holding one, then the list
    // itself.
    void TearDown() override {
        for (int64_t i = 0; i < Rf::ParamCount(memo); ++i)
            if (holdsArray[i]) {
                EXPECT_EQ(HostDisposeHandle(Rf::ParamAt(memo, i).value.array), NoError);
            }
        EXPECT_EQ(HostDisposeHandle(memo.params), NoError);
        AddonTest::TearDown();
    }
    // Negative markers for arrayBytes, so they cannot be mistaken for a real handle size, which is
    // 0 or more.
    static constexpr int64_t NoArray = -2;
    static constexpr int64_t NullHandle = -1;

    // arrayBytes: the size of the record's array handle, or NoArray for a
    // single value, or NullHandle.
    API_AddParType& AddRecord(const char* name, int32_t dim1, int32_t dim2, int64_t arrayBytes,
                              API_AddParID type = APIParT_RealNum) {
        // Grows the list by one record, creating it on the first call, and zeroes the new record
        // before filling it in.
        holdsArray.push_back(arrayBytes != NoArray);
        const int64_t count = Rf::ParamCount(memo);
        if (memo.params == nullptr)
            memo.params = HostNewHandle(sizeof(API_AddParType));
        else
            EXPECT_EQ(HostResizeHandle(memo.params, (count + 1) * sizeof(API_AddParType)), NoError);
        API_AddParType& param = Rf::ParamAt(memo, count);
        std::memset(&param, 0, sizeof(param));
        std::snprintf(param.name, sizeof(param.name), "%s", name);
        param.dim1 = dim1;
        param.dim2 = dim2;
        param.typeID = type;
        param.typeMod = arrayBytes == NoArray ? API_ParSimple : API_ParArray;
        if (arrayBytes != NoArray)
            param.value.array = arrayBytes >= 0 ? HostNewHandle(arrayBytes) : nullptr;
        return param;
    }
    HostElementMemo memo{};
    std::vector<bool> holdsArray;
};

TEST_F(MalformedRecordsTest, ArraysLargerThanTheirHandleAreNotRead) {
    // 10 x 10 numbers need 800 bytes, but the handle holds 24.
    AddRecord("xNumbers", 10, 10, 3 * sizeof(double));
    AddRecord("xNegative", -2, 3, 64);
    // 0x7fffffff squared cells far exceed any 64-byte handle.
    AddRecord("xHuge", 0x7fffffff, 0x7fffffff, 64);
    AddRecord("xNoHandle", 1, 1, NullHandle);
    Rf::NumberArray numbers;
    numbers.rows = 9;
    // Rows stay 9 through every refusal, so no partial read reaches the output.
    EXPECT_EQ(Rf::ReadNumberArray(memo, "xNumbers", &numbers), Rf::ParamRefused);
    EXPECT_EQ(Rf::ReadNumberArray(memo, "xNegative", &numbers), Rf::ParamRefused);
    EXPECT_EQ(Rf::ReadNumberArray(memo, "xHuge", &numbers), Rf::ParamRefused);
    EXPECT_EQ(Rf::ReadNumberArray(memo, "xNoHandle", &numbers), Rf::ParamRefused);
    EXPECT_EQ(numbers.rows, 9);
}

TEST_F(MalformedRecordsTest, TextsRunningPastTheirHandleAreNotRead) {
    // Two texts of one column in a handle of four UTF-16 units.
    API_AddParType& texts = AddRecord("xTexts", 2, 1, 4 * sizeof(char16_t), APIParT_CString);
    char16_t* units = reinterpret_cast<char16_t*>(*texts.value.array);
    units[0] = u'a';
    units[1] = u'\0';
    units[2] = u'b';
    units[3] = u'c'; // the second text has no terminator inside the handle
    Rf::TextArray value;
    EXPECT_EQ(Rf::ReadTextArray(memo, "xTexts", &value), Rf::ParamRefused);
    EXPECT_TRUE(value.cells.empty());
}

TEST_F(MalformedRecordsTest, TextArraysSmallerThanTheirDimensionsAreNotRead) {
    // Each record below is too small for its dimensions or has a negative count, and a refusal
    // leaves the earlier rows value and the empty cells alone.
    AddRecord("xNoHandle", 2, 1, NullHandle, APIParT_CString);
    AddRecord("xEmpty", 1, 1, 0, APIParT_CString);
    AddRecord("xShort", 3, 1, 2 * sizeof(char16_t), APIParT_CString);
    AddRecord("xNegative", -1, 1, NullHandle, APIParT_CString);
    Rf::TextArray value;
    value.rows = 9;
    for (const char* name : {"xNoHandle", "xEmpty", "xShort", "xNegative"})
        EXPECT_EQ(Rf::ReadTextArray(memo, name, &value), Rf::ParamRefused) << name;
    EXPECT_EQ(value.rows, 9);
    EXPECT_TRUE(value.cells.empty());
}

TEST_F(MalformedRecordsTest, AnEmptyTextArrayNeedsNoHandle) {
    // 0 rows of 4 columns hold no cells, so a null handle is enough.
    AddRecord("xTexts", 0, 4, NullHandle, APIParT_CString);
    Rf::TextArray value;
    value.cells.emplace_back("old");
    ASSERT_EQ(Rf::ReadTextArray(memo, "xTexts", &value), NoError);
    EXPECT_EQ(value.rows, 0);
    EXPECT_EQ(value.columns, 4);
    // A successful read replaces the cells held before, even when it yields none.
    EXPECT_TRUE(value.cells.empty());
}

TEST_F(MalformedRecordsTest, NamesAndTextsWithoutTerminatorStayInsideTheRecord) {
    API_AddParType& param = AddRecord("", 0, 0, NoArray, APIParT_CString);
    // A name filling its whole field with no terminator matches neither the full-length name nor
    // the first 31 characters of it.
    std::memset(param.name, 'n', sizeof(param.name));
    for (char16_t& unit : param.value.uStr)
        unit = u'x';
    const std::string fullName(sizeof(param.name), 'n');
    double number = 0;
    EXPECT_EQ(Rf::ReadNumber(memo, fullName.c_str(), &number), Rf::ParamMissing);
    EXPECT_EQ(Rf::ReadNumber(memo, fullName.substr(0, 31).c_str(), &number), Rf::ParamMissing);

    std::memcpy(param.name, "xText", 6);
    char text[Rf::TextBufferSize];
    EXPECT_EQ(Rf::ReadText(memo, "xText", text, sizeof(text)), NoError);
    // The text field has no terminator either, so reading stops at its end: exactly
    // API_UAddParStrLen characters.
    EXPECT_EQ(std::string(text), std::string(API_UAddParStrLen, 'x'));
}

TEST_F(MalformedRecordsTest, APartialRecordAtTheEndIsIgnored) {
    AddRecord("xNumber", 0, 0, NoArray).value.real = 5;
    // The count is the number of whole records in the handle, so the 10 extra bytes add none.
    EXPECT_EQ(HostResizeHandle(memo.params, sizeof(API_AddParType) + 10), NoError);
    EXPECT_EQ(Rf::ParamCount(memo), 1);
    double number = 0;
    EXPECT_EQ(Rf::ReadNumber(memo, "xNumber", &number), NoError);
    EXPECT_EQ(number, 5);
}

TEST_F(MalformedRecordsTest, WritingAnArrayGivesItAHandleOfItsSize) {
    AddRecord("xNumbers", 0, 0, NullHandle);
    const double values[] = {1, 2, 3};
    // Writing 3 x 1 numbers into a record with no handle gives it one of exactly three doubles.
    ASSERT_EQ(Rf::WriteNumberArray(memo, "xNumbers", 3, 1, values), NoError);
    EXPECT_EQ(HostHandleSize(Rf::ParamAt(memo, 0).value.array),
              static_cast<int64_t>(sizeof(values)));
    Rf::NumberArray read;
    ASSERT_EQ(Rf::ReadNumberArray(memo, "xNumbers", &read), NoError);
    EXPECT_EQ(read.values, (std::vector<double>{1, 2, 3}));
}

} // namespace
