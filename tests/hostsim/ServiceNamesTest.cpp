// The one list of service names: faults refuse anything else, and the README
// prints the same list.
#include "hostsim/ServiceNames.h"
#include "hostsim/Faults.h"
#include "hostsim/Host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

// The README rows are gathered by scanning headings: each line starting "### " switches the list
// on only when it is exactly "### Services", so any later heading ends it. Inside the list, only
// lines starting "| `" count, which skips the table's header and rule rows.
TEST(ServiceNamesTest, TheReadmeListsExactlyTheRegistry) {
    std::ifstream in(HOSTSIM_README);
    ASSERT_TRUE(in) << HOSTSIM_README;
    std::string line, listed;
    bool inList = false;
    while (std::getline(in, line)) {
        if (line.rfind("### ", 0) == 0)
            inList = line == "### Services";
        else if (inList && line.rfind("| `", 0) == 0)
            listed += line + "\n";
    }
    std::string expected;
    // Each expected row is rebuilt from the registry in registry order. For a name N with codes A
    // and B this gives "| `N` | `A`, `B` |". A name with no codes gives "| `N` | |", since the
    // space before the closing bar is added only after codes.
    for (const auto& s : hostsim::ServiceNames()) {
        std::string codes;
        for (const char* c : s.codes)
            codes += std::string(codes.empty() ? "" : ", ") + "`" + c + "`";
        expected +=
            std::string("| `") + s.name + "` | " + codes + (codes.empty() ? "" : " ") + "|\n";
    }
    // The rows are compared as one string, so the README must have the same rows, in the same
    // order, with the same spacing.
    EXPECT_EQ(listed, expected);
}

// The rows that name the services also fill the table: every slot is set,
// once, and named once.
TEST(ServiceNamesTest, EverySlotOfTheTableIsFilledAndNamedOnce) {
    hostsim::Host host;
    const HostNamedServices& table = host.Table();
    // The table is read as consecutive pointer-sized slots. The slot count is right only while
    // every member of HostNamedServices is a pointer.
    const auto* slots = reinterpret_cast<void* const*>(&table);
    const std::size_t count = sizeof(HostNamedServices) / sizeof(void*);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_NE(slots[i], nullptr) << "slot " << i;
    // One registry entry per slot. With the null check above and the duplicate check below, this
    // ties every slot to exactly one name.
    ASSERT_EQ(hostsim::ServiceNames().size(), count);
    std::set<std::string> names;
    for (const auto& s : hostsim::ServiceNames())
        EXPECT_TRUE(names.insert(s.name).second) << s.name;
}

// One Inject case: k is the call number handed to Inject, and refused is a piece of the expected
// error message.
struct FaultName {
    const char* name;
    int k;
    const char* refused; // "" when taken
};

// Three cases are taken. The rest are refused for case in the name or the code, an unknown code,
// an unknown or empty service, and a call number of 0.
const FaultName FaultNames[] = {
    {"GetElement", 1, ""},
    {"Environment:GLIB", 3, ""},
    {"Clock:WAIT", 1, ""},
    {"Getelement", 1, "names are case-sensitive: GetElement"},
    {"Environment:glib", 1, "codes are case-sensitive: Environment:GLIB"},
    {"Environment:XXXX", 1, "Environment knows the codes"},
    {"NoSuchService", 1, "unknown service \"NoSuchService\""},
    {"", 1, "unknown service \"\""},
    {"GetElement", 0, "below 1"},
};

class FaultNameTest : public ::testing::TestWithParam<FaultName> {};

TEST_P(FaultNameTest, InjectTakesOnlyServicesAndCallsFromOne) {
    hostsim::Faults faults;
    const FaultName& c = GetParam();
    // An empty refused text means Inject must accept the case and leave exactly one unfired fault.
    if (*c.refused == 0) {
        EXPECT_NO_THROW(faults.Inject(c.name, c.k, 5));
        EXPECT_EQ(faults.Unfired().size(), 1u);
        return;
    }
    // A refused case must throw std::invalid_argument whose message contains the expected text.
    // Any other exception type escapes and fails the test.
    try {
        faults.Inject(c.name, c.k, 5);
        ADD_FAILURE() << "taken: " << c.name;
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(c.refused), std::string::npos) << e.what();
    }
    // A refused injection must leave nothing pending.
    EXPECT_TRUE(faults.Unfired().empty());
}

INSTANTIATE_TEST_SUITE_P(Names, FaultNameTest, ::testing::ValuesIn(FaultNames));

TEST(FaultsTest, AFiredFaultIsNoLongerUnfired) {
    hostsim::Faults faults;
    // Call 2 counts from the injection: the first Hit passes through, and the fault stays unfired.
    faults.Inject("GetElement", 2, 5);
    GSErrCode code = NoError;
    EXPECT_FALSE(faults.Hit("GetElement", &code));
    ASSERT_EQ(faults.Unfired().size(), 1u);
    // The unfired description shows the code as 0x plus eight hex digits, and how many calls came
    // so far.
    EXPECT_EQ(faults.Unfired()[0], "GetElement: call 2 answers 0x00000005 (called 1 times)");
    // The second call fires, writes 5 into code and drops the fault from Unfired.
    EXPECT_TRUE(faults.Hit("GetElement", &code));
    EXPECT_EQ(code, 5);
    EXPECT_TRUE(faults.Unfired().empty());
}

} // namespace
