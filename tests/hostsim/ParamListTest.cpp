// Parameter lists share their records between copies until one is written:
// every way of writing reaches a record of the list written and leaves the
// copy as it was.
#include "hostsim/Model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using hostsim::Param;
using hostsim::ParamList;

namespace {

// Checks that writing to a copied ParamList never changes the list it was copied from. Original
// builds the reference list: a number, a text, and a 1x2 number array. The parameterized test
// copies it, runs one way of writing on the copy, and checks both the copy's result and that the
// source still equals a fresh Original, field by field. The writes go through indexing, FindParam,
// range-for, Replace, an iterator, back(), erase/remove_if, insert and std::swap. Two further
// tests check that reading keeps records shared, and that ShareEqual shares a record again only
// when it is equal bit for bit, so -0 over 0 stays separate.
ParamList Original() {
    return {Param::Number("a", 1), Param::Text("b", "x"), Param::Numbers("c", 1, 2, {3, 4})};
}

// One way of writing: the write function mutates the list, and expected is the copy's state
// afterwards.
struct WriteCase {
    const char* label;
    void (*write)(ParamList& list);
    ParamList expected;
};

// gtest prints a failing parameter with this overload, so reports show the label.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.label;
}

class ParamListWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ParamListWrites, LeaveTheCopyAsItWas) {
    const ParamList original = Original();
    ParamList copy = original;
    GetParam().write(copy);
    EXPECT_TRUE(copy == GetParam().expected);
    // The source is checked both as a whole against a fresh list and field by field, so a write
    // that leaked through shared storage is caught either way.
    EXPECT_TRUE(original == Original());
    EXPECT_EQ(original[0].number, 1);
    EXPECT_EQ(original[1].TextUtf8(), "x");
    EXPECT_EQ(original[2].numbers, (std::vector<double>{3, 4}));
}

// The name generator uses each label as the test name, so labels must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, ParamListWrites,
    ::testing::
        Values(
            WriteCase{
                "Index",
                [](ParamList& l) { l[0].number = 9; },
                {Param::Number("a", 9), Param::Text("b", "x"), Param::Numbers("c", 1, 2, {3, 4})}},
            WriteCase{
                "Find",
                [](ParamList& l) { hostsim::FindParam(l, "c")->numbers[1] = 7; },
                {Param::Number("a", 1), Param::Text("b", "x"), Param::Numbers("c", 1, 2, {3, 7})}},
            WriteCase{"Loop",
                      [](ParamList& l) {
                          // Non-const range-for must unshare every record before handing out
                          // references.
                          for (auto& p : l)
                              p.name += "2";
                      },
                      {Param::Number("a2", 1), Param::Text("b2", "x"),
                       Param::Numbers("c2", 1, 2, {3, 4})}},
            WriteCase{
                "Replace",
                [](ParamList& l) { l.Replace(1, Param::Text("b", "y")); },
                {Param::Number("a", 1), Param::Text("b", "y"), Param::Numbers("c", 1, 2, {3, 4})}},
            WriteCase{
                "Iterator",
                [](ParamList& l) { l.begin()[1].text = u"y"; },
                {Param::Number("a", 1), Param::Text("b", "y"), Param::Numbers("c", 1, 2, {3, 4})}},
            WriteCase{"Back",
                      [](ParamList& l) { l.back().rows = 0; },
                      {Param::Number("a", 1), Param::Text("b", "x"),
                       [] {
                           // The expected record is built by a lambda called in place, because
                           // there is no factory that takes rows of 0.
                           Param p = Param::Numbers("c", 1, 2, {3, 4});
                           p.rows = 0;
                           return p;
                       }()}},
            WriteCase{
                "RemoveIf",
                [](ParamList& l) {
                    // The erase-remove idiom moves records through non-const iterators and then
                    // erases the tail.
                    l.erase(std::remove_if(l.begin(), l.end(),
                                           [](const Param& p) { return p.name == "a"; }),
                            l.end());
                },
                {Param::Text("b", "x"), Param::Numbers("c", 1, 2, {3, 4})}},
            WriteCase{"Insert",
                      [](ParamList& l) { l.insert(l.begin() + 1, Param::Number("z", 5)); },
                      {Param::Number("a", 1), Param::Number("z", 5), Param::Text("b", "x"),
                       Param::Numbers("c", 1, 2, {3, 4})}},
            WriteCase{
                "Swap",
                [](ParamList& l) { std::swap(l[0], l[1]); },
                {Param::Text("b", "x"), Param::Number("a", 1), Param::Numbers("c", 1, 2, {3, 4})}}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.label; });

// Reading shares; a record written back equal to the one it replaces is
// shared again.
TEST(ParamList, ReadingCopiesNothingAndEqualRecordsShareAgain) {
    const ParamList original = Original();
    ParamList copy = original;
    // A const reference forces the const overloads. At(0, 1) reads row 0, column 1 of {3, 4},
    // which is 4.
    const ParamList& reader = copy;
    EXPECT_EQ(hostsim::FindParam(reader, "c")->At(0, 1), 4);
    for (std::size_t i = 0; i < copy.size(); ++i)
        EXPECT_TRUE(copy.Shares(i, original, i));
    ParamList rewritten = Original();
    rewritten[1].text = u"y";
    // Records 0 and 2 equal the original's and become shared again. Record 1 differs, so it keeps
    // its own storage.
    rewritten.ShareEqual(original);
    EXPECT_TRUE(rewritten.Shares(0, original, 0));
    EXPECT_FALSE(rewritten.Shares(1, original, 1));
    EXPECT_TRUE(rewritten.Shares(2, original, 2));
    EXPECT_EQ(original[1].TextUtf8(), "x");
}

// A record written back as -0 over 0 is written, not shared: the sign is the
// plug-in's.
TEST(ParamList, NegativeZeroIsNotShared) {
    const ParamList original = {Param::Number("a", 0.0), Param::Numbers("b", 1, 1, {0.0})};
    // -0.0 == 0.0 under ==, so sharing must compare bits. Otherwise the plug-in's sign would be
    // lost, and signbit checks that it survived.
    ParamList rewritten = {Param::Number("a", -0.0), Param::Numbers("b", 1, 1, {-0.0})};
    rewritten.ShareEqual(original);
    EXPECT_FALSE(rewritten.Shares(0, original, 0));
    EXPECT_FALSE(rewritten.Shares(1, original, 1));
    EXPECT_TRUE(std::signbit(rewritten[0].number));
    EXPECT_TRUE(std::signbit(rewritten[1].numbers[0]));
}

} // namespace
