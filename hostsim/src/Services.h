// The service families. Each family's file holds its services and its rows
// of the service table (slot, name, codes); ServiceRegistry.cpp joins the
// rows, which fill the table given to the plug-in and the names faults and
// call counts take. The README lists every name.
//
// Adding a service is one function that runs in the frame (Serve,
// ServiceCall.h) and one row in its family's table, e.g. in
// SelectionServices.cpp:
//
//   GSErrCode DeselectAll(HostToken token) {
//       return Serve<&HostNamedServices::DeselectAll>(token, [&](HostInternals& in) -> GSErrCode {
//           in.project.CurrentSelection().clear();
//           in.journal.Log("selection emptied");
//           return NoError;
//       });
//   }
//
//   Row<&HostNamedServices::DeselectAll, &DeselectAll>("DeselectAll"),
//
// The row is the one place the name is written; the frame takes it from there.
// A new code of a code-taking service is one function and one line of its
// code table ({"GSTO", ...} in EnvironmentServices.cpp).
#pragma once

#include "acapi/HostServices.h"

#include <cstddef>
#include <vector>

namespace hostsim {
struct HostInternals;
}

namespace hostsim {

// One row of the service table: the slot's name, the codes it knows (for
// "Service:CODE"), and how its slot is set and found.
struct ServiceRow {
    const char* name;
    std::vector<const char*> codes;
    void (*fill)(HostNamedServices& t);
    std::size_t (*offset)(); // of the slot in the table, for slot order
};
using ServiceRows = std::vector<ServiceRow>;

// The offset of Slot in the table.
template <auto Slot> std::size_t SlotOffset() {
    static const HostNamedServices probe{};
    return static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe.*Slot)) -
                                    reinterpret_cast<const char*>(&probe));
}

template <auto Slot, auto Service>
ServiceRow Row(const char* name, std::vector<const char*> codes = {}) {
    return {name, std::move(codes), [](HostNamedServices& t) { t.*Slot = Service; },
            &SlotOffset<Slot>};
}

// The name of the service in the slot at offset, as its row gives it; a slot
// without a row is told on standard error and named "(no row)".
const char* ServiceNameAt(std::size_t offset);
// The name of the service in Slot, from its row: the one place it is written.
template <auto Slot> const char* NameOfSlot() {
    static const char* const name = ServiceNameAt(SlotOffset<Slot>());
    return name;
}

ServiceRows EnvironmentServices();
ServiceRows ElementServices();
ServiceRows LibraryServices();
ServiceRows AttributeServices();
ServiceRows SelectionServices();
ServiceRows UndoServices();
ServiceRows InterfaceServices();
ServiceRows GoodiesServices();
ServiceRows PreferenceServices();
ServiceRows RegistrationServices();
ServiceRows MemoryServices();
ServiceRows KitServices();
ServiceRows DialogKitServices();
ServiceRows ClockServices();
ServiceRows ModelViewServices();
ServiceRows DatabaseServices();
ServiceRows AutomateServices();
ServiceRows LinkServices();
ServiceRows DefaultServices();
ServiceRows DecomposeServices();

struct Element;
// Runs an object's part script after a change or creation, as the host
// re-evaluates the object; a failing script is journalled, not answered.
void ReevaluateObject(HostInternals& in, Element& e);

// Every family's rows, in slot order.
const ServiceRows& ServiceTableRows();
// Sets every slot of the table from the rows.
void FillServiceTable(HostServiceTable& table);

} // namespace hostsim
