#include "AddonHost.h"

#include "RfObjectParameters.h"
#include "host/HostHandle.h"

#include <cstdio>
#include <cstring>

namespace {

using hostsim::Param;
namespace Rf = RfObjectParameters;

class RfObjectParametersTest : public AddonTest {
  protected:
    void SetUp() override {
        AddonTest::SetUp();
        LoadLibrary();
    }
    API_Guid Rebar(const hostsim::ParamList& params) {
        const API_Guid guid = AddRebar();
        for (const Param& p : params)
            project().Find(guid)->params.push_back(p);
        return guid;
    }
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
    EXPECT_TRUE(Rf::ReadNumber(*memo, "xNumber", &number));
    EXPECT_EQ(number, 4.25);
    bool flag = false;
    EXPECT_TRUE(Rf::ReadFlag(*memo, "xNumber", &flag));
    EXPECT_TRUE(flag);

    char text[Rf::TextBufferSize] = {};
    EXPECT_TRUE(Rf::ReadText(*memo, "xText", text, sizeof(text)));
    EXPECT_STREQ(text, "B12 \xe9"); // the 8-bit form

    Rf::NumberArray numbers;
    ASSERT_TRUE(Rf::ReadNumberArray(*memo, "xNumbers", &numbers));
    EXPECT_EQ(numbers.rows, 2);
    EXPECT_EQ(numbers.columns, 3);
    EXPECT_EQ(numbers.values, (std::vector<double>{1, 2, 3, 4, 5, 6}));

    Rf::TextArray texts;
    ASSERT_TRUE(Rf::ReadTextArray(*memo, "xTexts", &texts));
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
    double number = -7;
    EXPECT_FALSE(Rf::ReadNumber(*memo, "XNUMBER", &number));
    EXPECT_FALSE(Rf::ReadNumber(*memo, "xNumb", &number));
    EXPECT_FALSE(Rf::ReadNumber(*memo, "xNumberx", &number));
    EXPECT_EQ(number, -7);
    EXPECT_FALSE(Rf::WriteNumber(*memo, "xnumber", 1.0));
    EXPECT_TRUE(journal().reports.empty());
}

TEST_F(RfObjectParametersTest, TheLastOfTwoRecordsWins) {
    const API_Guid guid =
        Rebar({Param::Number("xDup", 1), Param::Number("xDup", 2), Param::Text("xDupText", "first"),
               Param::Text("xDupText", "second")});
    HostMemo memo;
    ASSERT_EQ(HostGetElementMemo(&guid, memo.Get(), APIMemoMask_AddPars), NoError);
    double number = 0;
    EXPECT_TRUE(Rf::ReadNumber(*memo, "xDup", &number));
    EXPECT_EQ(number, 2);
    char text[Rf::TextBufferSize] = {};
    EXPECT_TRUE(Rf::ReadText(*memo, "xDupText", text, sizeof(text)));
    EXPECT_STREQ(text, "second");
}

TEST_F(RfObjectParametersTest, WritesReachTheModel) {
    const API_Guid guid =
        Rebar({Param::Number("xNumber", 0), Param::Text("xText", ""),
               Param::Numbers("xNumbers", 1, 1, {0}), Param::Texts("xTexts", 1, 1, {"old"})});
    HostElementRecord elem{};
    elem.header.guid = guid;
    ASSERT_EQ(HostGetElement(&elem), NoError);
    HostMemo memo;
    ASSERT_EQ(HostGetElementMemo(&guid, memo.Get(), APIMemoMask_All), NoError);

    EXPECT_TRUE(Rf::WriteNumber(*memo, "xNumber", 12.5));
    EXPECT_TRUE(Rf::WriteText(*memo, "xText", "B\xe9 16"));
    const double values[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(Rf::WriteNumberArray(*memo, "xNumbers", 2, 4, values));
    EXPECT_TRUE(Rf::WriteTextArray(*memo, "xTexts", 2, 1, {"K1 - P1", "K1 - P2"}));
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
    EXPECT_FALSE(Rf::WriteTextArray(*memo, "xTexts", 2, 2, {"only", "three", "texts"}));
    EXPECT_FALSE(Rf::WriteNumberArray(*memo, "xNumbers", -1, 4, nullptr));
    Rf::NumberArray numbers;
    ASSERT_TRUE(Rf::ReadNumberArray(*memo, "xNumbers", &numbers));
    EXPECT_EQ(numbers.values, std::vector<double>{3});
}

// A parameter list put together by hand, as a faulty or hostile memo could hold it.
class MalformedRecordsTest : public AddonTest {
  protected:
    void TearDown() override {
        for (int64_t i = 0; i < Rf::ParamCount(memo); ++i)
            if (holdsArray[i])
                HostDisposeHandle(Rf::ParamAt(memo, i).value.array);
        HostDisposeHandle(memo.params);
        AddonTest::TearDown();
    }
    static constexpr int64_t NoArray = -2;
    static constexpr int64_t NullHandle = -1;

    // arrayBytes: the size of the record's array handle, or NoArray / NullHandle.
    API_AddParType& AddRecord(const char* name, int32_t dim1, int32_t dim2, int64_t arrayBytes) {
        holdsArray.push_back(arrayBytes != NoArray);
        const int64_t count = Rf::ParamCount(memo);
        if (memo.params == nullptr)
            memo.params = HostNewHandle(sizeof(API_AddParType));
        else
            HostResizeHandle(memo.params, (count + 1) * sizeof(API_AddParType));
        API_AddParType& param = Rf::ParamAt(memo, count);
        std::memset(&param, 0, sizeof(param));
        std::snprintf(param.name, sizeof(param.name), "%s", name);
        param.dim1 = dim1;
        param.dim2 = dim2;
        if (arrayBytes != NoArray)
            param.value.array = arrayBytes >= 0 ? HostNewHandle(arrayBytes) : nullptr;
        return param;
    }
    HostElementMemo memo{};
    std::vector<bool> holdsArray;
};

TEST_F(MalformedRecordsTest, ArraysLargerThanTheirHandleAreNotRead) {
    AddRecord("xNumbers", 10, 10, 3 * sizeof(double));
    AddRecord("xNegative", -2, 3, 64);
    AddRecord("xHuge", 0x7fffffff, 0x7fffffff, 64);
    AddRecord("xNoHandle", 1, 1, NullHandle);
    Rf::NumberArray numbers;
    numbers.rows = 9;
    EXPECT_FALSE(Rf::ReadNumberArray(memo, "xNumbers", &numbers));
    EXPECT_FALSE(Rf::ReadNumberArray(memo, "xNegative", &numbers));
    EXPECT_FALSE(Rf::ReadNumberArray(memo, "xHuge", &numbers));
    EXPECT_FALSE(Rf::ReadNumberArray(memo, "xNoHandle", &numbers));
    EXPECT_EQ(numbers.rows, 9);
}

TEST_F(MalformedRecordsTest, TextsRunningPastTheirHandleAreNotRead) {
    API_AddParType& texts = AddRecord("xTexts", 2, 1, 4 * sizeof(char16_t));
    char16_t* units = reinterpret_cast<char16_t*>(*texts.value.array);
    units[0] = u'a';
    units[1] = u'\0';
    units[2] = u'b';
    units[3] = u'c'; // the second text has no terminator inside the handle
    Rf::TextArray value;
    EXPECT_FALSE(Rf::ReadTextArray(memo, "xTexts", &value));
    EXPECT_TRUE(value.cells.empty());
}

TEST_F(MalformedRecordsTest, NamesAndTextsWithoutTerminatorStayInsideTheRecord) {
    API_AddParType& param = AddRecord("", 0, 0, NoArray);
    std::memset(param.name, 'n', sizeof(param.name));
    for (char16_t& unit : param.value.uStr)
        unit = u'x';
    const std::string fullName(sizeof(param.name), 'n');
    double number = 0;
    EXPECT_FALSE(Rf::ReadNumber(memo, fullName.c_str(), &number));
    EXPECT_FALSE(Rf::ReadNumber(memo, fullName.substr(0, 31).c_str(), &number));

    std::memcpy(param.name, "xText", 6);
    char text[Rf::TextBufferSize];
    EXPECT_TRUE(Rf::ReadText(memo, "xText", text, sizeof(text)));
    EXPECT_EQ(std::string(text), std::string(API_UAddParStrLen, 'x'));
}

TEST_F(MalformedRecordsTest, APartialRecordAtTheEndIsIgnored) {
    AddRecord("xNumber", 0, 0, NoArray).value.real = 5;
    HostResizeHandle(memo.params, sizeof(API_AddParType) + 10);
    EXPECT_EQ(Rf::ParamCount(memo), 1);
    double number = 0;
    EXPECT_TRUE(Rf::ReadNumber(memo, "xNumber", &number));
    EXPECT_EQ(number, 5);
}

TEST_F(MalformedRecordsTest, WritingAnArrayGivesItAHandleOfItsSize) {
    AddRecord("xNumbers", 0, 0, NullHandle);
    const double values[] = {1, 2, 3};
    ASSERT_TRUE(Rf::WriteNumberArray(memo, "xNumbers", 3, 1, values));
    EXPECT_EQ(HostHandleSize(Rf::ParamAt(memo, 0).value.array),
              static_cast<int64_t>(sizeof(values)));
    Rf::NumberArray read;
    ASSERT_TRUE(Rf::ReadNumberArray(memo, "xNumbers", &read));
    EXPECT_EQ(read.values, (std::vector<double>{1, 2, 3}));
}

} // namespace
