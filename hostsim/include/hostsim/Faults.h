// Fault injection: a named service answers a given code on its k-th call.
#pragma once

#include "acapi/HostTypes.h"

#include <map>
#include <string>
#include <vector>

namespace hostsim {

class Faults {
  public:
    // From now on, the k-th call (1-based) of the service answers code.
    // Service names are the table's slot names ("GetElement", "NewHandle",
    // ...); a code-taking service can also be named with its code,
    // "Environment:GLIB", "Interface:CANC", "Goodies:RPAS".
    // Services that answer no code fail their own way: NewHandle answers
    // null, ElementFilter false, OwnResourceModule null, HandleSize 0.
    // Throws std::invalid_argument for a name that is no service (see
    // ServiceNames.h) and for k < 1.
    void Inject(const std::string& service, int k, GSErrCode code);
    void Clear();

    // Counts a call of the service; answers true with the code when a fault
    // is due.
    bool Hit(const std::string& service, GSErrCode* code) { return Hit(IdOf(service), code); }
    // The same by the name's number (IdOf).
    bool Hit(int service, GSErrCode* code);
    // Calls counted so far.
    int Calls(const std::string& service) const;
    // One line per fault injected and not fired yet ("GetElement: call 3
    // answers 0x81060001").
    std::vector<std::string> Unfired() const;

    // A small number for a name, the same in every Faults of the process, so
    // a call is counted without hashing its name; NameOf gives the name back.
    static int IdOf(const std::string& service);
    static const std::string& NameOf(int service);

  private:
    struct Pending {
        int atCall;
        GSErrCode code;
    };
    // Calls by the name's number.
    std::vector<int> calls_;
    std::map<std::string, std::vector<Pending>> pending_;
};

} // namespace hostsim
