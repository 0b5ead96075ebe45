/*
 * Joins every family's service rows into one table sorted by slot offset, built once on first use,
 * and derives everything else from it. ServiceNameAt gives a slot's name, ServiceNames the name
 * and code list that CheckServiceName tests fault and count names against, and FillServiceTable
 * the table handed to the plug-in. CheckServiceName answers "" for a known name and otherwise a
 * message that points at a case mismatch or lists the codes the service knows.
 */
#include "Services.h"
#include "hostsim/ServiceNames.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace hostsim {

const ServiceRows& ServiceTableRows() {
    // A function-local static is initialised once, on the first call, so each family function runs
    // only once however often the rows are asked for.
    static const ServiceRows rows = [] {
        ServiceRows all;
        for (ServiceRows (*family)() :
             {EnvironmentServices, ElementServices,      LibraryServices,   AttributeServices,
              SelectionServices,   UndoServices,         InterfaceServices, GoodiesServices,
              PreferenceServices,  RegistrationServices, MemoryServices,    KitServices,
              DialogKitServices,   ClockServices,        ModelViewServices, DatabaseServices,
              AutomateServices,    LinkServices,         DefaultServices,   DecomposeServices}) {
            ServiceRows some = family();
            all.insert(all.end(), some.begin(), some.end());
        }
        // stable_sort keeps join order among rows with equal offsets. With two rows for one slot,
        // ServiceNameAt answers the first one, while FillServiceTable runs both fills and the
        // later one's function stays in the slot.
        std::stable_sort(all.begin(), all.end(), [](const ServiceRow& a, const ServiceRow& b) {
            return a.offset() < b.offset();
        });
        return all;
    }();
    return rows;
}

// A linear search over all rows; NameOfSlot caches the answer per slot, so this runs once for each
// slot that is served.
const char* ServiceNameAt(std::size_t offset) {
    for (const ServiceRow& row : ServiceTableRows())
        if (row.offset() == offset)
            return row.name;
    std::fprintf(stderr, "hostsim: the service in table slot at offset %zu has no row\n", offset);
    return "(no row)";
}

const std::vector<ServiceName>& ServiceNames() {
    static const std::vector<ServiceName> names = [] {
        std::vector<ServiceName> all;
        for (const ServiceRow& row : ServiceTableRows())
            all.push_back({row.name, row.codes});
        return all;
    }();
    return names;
}

// Splits at the first colon: "Foo:ABCD" gives service "Foo" and code "ABCD"; "Foo" gives code "".
// An empty answer means the name is known.
std::string CheckServiceName(const std::string& name) {
    const auto colon = name.find(':');
    const std::string service = name.substr(0, colon);
    const std::string code = colon == std::string::npos ? "" : name.substr(colon + 1);
    for (const auto& s : ServiceNames()) {
        if (service == s.name) {
            // A bare name is accepted even for a service that takes codes, so "Service" alone
            // always counts.
            if (colon == std::string::npos)
                return "";
            std::string known;
            for (const char* c : s.codes) {
                if (code == c)
                    return "";
                // A code that matches only when case is ignored gets a hint: "Foo:abcd" against a
                // known "ABCD" names "Foo:ABCD".
                if (strcasecmp(code.c_str(), c) == 0)
                    return "unknown service \"" + name +
                           "\" (codes are case-sensitive: " + service + ":" + c + ")";
                known += std::string(known.empty() ? "" : ", ") + c;
            }
            return "unknown service \"" + name + "\": " + service +
                   (known.empty() ? " takes no code" : " knows the codes " + known);
        }
        if (strcasecmp(service.c_str(), s.name) == 0)
            return "unknown service \"" + name + "\" (names are case-sensitive: " + s.name +
                   (colon == std::string::npos ? "" : ":" + code) + ")";
    }
    return "unknown service \"" + name + "\" (the README lists the services)";
}

void FillServiceTable(HostServiceTable& table) {
    // Zeroing first leaves every slot without a row null; each row then sets only its own slot.
    std::memset(&table, 0, sizeof table);
    for (const ServiceRow& row : ServiceTableRows())
        row.fill(table);
}

} // namespace hostsim
