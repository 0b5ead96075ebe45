#include "Services.h"

#include <cstring>

namespace hostsim {

void FillServiceTable(HostServiceTable& table) {
    std::memset(&table, 0, sizeof table);
    HostNamedServices& t = table;
    FillEnvironmentServices(t);
    FillElementServices(t);
    FillLibraryServices(t);
    FillAttributeServices(t);
    FillSelectionServices(t);
    FillUndoServices(t);
    FillInterfaceServices(t);
    FillGoodiesServices(t);
    FillPreferenceServices(t);
    FillRegistrationServices(t);
    FillMemoryServices(t);
    FillKitServices(t);
    FillDialogKitServices(t);
}

} // namespace hostsim
