// The fast stages against the straightforward ones on random inputs with
// fixed seeds, ID sets that break transitivity among them, and the ID sort
// on every short list and every comparison table.
#include "CutlistFixtures.h"
#include "ReferenceStages.h"
#include "cutlist/FreeIds.h"
#include "cutlist/Grouping.h"
#include "cutlist/HashChains.h"
#include "cutlist/IdOrder.h"
#include "cutlist/PlacementManager.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace cutlisttest {
namespace {

using Cutlist::PlacementManager;

// IDs that end in digits under shared prefixes, with leading zeros, and ones
// that lie between numbers by text (A5x1, 10a, A1x).
const std::vector<std::string> TrickyIds = {"",    "0",  "1",  "2",   "3",   "9",    "10",
                                            "10a", "01", "12", "1b",  "A",   "A0",   "A1",
                                            "A01", "A2", "A9", "A10", "A11", "A5x1", "A1x",
                                            "A0x", "B",  "B1", "B10", "a1",  "C2-3", "C2-10"};
// IDs whose order is consistent.
const std::vector<std::string> PlainIds = {"",   "1",  "2",   "3",   "9", "10", "11",  "A1",
                                           "A2", "A9", "A10", "A01", "B", "B1", "B20", "C"};

// Draws an element uniformly at random. from must not be empty, since size() - 1 would wrap.
template <typename T> const T& Pick(std::mt19937& rng, const std::vector<T>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
}

// Returns a uniform integer from 0 to n - 1, so n must be positive.
int Below(std::mt19937& rng, int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(rng);
}

// The length runs from 0 to 5. sizeof alphabet - 1 leaves out the terminating null, and "A"
// appears twice, so it is drawn twice as often as any other character.
std::string RandomId(std::mt19937& rng) {
    static const char alphabet[] = "0123456789AAab-x";
    std::string id;
    const int length = Below(rng, 6);
    for (int i = 0; i < length; ++i)
        id += alphabet[Below(rng, sizeof alphabet - 1)];
    return id;
}

// A null pool gives fully random IDs; otherwise each ID is drawn from the pool, with repeats
// allowed.
std::vector<std::string> RandomIds(std::mt19937& rng, int n, const std::vector<std::string>* pool) {
    std::vector<std::string> ids;
    for (int i = 0; i < n; ++i)
        ids.push_back(pool != nullptr ? Pick(rng, *pool) : RandomId(rng));
    return ids;
}

// Each key is default apart from its guid, which is numbered by position from 0, so a sorted order
// can be read back as original indexes.
IronGroups GroupsOf(const std::vector<std::string>& ids) {
    IronGroups groups;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        IronProperties key;
        key.guid = Numbered(static_cast<uint32_t>(i));
        AddGroup(groups, key, ids[i].c_str());
    }
    return groups;
}

// Few distinct values, so that many pieces are equal, some only for one of
// the two orders of comparison.
IronProperties RandomPiece(std::mt19937& rng, uint32_t n) {
    // The odds are: concrete 1 in 20, listed 2 in 3, filterLength set 1 in 3, and a second type
    // and data row 1 in 4. A piece also gets 0 to 2 extra rows, 1 to 3 listing rows in every
    // column, and a quality from three texts that include a case variant.
    IronProperties piece;
    piece.guid = Numbered(n);
    piece.isBar = 1;
    piece.isConcrete = Below(rng, 20) == 0;
    piece.isListing = Below(rng, 3) != 0;
    piece.filterLength = Below(rng, 3) == 0;
    const int rows = 1 + (Below(rng, 4) == 0);
    for (int r = 0; r < rows; ++r) {
        piece.typeRows.push_back({double(1 + Below(rng, 2)), 0, double(1 + Below(rng, 2)), 0});
        piece.dataRows.push_back(
            {double(Below(rng, 2)), double(Below(rng, 2)), double(Below(rng, 9))});
    }
    for (int r = Below(rng, 3); r > 0; --r)
        piece.extraRows.push_back({double(Below(rng, 2)), double(Below(rng, 5))});
    const int listingRows = 1 + Below(rng, 3);
    for (auto& column : piece.listingColumns)
        for (int r = 0; r < listingRows; ++r)
            column.push_back(1 + Below(rng, 5));
    Cutlist::CopyIdText(piece.quality,
                        Pick(rng, std::vector<std::string>{"B500", "b500", "S235"}).c_str());
    return piece;
}

// A snapshot of one group, compared field by field between the fast and reference results: ID,
// member numbers in order, listing columns and isListing.
struct GroupState {
    std::string id;
    std::vector<uint32_t> members;
    std::array<std::vector<double>, 5> listing;
    uint8_t isListing;
    bool operator==(const GroupState& o) const {
        return id == o.id && members == o.members && listing == o.listing &&
               isListing == o.isListing;
    }
};

std::vector<GroupState> StateOf(const IronGroups& groups) {
    std::vector<GroupState> state;
    for (const auto* group : groups) {
        GroupState s{group->id, {}, group->key.listingColumns, group->key.isListing};
        for (const IronProperties* member : group->members)
            s.members.push_back(NumberOf(member->guid));
        state.push_back(s);
    }
    return state;
}

// Each side of a pair is random half the time and drawn from TrickyIds otherwise.
TEST(Differential, CompareIdsAgreesWithIntReadingOnShortRuns) {
    std::mt19937 rng(11);
    for (int i = 0; i < 20000; ++i) {
        const std::string a = Below(rng, 2) ? RandomId(rng) : Pick(rng, TrickyIds);
        const std::string b = Below(rng, 2) ? RandomId(rng) : Pick(rng, TrickyIds);
        const int got = Cutlist::CompareIds(a.c_str(), b.c_str());
        // CompareIds may return any magnitude, so only its sign is compared with the reference.
        ASSERT_EQ((got > 0) - (got < 0), reference::CompareIds(a, b)) << a << " vs " << b;
    }
}

// Drives the sort one InsertNext at a time until it reports no more, then returns the resulting
// index order.
std::vector<uint32_t> InsertionOrder(const std::vector<std::string>& ids, std::size_t blockSize) {
    const std::vector<std::string_view> views(ids.begin(), ids.end());
    Cutlist::IdInsertionSort sort(views, blockSize);
    while (sort.InsertNext()) {
    }
    return sort.Order();
}

std::vector<uint32_t> PassesOrder(const std::vector<std::string>& ids) {
    // The reference gives size_t indexes, which are narrowed to uint32_t to match Order.
    const std::vector<std::size_t> order = reference::SortById(ids);
    return {order.begin(), order.end()};
}

TEST(Differential, InsertionInBlocksGivesThePassesOrder) {
    std::mt19937 rng(12);
    int consistent = 0;
    const int sets = 4000;
    for (int i = 0; i < sets; ++i) {
        // Each set has one to twelve IDs, drawn from TrickyIds or fully random.
        const int n = 1 + Below(rng, 12);
        const std::vector<std::string> ids =
            RandomIds(rng, n, Below(rng, 2) ? &TrickyIds : nullptr);
        // IsStrictWeakOrder tells whether the set's comparisons are consistent, and the sum counts
        // such sets.
        consistent += reference::IsStrictWeakOrder(ids);
        const std::vector<uint32_t> expected = PassesOrder(ids);
        // Every block size, 0 included, must give the very same order.
        for (std::size_t blockSize : {1, 2, 3, 0})
            ASSERT_EQ(InsertionOrder(ids, blockSize), expected)
                << ::testing::PrintToString(ids) << " blocks of " << blockSize;
    }
    // Both kinds of set were met.
    EXPECT_GT(consistent, sets / 10);
    // Both kinds of set must make up a share of the runs, more than a tenth consistent and more
    // than a twentieth not, or the test would cover only one kind.
    EXPECT_GT(sets - consistent, sets / 20);
}

// Long lists, so that blocks split many times and IDs pass many of them.
TEST(Differential, InsertionInBlocksGivesThePassesOrderOnLongLists) {
    std::mt19937 rng(16);
    for (int i = 0; i < 300; ++i) {
        // Each list has up to 399 IDs. kind 0 draws from PlainIds, 1 from TrickyIds and 2 at
        // random.
        const int n = Below(rng, 400);
        const int kind = Below(rng, 3);
        const std::vector<std::string> ids = RandomIds(rng, n,
                                                       kind == 0   ? &PlainIds
                                                       : kind == 1 ? &TrickyIds
                                                                   : nullptr);
        const std::vector<uint32_t> expected = PassesOrder(ids);
        for (std::size_t blockSize : {1, 4, 0})
            ASSERT_EQ(InsertionOrder(ids, blockSize), expected)
                << ::testing::PrintToString(ids) << " blocks of " << blockSize;
    }
}

// Every list of up to five IDs drawn from seven that compare in every way:
// by number under one prefix (with leading zeros), by text across prefixes,
// and between numbers by text.
TEST(Differential, InsertionGivesThePassesOrderOnEveryShortList) {
    const std::vector<std::string> pool = {"A9", "A10", "A010", "A5x1", "A", "", "B2"};
    // Lists of length n are enumerated as the numbers below 7^n read in base 7, lowest digit
    // first.
    const std::size_t k = pool.size();
    std::size_t lists = 0;
    for (std::size_t n = 0; n <= 5; ++n) {
        std::size_t count = 1;
        for (std::size_t j = 0; j < n; ++j)
            count *= k;
        for (std::size_t code = 0; code < count; ++code, ++lists) {
            std::vector<std::string> ids;
            for (std::size_t c = code, j = 0; j < n; ++j, c /= k)
                ids.push_back(pool[c % k]);
            const std::vector<uint32_t> expected = PassesOrder(ids);
            for (std::size_t blockSize : {1, 2, 0})
                ASSERT_EQ(InsertionOrder(ids, blockSize), expected)
                    << ::testing::PrintToString(ids) << " blocks of " << blockSize;
        }
    }
    // The expected total is 7^0 + 7^1 + … + 7^5 = 1 + 7 + 49 + 343 + 2401 + 16807 = 19608 lists.
    EXPECT_EQ(lists, 19608u);
}

// What the sort rests on, for any antisymmetric comparison results at all:
// the n passes give what straight insertion gives when it stops each element
// at the first one not greater than it. Every table of results on up to five
// elements.
TEST(Differential, PassesAreInsertionWithEarlyStopForAnyAntisymmetricComparison) {
    for (int n = 0; n <= 5; ++n) {
        // Each unordered pair gets one of three results, so there are 3^pairs tables; for n = 5
        // that is 3^10 = 59049.
        const int pairs = n * (n - 1) / 2;
        int tables = 1;
        for (int p = 0; p < pairs; ++p)
            tables *= 3;
        for (int code = 0; code < tables; ++code) {
            // sign[a][b] for the elements a and b, -sign[b][a].
            int sign[5][5] = {};
            for (int a = 0, c = code; a < n; ++a)
                for (int b = a + 1; b < n; ++b, c /= 3) {
                    // Each base-3 digit minus 1 gives -1, 0 or 1, and the mirrored entry is its
                    // negation, which keeps every table antisymmetric.
                    sign[a][b] = c % 3 - 1;
                    sign[b][a] = -sign[a][b];
                }
            std::vector<int> passes(n);
            for (int i = 0; i < n; ++i)
                passes[i] = i;
            // Pass p swaps adjacent elements where the left one compares greater than the right,
            // over a range one shorter on each pass.
            for (int p = 1; p <= n; ++p)
                for (int i = 1; i + p <= n; ++i)
                    if (sign[passes[i - 1]][passes[i]] > 0)
                        std::swap(passes[i - 1], passes[i]);
            std::vector<int> insertion;
            // Each new element moves left past elements greater than it and stops at the first
            // that is not, so it never passes an equal or incomparable element.
            for (int x = 0; x < n; ++x) {
                auto at = insertion.end();
                while (at != insertion.begin() && sign[*(at - 1)][x] > 0)
                    --at;
                insertion.insert(at, x);
            }
            ASSERT_EQ(insertion, passes) << "n " << n << ", table " << code;
        }
    }
}

TEST(Differential, SortByIdGivesThePassesOrder) {
    std::mt19937 rng(13);
    int inconsistent = 0;
    for (int i = 0; i < 1500; ++i) {
        // Each set has up to 69 IDs of the same three kinds.
        const int n = Below(rng, 70);
        const int kind = Below(rng, 3);
        const std::vector<std::string> ids = RandomIds(rng, n,
                                                       kind == 0   ? &PlainIds
                                                       : kind == 1 ? &TrickyIds
                                                                   : nullptr);
        inconsistent += !reference::IsStrictWeakOrder(ids);
        IronGroups groups = GroupsOf(ids);
        PlacementManager manager(1);
        // got reads the guid numbers, which GroupsOf set to original positions, in the order
        // SortById left the groups.
        ASSERT_TRUE(manager.SortById(groups));
        std::vector<uint32_t> got;
        for (const auto* group : groups)
            got.push_back(NumberOf(group->key.guid));
        const std::vector<std::size_t> expected = reference::SortById(ids);
        ASSERT_EQ(got, std::vector<uint32_t>(expected.begin(), expected.end()))
            << ::testing::PrintToString(ids);
    }
    // More than 100 of the sets must have inconsistent comparisons, so the sort is also exercised
    // on those.
    EXPECT_GT(inconsistent, 100);
}

TEST(Differential, MergeIdsGivesTheRescanningAnswers) {
    std::mt19937 rng(14);
    for (int i = 0; i < 1500; ++i) {
        const int n = Below(rng, 60);
        std::vector<std::string> ids = RandomIds(rng, n, Below(rng, 2) ? &PlainIds : &TrickyIds);
        IronGroups groups = GroupsOf(ids);
        PlacementManager manager(1);
        // The result is compared position by position with the reference, which rewrites the ID
        // vector in place.
        ASSERT_TRUE(manager.MergeIds(groups));
        reference::MergeIds(ids);
        ASSERT_EQ(IdsOf(groups), ids);
    }
}

// Numbers in every written form: with signs, spaces, leading zeros, beyond
// what a long long holds.
std::string NumberLikeId(std::mt19937& rng) {
    static const std::vector<std::string> forms = {"+1",
                                                   "-1",
                                                   " 1",
                                                   "1 ",
                                                   "00",
                                                   "007",
                                                   "9223372036854775807",
                                                   "18446744073709551617",
                                                   "999999999999999999",
                                                   "1000000000000000000",
                                                   "1e1",
                                                   "0x1"};
    // One time in three the ID is a form from the list; otherwise it is a decimal from 1 to 40.
    return Below(rng, 3) == 0 ? Pick(rng, forms) : std::to_string(1 + Below(rng, 40));
}

TEST(Differential, FreeIdsGiveTheSmallestUntakenNumber) {
    std::mt19937 rng(16);
    for (int i = 0; i < 300; ++i) {
        Cutlist::FreeIdFinder finder;
        std::vector<std::string> taken;
        for (int step = 0; step < 80; ++step) {
            // One step in four asks Next and compares it with the reference over all IDs taken so
            // far. Half of those answers are then taken, so the next answer must move on.
            if (Below(rng, 4) == 0) {
                const std::string next = finder.Next();
                ASSERT_EQ(next, reference::NextFreeId(taken));
                if (Below(rng, 2) == 0) {
                    finder.Take(next);
                    taken.push_back(next);
                }
                continue;
            }
            // Other steps take a number-like, tricky or random ID, which may repeat an earlier
            // one.
            const int from = Below(rng, 3);
            const std::string id = from == 0   ? NumberLikeId(rng)
                                   : from == 1 ? Pick(rng, TrickyIds)
                                               : RandomId(rng);
            finder.Take(id);
            taken.push_back(id);
        }
    }
}

TEST(Differential, HashChainsWalkEachHashsPositionsInOrder) {
    std::mt19937 rng(17);
    std::mt19937_64 wide(17);
    for (int i = 0; i < 200; ++i) {
        // Few distinct hashes or many, near ones and far ones, 0 among them.
        const int distinct = 1 + Below(rng, 2) * Below(rng, 400);
        std::vector<uint64_t> hashes;
        for (int h = 0; h < distinct; ++h)
            hashes.push_back(Below(rng, 2) ? uint64_t(h) : wide());
        // The constructor argument is drawn from 0 to 49.
        Cutlist::HashChains chains(static_cast<std::size_t>(Below(rng, 50)));
        std::map<uint64_t, std::vector<uint32_t>> expected;
        uint32_t position = 0;
        for (int k = Below(rng, 1000); k > 0; --k) {
            // Positions strictly increase, by 1 to 3 each time, so each hash's expected list is
            // both in append order and ascending.
            position += 1 + static_cast<uint32_t>(Below(rng, 2) * Below(rng, 3));
            const uint64_t hash = Pick(rng, hashes);
            chains.Append(hash, position);
            expected[hash].push_back(position);
        }
        for (uint64_t hash : hashes) {
            std::vector<uint32_t> walked;
            // The walk runs from First until End. Every listed hash, appended or not, must yield
            // exactly its appended positions, in order.
            for (uint32_t p = chains.First(hash); p != Cutlist::HashChains::End; p = chains.Next(p))
                walked.push_back(p);
            ASSERT_EQ(walked, expected[hash]) << "hash " << hash;
        }
    }
}

TEST(Differential, GroupingAndCompressGiveTheAllPairsAnswers) {
    std::mt19937 rng(15);
    for (int i = 0; i < 400; ++i) {
        // Each case has up to 119 pieces with IDs from PlainIds, and silent is chosen once per
        // case.
        const int n = Below(rng, 120);
        const bool silent = Below(rng, 2);
        IronGroups fast;
        IronGroups slow;
        Cutlist::PieceGrouping grouping(fast);
        for (int k = 0; k < n; ++k) {
            const IronProperties piece = RandomPiece(rng, static_cast<uint32_t>(k));
            const std::string id = Pick(rng, PlainIds);
            grouping.Add(std::make_unique<IronProperties>(piece), id.c_str(), silent);
            reference::Group(slow, std::make_unique<IronProperties>(piece), id.c_str(), silent);
        }
        // The fast grouping must leave the same groups, members, listing columns and flags as the
        // reference grouping.
        ASSERT_EQ(StateOf(fast), StateOf(slow)) << "grouping, case " << i;

        // The fast pipeline merges IDs, sorts, compresses and sorts again.
        PlacementManager manager(1);
        ASSERT_TRUE(manager.MergeIds(fast));
        ASSERT_TRUE(manager.SortById(fast));
        ASSERT_TRUE(manager.Compress(fast));
        ASSERT_TRUE(manager.SortById(fast));
        // The reference merges IDs on a copy of the vector, and the results are written back into
        // the slow groups.
        std::vector<std::string> ids = IdsOf(slow);
        reference::MergeIds(ids);
        for (uint32_t g = 0; g < slow.GetItemCount(); ++g)
            Cutlist::CopyIdText(slow[g]->id, ids[g].c_str());
        // Pass 0 sorts the slow groups by their merged IDs; pass 1 compresses them and sorts
        // again, mirroring the fast pipeline.
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1)
                reference::Compress(slow);
            const std::vector<std::size_t> order = reference::SortById(IdsOf(slow));
            GS::VAArray<Cutlist::IronArrayByProperty*> sorted;
            for (std::size_t p : order)
                sorted.Push(slow[static_cast<uint32_t>(p)]);
            // The sorted pointers replace the group order.
            slow.Order() = sorted;
        }
        // The end states of the fast and reference pipelines must match.
        ASSERT_EQ(StateOf(fast), StateOf(slow)) << "pipeline, case " << i;
    }
}

} // namespace
} // namespace cutlisttest
