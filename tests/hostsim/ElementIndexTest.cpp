// Finding elements by GUID stays right however the model's element vectors
// change behind the index: erasing, replacing in place, moving between
// databases, copying and restoring the whole model.
#include "hostsim/Model.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using hostsim::Database;
using hostsim::Element;
using hostsim::Model;

namespace {

API_Guid MakeGuid(uint32_t n) {
    API_Guid g{};
    g.time_low = n;
    g.node[5] = static_cast<uint8_t>(n * 7);
    return g;
}

Element Make(uint32_t n) {
    Element e;
    e.guid = MakeGuid(n);
    e.label = "e" + std::to_string(n);
    return e;
}

// Every element the model holds is found as itself, and nothing else is.
void ExpectFindsExactly(Model& m, uint32_t upTo) {
    for (uint32_t n = 1; n <= upTo; ++n) {
        bool held = false;
        for (const Element& e : m.elements)
            held = held || e.guid == MakeGuid(n);
        for (const Database& d : m.details)
            for (const Element& e : d.elements)
                held = held || e.guid == MakeGuid(n);
        const Element* found = m.Find(MakeGuid(n));
        if (held) {
            ASSERT_NE(found, nullptr) << n;
            EXPECT_EQ(found->label, "e" + std::to_string(n));
        } else {
            EXPECT_EQ(found, nullptr) << n;
        }
    }
}

TEST(ElementIndex, FindsThroughEveryKindOfEdit) {
    Model m;
    for (uint32_t n = 1; n <= 50; ++n)
        m.elements.push_back(Make(n));
    ExpectFindsExactly(m, 60);

    // Erase from the middle: later elements move one place down.
    m.elements.erase(m.elements.begin() + 10);
    ExpectFindsExactly(m, 60);

    // Replace the first in place, erase one then append one (same size),
    // swap two in the middle, insert in the middle.
    m.elements.front() = Make(54);
    ExpectFindsExactly(m, 60);
    m.elements.erase(m.elements.begin() + 3);
    m.elements.push_back(Make(55));
    ExpectFindsExactly(m, 60);
    std::swap(m.elements[7], m.elements[30]);
    ExpectFindsExactly(m, 60);
    m.elements.insert(m.elements.begin() + 12, Make(56));
    ExpectFindsExactly(m, 60);

    // A middle element replaced by another GUID, told to the index.
    m.elements[9] = Make(58);
    m.elementIndex.Reset();
    ExpectFindsExactly(m, 60);

    // Into a detail database and back at another place.
    Database d;
    d.id = 7;
    d.elements.push_back(m.elements[20]);
    m.elements.erase(m.elements.begin() + 20);
    m.details.push_back(d);
    ExpectFindsExactly(m, 60);
    m.elements.insert(m.elements.begin(), m.details[0].elements[0]);
    m.details[0].elements.clear();
    ExpectFindsExactly(m, 60);

    // Undo: a copy taken now, the model changed, the copy restored whole.
    Model saved = m;
    m.elements.clear();
    m.elements.push_back(Make(57));
    ExpectFindsExactly(m, 60);
    m = std::move(saved);
    ExpectFindsExactly(m, 60);
    EXPECT_EQ(m.Find(MakeGuid(57)), nullptr);
}

// Enough elements that the index grows many times, with some erased and
// appended again between searches.
TEST(ElementIndex, FindsEveryElementOfALargeModel) {
    Model m;
    for (uint32_t n = 1; n <= 3000; ++n)
        m.elements.push_back(Make(n));
    ExpectFindsExactly(m, 3100);
    m.elements.erase(m.elements.begin() + 100, m.elements.begin() + 1100);
    for (uint32_t n = 3001; n <= 3050; ++n)
        m.elements.push_back(Make(n));
    ExpectFindsExactly(m, 3100);
}

TEST(ElementIndex, AnElementMovedFromADetailToThePlanIsFoundThere) {
    Model m;
    Database d;
    d.id = 3;
    Element inDetail = Make(1);
    inDetail.label = "detail";
    d.elements.push_back(inDetail);
    m.details.push_back(d);
    ASSERT_NE(m.Find(MakeGuid(1)), nullptr);
    EXPECT_EQ(m.Find(MakeGuid(1))->label, "detail");
    Element onPlan = Make(1);
    onPlan.label = "plan";
    m.elements.push_back(onPlan);
    m.details[0].elements.clear();
    EXPECT_EQ(m.Find(MakeGuid(1))->label, "plan");
}

} // namespace
