/*
 * Builders shared by the cutlist tests. Bar makes a listed bar piece, Numbered and NumberOf store
 * and read a piece number in the guid's time_low field, and AddGroup and GroupsWithIds build
 * groups whose first member is a copy of the key. IdsOf and MembersOf read groups back as plain
 * vectors that tests can compare directly.
 */
#include "CutlistFixtures.h"

namespace cutlisttest {

IronProperties Bar(std::vector<double> data, int count, const char* quality) {
    IronProperties bar;
    bar.isBar = 1;
    bar.isListing = 1;
    // The count goes in the type row's third value.
    bar.typeRows = {{1.0, 0.0, static_cast<double>(count), 0.0}};
    bar.dataRows = {std::move(data)};
    bar.extraRows = {std::vector<double>(10, 0.0)};
    // Listing column c holds the single value c + 1, so the columns hold 1 to 5.
    for (int c = 0; c < 5; ++c)
        bar.listingColumns[c] = {static_cast<double>(c + 1)};
    Cutlist::CopyIdText(bar.quality, quality);
    return bar;
}

API_Guid Numbered(uint32_t n) {
    // Starting from APINULLGuid leaves every other field null, so these guids differ only in
    // time_low.
    API_Guid guid = APINULLGuid;
    guid.time_low = n;
    return guid;
}

uint32_t NumberOf(const API_Guid& guid) {
    return guid.time_low;
}

void AddGroup(IronGroups& groups, const IronProperties& key, const char* id) {
    auto group = std::make_unique<Cutlist::IronArrayByProperty>(key, id);
    group->members.Push(std::make_unique<IronProperties>(key));
    groups.Push(std::move(group));
}

IronGroups GroupsWithIds(std::initializer_list<const char*> ids) {
    IronGroups groups;
    uint32_t n = 0;
    for (const char* id : ids) {
        // Data values 1, 2, 3 and so on keep every key different, so none of these groups merge.
        IronProperties key = Bar({static_cast<double>(++n)}, 1);
        key.guid = Numbered(n);
        AddGroup(groups, key, id);
    }
    return groups;
}

std::vector<std::string> IdsOf(const IronGroups& groups) {
    std::vector<std::string> ids;
    for (const auto* group : groups)
        ids.emplace_back(group->id);
    return ids;
}

std::vector<std::string> IdsOf(const ComplexIronGroups& groups) {
    std::vector<std::string> ids;
    for (const auto* group : groups)
        ids.emplace_back(group->id);
    return ids;
}

std::vector<std::vector<uint32_t>> MembersOf(const IronGroups& groups) {
    std::vector<std::vector<uint32_t>> all;
    for (const auto* group : groups) {
        all.emplace_back();
        for (const IronProperties* member : group->members)
            all.back().push_back(NumberOf(member->guid));
    }
    return all;
}

void AddComplexGroup(ComplexIronGroups& groups, const ComplexIronProperties& key, const char* id) {
    // Unlike AddGroup, this pushes no member.
    groups.Push(std::make_unique<Cutlist::ComplexIronArrayByProperty>(
        std::make_unique<ComplexIronProperties>(key), id));
}

} // namespace cutlisttest
