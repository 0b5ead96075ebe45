// The service families; each fills its own slots of the table.
// Adding a service: write one function in its family's file that opens with
// a ServiceCall (token check, fault injection, call counting), set its slot in
// that family's Fill function, and test it through host.Table() or a plug-in.
// A new code of 'Environment', 'Interface' or 'Goodies' is one function plus
// one line of the code's dispatch. Name every service and code in
// ServiceNames() (ServiceRegistry.cpp) and the README's list.
#pragma once

#include "acapi/HostServices.h"

namespace hostsim {

void FillEnvironmentServices(HostNamedServices& t);
void FillElementServices(HostNamedServices& t);
void FillLibraryServices(HostNamedServices& t);
void FillAttributeServices(HostNamedServices& t);
void FillSelectionServices(HostNamedServices& t);
void FillUndoServices(HostNamedServices& t);
void FillInterfaceServices(HostNamedServices& t);
void FillGoodiesServices(HostNamedServices& t);
void FillPreferenceServices(HostNamedServices& t);
void FillRegistrationServices(HostNamedServices& t);
void FillMemoryServices(HostNamedServices& t);
void FillKitServices(HostNamedServices& t);
void FillDialogKitServices(HostNamedServices& t);
void FillClockServices(HostNamedServices& t);
void FillModelViewServices(HostNamedServices& t);
void FillDatabaseServices(HostNamedServices& t);
// The Database codes of the current view ('GDAT', 'GDDI', 'GDBI', 'RZOM').
struct HostInternals;
GSErrCode DatabaseViewCall(HostInternals& in, GSType code, void* par1);

// Every family, in one call.
void FillServiceTable(HostServiceTable& table);

} // namespace hostsim
