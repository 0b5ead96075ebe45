// Notifications and registration: element events, selection changes, menus
// and modeless windows.
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"
#include "hostsim/Project.h"

#include <algorithm>

namespace hostsim {

namespace {

// A null handler releases the events and a second call replaces the earlier handler. The journal
// flag follows whichever handler is installed.
GSErrCode CatchElementEvents(HostToken token, ElementEventProc handler) {
    return Serve<&HostNamedServices::CatchElementEvents>(
        token, [&](HostInternals& in) -> GSErrCode {
            in.installed.elementHandler = handler;
            in.journal.catchesElementEvents = handler != nullptr;
            in.journal.Log(handler ? "element events caught" : "element events released");
            return NoError;
        });
}

GSErrCode CatchSelectionChange(HostToken token, SelectionChangeProc handler) {
    return Serve<&HostNamedServices::CatchSelectionChange>(
        token, [&](HostInternals& in) -> GSErrCode {
            in.installed.selectionHandler = handler;
            in.journal.catchesSelectionChange = handler != nullptr;
            in.journal.Log(handler ? "selection changes caught" : "selection changes released");
            return NoError;
        });
}

GSErrCode InstallMenuHandler(HostToken token, int32_t menuResID, MenuCommandProc handler) {
    return Serve<&HostNamedServices::InstallMenuHandler>(
        token, [&](HostInternals& in) -> GSErrCode {
            // RegisterMenu must run first for this menu id. Otherwise the call is recorded as
            // misuse, answers APIERR_BADID and stores no handler.
            if (in.journal.FindMenu(menuResID) == nullptr) {
                in.Misuse("menu handler installed for unregistered menu " +
                          std::to_string(menuResID));
                return APIERR_BADID;
            }
            // Installing again for the same menu replaces the handler.
            in.installed.menuHandlers[menuResID] = handler;
            auto& installed = in.journal.menuHandlers;
            // The journal lists each menu id once, in the order of its first install.
            if (std::find(installed.begin(), installed.end(), menuResID) == installed.end())
                installed.push_back(menuResID);
            in.journal.Log("menu handler installed for " + std::to_string(menuResID));
            return NoError;
        });
}

// Takes no token and reads the prompt strings of list promptResID into the record. A menu id
// registered again has its record replaced in place, so its position in the journal's list stays.
GSErrCode RegisterMenu(int32_t menuResID, int32_t promptResID, int32_t position, int32_t flags) {
    return ServeUntokened<&HostNamedServices::RegisterMenu>([&](HostInternals& in) -> GSErrCode {
        MenuRecord m;
        m.menuResId = menuResID;
        m.promptResId = promptResID;
        m.position = position;
        m.flags = flags;
        std::string s;
        // Indices are read from 1 upward and stop at the first missing string. With strings 1 and
        // 2 present and 3 missing, the menu gets 2 prompts and any later strings are never read.
        for (int32_t k = 1; in.resources.Get(promptResID, k, &s); ++k)
            m.prompts.push_back(s);
        std::string line = "menu " + std::to_string(menuResID) + " registered (prompts " +
                           std::to_string(promptResID) + ", position " + std::to_string(position) +
                           ", flags " + std::to_string(flags) + ")";
        for (const auto& p : m.prompts)
            line += " \"" + p + "\"";
        in.journal.Log(line);
        // The registration line is logged before this check, so a list without prompts still shows
        // in the journal. It answers APIERR_BADID and the menu is not recorded.
        if (m.prompts.empty()) {
            in.journal.Log("  no prompt strings in list " + std::to_string(promptResID));
            return APIERR_BADID;
        }
        for (auto& old : in.journal.menus)
            if (old.menuResId == menuResID) {
                old = m;
                return NoError;
            }
        in.journal.menus.push_back(m);
        return NoError;
    });
}

GSErrCode RegisterModelessWindow(HostToken token, int32_t refId, ModelessWindowProc proc,
                                 uint32_t flags, const API_Guid* guid) {
    return Serve<&HostNamedServices::RegisterModelessWindow>(
        token, [&](HostInternals& in) -> GSErrCode {
            // A refId that is currently registered is refused with APIERR_GENERAL rather than
            // replaced.
            for (auto& m : in.journal.modelessWindows)
                if (m.refId == refId && m.registered)
                    return APIERR_GENERAL;
            ModelessRecord r;
            r.refId = refId;
            r.flags = flags;
            // A null guid is stored as APINULLGuid.
            r.guid = guid ? *guid : APINULLGuid;
            r.registered = true;
            bool replaced = false;
            // Records left behind by UnregisterModelessWindow under this refId are overwritten, so
            // re-registering reuses their slot instead of adding a second record.
            for (auto& m : in.journal.modelessWindows)
                if (m.refId == refId) {
                    m = r;
                    replaced = true;
                }
            if (!replaced)
                in.journal.modelessWindows.push_back(r);
            in.installed.modelessProcs[refId] = proc;
            in.journal.Log("modeless window " + std::to_string(refId) + " registered, flags " +
                           std::to_string(flags) + ", guid " + GuidToString(r.guid));
            return NoError;
        });
}

// The record stays in the list, marked unregistered and hidden, and only the procedure is dropped.
// An unknown refId, or one already unregistered, answers APIERR_BADID.
GSErrCode UnregisterModelessWindow(HostToken token, int32_t refId) {
    return Serve<&HostNamedServices::UnregisterModelessWindow>(
        token, [&](HostInternals& in) -> GSErrCode {
            for (auto& m : in.journal.modelessWindows)
                if (m.refId == refId && m.registered) {
                    m.registered = false;
                    m.shown = false;
                    in.installed.modelessProcs.erase(refId);
                    in.journal.Log("modeless window " + std::to_string(refId) + " unregistered");
                    return NoError;
                }
            return APIERR_BADID;
        });
}

} // namespace

ServiceRows RegistrationServices() {
    return {
        Row<&HostNamedServices::CatchElementEvents, &CatchElementEvents>("CatchElementEvents"),
        Row<&HostNamedServices::CatchSelectionChange, &CatchSelectionChange>(
            "CatchSelectionChange"),
        Row<&HostNamedServices::InstallMenuHandler, &InstallMenuHandler>("InstallMenuHandler"),
        Row<&HostNamedServices::RegisterMenu, &RegisterMenu>("RegisterMenu"),
        Row<&HostNamedServices::RegisterModelessWindow, &RegisterModelessWindow>(
            "RegisterModelessWindow"),
        Row<&HostNamedServices::UnregisterModelessWindow, &UnregisterModelessWindow>(
            "UnregisterModelessWindow"),
    };
}

} // namespace hostsim
