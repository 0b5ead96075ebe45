#include "Services.h"
#include "hostsim/ServiceNames.h"
#include "services/DatabaseCodes.h"

#include <cstring>
#include <strings.h>

namespace hostsim {

const std::vector<ServiceName>& ServiceNames() {
    static const std::vector<ServiceName> names = {
        {"Environment", {"ISSG", "GLIB", "ALIB", "GSPF", "GSTO"}},
        {"OwnLocation", {}},
        {"OwnResourceModule", {}},
        {"MainWindow", {}},
        {"KeepInMemory", {}},
        {"GetElement", {}},
        {"GetElementMemo", {}},
        {"DisposeMemo", {}},
        {"CreateElement", {}},
        {"ChangeElement", {}},
        {"DeleteElements", {}},
        {"ElementFilter", {}},
        {"GetElementList", {}},
        {"ElementTool", {"SUSP"}},
        {"SearchLibraryPart", {}},
        {"GetLibraryPart", {}},
        {"GetAttribute", {}},
        {"ModifyAttribute", {}},
        {"GetSelection", {}},
        {"UndoableCommand", {}},
        {"Interface",
         {"IPWD", "SPRP", "SPRV", "IPRV", "CANC", "CPWD", "IPOI", "DRLI", "SUCC", "SETD", "HGEL"}},
        {"WriteReport", {}},
        {"Goodies", {"NTOE", "RPAS", "GSHP"}},
        {"GetPreferences", {}},
        {"SetPreferences", {}},
        {"CatchElementEvents", {}},
        {"CatchSelectionChange", {}},
        {"InstallMenuHandler", {}},
        {"RegisterMenu", {}},
        {"RegisterModelessWindow", {}},
        {"UnregisterModelessWindow", {}},
        {"NewHandle", {}},
        {"DisposeHandle", {}},
        {"HandleSize", {}},
        {"ResizeHandle", {}},
        {"DGResetDialogRectangles", {}},
        {"DGShowModeless", {}},
        {"ShellOpen", {}},
        {"DialogKit", {"MODL", "ALRT", "FDLG", "GTXT", "STXT", "GVAL", "SVAL", "SVIS", "ENAB",
                       "RDRW", "LVDD", "LVED", "LVDE", "LVSI", "LVGS", "LVIS", "LVIN", "LVST",
                       "LVMS", "LVSC", "PNEW", "PDEL", "PTTL", "PMIN", "PBEG", "PSHW", "PHID",
                       "PVIS", "PSIZ", "PSHI", "PENI", "PDII", "PRDI", "IADD", "IDEL", "ISHW",
                       "IENA", "IGET", "IPOS", "ITXT", "IRDW", "MADD", "MSEL", "MGET", "MCHK"}},
        {"Clock", {"WAIT", "TIME"}},
        {"ChangeElements", {}},
        {"Database", CodesOf(DatabaseCodes())},
        {"GetElement3DInfo", {}},
        {"Get3DComponent", {}},
        {"GetAttributeDefs", {}},
        {"DisposeAttributeDefs", {}},
        {"GetElementDefaults", {}},
        {"GetLibraryPartParams", {}},
        {"Automate", CodesOf(AutomateCodes())},
        {"LinkElements", {}},
        {"GetLinkedElements", {}},
        {"AttachElementObserver", {}},
        {"GetPreviousElement", {}},
        {"GetConnectedElements", {}},
        {"SetElementUserData", {}},
        {"GetElementUserData", {}},
        {"DeselectAll", {}},
        {"ChangeElementDefaults", {}},
        {"DecomposeElement", {}},
        {"GetElementPolygon", {}},
        {"DisposeRecordHandles", {}},
        {"GetPreferencesPlatform", {}},
    };
    return names;
}

std::string CheckServiceName(const std::string& name) {
    const auto colon = name.find(':');
    const std::string service = name.substr(0, colon);
    const std::string code = colon == std::string::npos ? "" : name.substr(colon + 1);
    for (const auto& s : ServiceNames()) {
        if (service == s.name) {
            if (colon == std::string::npos)
                return "";
            std::string known;
            for (const char* c : s.codes) {
                if (code == c)
                    return "";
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
    FillClockServices(t);
    FillModelViewServices(t);
    FillDatabaseServices(t);
    FillLinkServices(t);
    FillDefaultServices(t);
    FillDecomposeServices(t);
}

} // namespace hostsim
