/*
 * Stands in for the linked-reinforcement update and delete calls. Each call appends its kind and
 * element guid to one shared list. If a throw was armed, the next call instead throws that text
 * once and records nothing.
 */
#include "AssociativeUpdateDouble.h"

#include "generation/AssociativeUpdate.h"

#include <stdexcept>

std::vector<LinkedCall>& LinkedCalls() {
    static std::vector<LinkedCall> calls;
    return calls;
}

namespace {

const char* gThrow = nullptr;

void ThrowIfAsked() {
    if (const char* what = gThrow) {
        gThrow = nullptr;
        throw std::runtime_error(what);
    }
}

} // namespace

void ThrowOnNextLinkedCall(const char* what) {
    gThrow = what;
}

void UpdateLinkedReinforcement(const API_Guid& elementGuid) {
    ThrowIfAsked();
    LinkedCalls().push_back({LinkedCall::Update, elementGuid});
}

void DeleteLinkedReinforcement(const API_Guid& elementGuid) {
    ThrowIfAsked();
    LinkedCalls().push_back({LinkedCall::Delete, elementGuid});
}
