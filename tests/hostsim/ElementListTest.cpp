// Element lists share their elements between copies until one is written:
// every way of writing reaches an element of the list written and leaves the
// copies as they were; reading shares.
#include "hostsim/Model.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

using hostsim::Element;
using hostsim::ElementList;

namespace {

// Each field is set from n, so an element can be told apart by guid.time_low and, until written,
// has pos.x equal to n; the single parameter "n" is the one the random test later changes through
// Replace.
Element Piece(uint32_t n) {
    Element e;
    e.guid.time_low = n;
    e.type = API_ObjectID;
    e.label = "p" + std::to_string(n);
    e.object.pos = {static_cast<double>(n), 0.0};
    e.params.push_back(hostsim::Param::Number("n", n));
    return e;
}

// Three pieces 1, 2, 3 at x = 1, 2, 3; the parameterised test calls it again to build a fresh list
// for comparison.
ElementList Original() {
    return {Piece(1), Piece(2), Piece(3)};
}

// Copies the elements out through the const list's iterators, so a snapshot can be compared with a
// plain vector using ==.
std::vector<Element> Values(const ElementList& list) {
    return std::vector<Element>(list.begin(), list.end());
}

// One way of writing to a list, together with the list it must leave: the GUIDs in order, and the
// one element whose x became 9.
struct WriteCase {
    const char* label;
    void (*write)(ElementList& list);
    std::vector<uint32_t> guids; // the list after the write, by GUID
    // GUIDs start at 1, so 0 cannot name a real element here.
    uint32_t moved;              // the element whose position became 9 (0: none)
};

// gtest calls this to print a parameter, so a failing case is shown by its label.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.label;
}

class ElementListWrites : public ::testing::TestWithParam<WriteCase> {};

// The copy shares the original's elements before the write. Afterwards each element must have x
// equal to its GUID except the moved one, which must have 9: for "Index", element 2 reads 9 while
// 1 and 3 keep 1 and 3. The original must still equal a fresh Original(), with x values 1, 2, 3.
TEST_P(ElementListWrites, LeaveTheCopyAsItWas) {
    const ElementList original = Original();
    ElementList copy = original;
    GetParam().write(copy);
    ASSERT_EQ(copy.size(), GetParam().guids.size());
    for (std::size_t i = 0; i < copy.size(); ++i) {
        // Reading through std::as_const uses the const operator[], which shares rather than
        // copies, so the check itself changes nothing in the list.
        const Element& e = std::as_const(copy)[i];
        EXPECT_EQ(e.guid.time_low, GetParam().guids[i]);
        EXPECT_EQ(e.object.pos.x, e.guid.time_low == GetParam().moved ? 9.0 : e.guid.time_low);
    }
    EXPECT_TRUE(original == Original());
    for (std::size_t i = 0; i < original.size(); ++i)
        EXPECT_EQ(original[i].object.pos.x, static_cast<double>(i + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ElementListWrites,
    ::testing::Values(
        WriteCase{"Index", [](ElementList& l) { l[1].object.pos.x = 9; }, {1, 2, 3}, 2},
        WriteCase{"At", [](ElementList& l) { l.at(2).object.pos.x = 9; }, {1, 2, 3}, 3},
        WriteCase{"Front", [](ElementList& l) { l.front().object.pos.x = 9; }, {1, 2, 3}, 1},
        WriteCase{"Back", [](ElementList& l) { l.back().object.pos.x = 9; }, {1, 2, 3}, 3},
        WriteCase{"Loop",
                  [](ElementList& l) {
                      // A non-const range-for goes through the non-const begin and end, so writing
                      // through e must reach the copy's element and not the original's.
                      for (auto& e : l)
                          if (e.guid.time_low == 2)
                              e.object.pos.x = 9;
                  },
                  {1, 2, 3},
                  2},
        WriteCase{
            "Iterator", [](ElementList& l) { (l.begin() + 2)->object.pos.x = 9; }, {1, 2, 3}, 3},
        WriteCase{"Replace",
                  [](ElementList& l) {
                      Element e = l[0];
                      e.object.pos.x = 9;
                      l.Replace(0, std::move(e));
                  },
                  {1, 2, 3},
                  1},
        WriteCase{"Take", [](ElementList& l) { EXPECT_EQ(l.Take(1).label, "p2"); }, {1, 3}, 0},
        WriteCase{"Erase", [](ElementList& l) { l.erase(l.begin()); }, {2, 3}, 0},
        WriteCase{
            "Insert", [](ElementList& l) { l.insert(l.begin() + 1, Piece(4)); }, {1, 4, 2, 3}, 0},
        WriteCase{"PushBack", [](ElementList& l) { l.push_back(Piece(5)); }, {1, 2, 3, 5}, 0},
        WriteCase{"Clear", [](ElementList& l) { l.clear(); }, {}, 0}));

// Reading a copy, through const access, shares every element; writing one
// copies that one alone, and only while another list still holds it.
TEST(ElementList, ReadingSharesAndWritingCopiesOneElement) {
    // kept shares every element of list; const iteration over list must leave all three still
    // shared and none owned.
    ElementList list = Original();
    const ElementList kept = list;
    for (const Element& e : std::as_const(list))
        EXPECT_FALSE(e.label.empty());
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_TRUE(list.Shares(i, kept, i)) << i;
    EXPECT_FALSE(list.Owns(0));

    // The first write through non-const [] copies element 1 alone, leaving elements 0 and 2
    // shared.
    list[1].label = "q";
    EXPECT_TRUE(list.Shares(0, kept, 0));
    EXPECT_FALSE(list.Shares(1, kept, 1));
    EXPECT_TRUE(list.Shares(2, kept, 2));
    EXPECT_TRUE(list.Owns(1));
    Element* written = &list[1];
    // Element 1 is now held only by list, so this write lands at the same address, as the next
    // line checks.
    list[1].label = "r";
    EXPECT_EQ(&list[1], written); // held alone now: written in place
    EXPECT_EQ(kept[1].label, "p2");

    // Taking an element held alone moves it out; a shared one is copied.
    EXPECT_EQ(list.Take(1).label, "r");
    // After Take(1) the list holds p1 and p3, so index 0 is p1, which kept still holds; it must be
    // copied out and leave kept[0] intact.
    EXPECT_EQ(list.Take(0).label, "p1");
    EXPECT_EQ(kept[0].label, "p1");
}

// Random edits of a list and of a plain vector, with copies of both kept
// along the way: every copy ends equal to the vector copied with it.
TEST(ElementList, RandomEditsMatchAPlainVector) {
    // The fixed seed replays the same 20 rounds of edits on every run.
    std::mt19937 rng(20261213);
    // The bound is inclusive, so pick(n) returns one of n + 1 values: pick(6) gives seven cases,
    // with 0 and 1 both pushing (push is twice as likely) and 6 reaching default.
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n)(rng);
    };
    for (int round = 0; round < 20; ++round) {
        ElementList list;
        std::vector<Element> plain;
        std::vector<std::pair<ElementList, std::vector<Element>>> kept;
        uint32_t next = 1;
        for (int step = 0; step < 300; ++step) {
            switch (pick(6)) {
            case 0:
            case 1:
                list.push_back(Piece(next));
                plain.push_back(Piece(next));
                ++next;
                break;
            case 2:
                if (!plain.empty()) {
                    // pick(size - 1) gives a valid index; the empty check matters because size - 1
                    // would wrap around on an empty vector.
                    const std::size_t i = pick(plain.size() - 1);
                    list[i].object.pos.y += 1;
                    plain[i].object.pos.y += 1;
                }
                break;
            case 3:
                if (!plain.empty()) {
                    const std::size_t i = pick(plain.size() - 1);
                    Element e = std::as_const(list)[i];
                    e.params[0].number = step;
                    list.Replace(i, std::move(e));
                    plain[i].params[0].number = step;
                }
                break;
            case 4:
                if (!plain.empty()) {
                    const std::size_t i = pick(plain.size() - 1);
                    const Element gone = list.Take(i);
                    EXPECT_TRUE(gone == plain[i]);
                    plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(i));
                }
                break;
            case 5: {
                // Inserting at size() appends, so the full range pick(size) is valid, and on an
                // empty list pick(0) yields 0.
                const std::size_t i = pick(plain.size());
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), Piece(next));
                plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(i), Piece(next));
                ++next;
                break;
            }
            default:
                // The snapshot shares elements with list; any later edit that reached a shared
                // element would show up when the snapshot is compared at the end.
                kept.emplace_back(list, plain);
                break;
            }
        }
        // The final state is kept as well, so the last edits are checked along with every earlier
        // snapshot.
        kept.emplace_back(list, plain);
        for (std::size_t k = 0; k < kept.size(); ++k)
            ASSERT_TRUE(Values(kept[k].first) == kept[k].second) << round << " copy " << k;
    }
}

} // namespace
