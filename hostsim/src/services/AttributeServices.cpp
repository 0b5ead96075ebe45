// Attributes: layers (locked, hidden).
#include "../ServiceCall.h"
#include "../Services.h"

#include <cstring>

namespace hostsim {

namespace {

// The layer attr names; null, with err set, when attr is missing, is not a
// layer or names none.
Layer* AttributeLayer(HostInternals& in, const API_Attribute* attr, GSErrCode& err) {
    if (attr == nullptr) {
        err = APIERR_BADPARS;
        return nullptr;
    }
    if (attr->typeID != API_LayerID) {
        err = APIERR_BADID;
        return nullptr;
    }
    Layer* l = in.project.FindLayer(attr->index);
    if (l == nullptr)
        err = APIERR_BADINDEX;
    return l;
}

GSErrCode GetAttribute(HostToken token, API_Attribute* attr) {
    ServiceCall call("GetAttribute", token);
    if (!call.Ok())
        return call.Answer();
    GSErrCode err = NoError;
    const Layer* l = AttributeLayer(call.In(), attr, err);
    if (l == nullptr)
        return err;
    attr->flags = (l->locked ? APILay_Locked : 0u) | (l->hidden ? APILay_Hidden : 0u);
    std::memset(attr->name, 0, sizeof attr->name);
    std::strncpy(attr->name, l->name.c_str(), sizeof attr->name - 1);
    return NoError;
}

GSErrCode ModifyAttribute(HostToken token, API_Attribute* attr, int32_t) {
    ServiceCall call("ModifyAttribute", token);
    if (!call.Ok())
        return call.Answer();
    HostInternals& in = call.In();
    GSErrCode err = NoError;
    Layer* l = AttributeLayer(in, attr, err);
    if (l == nullptr)
        return err;
    const bool locked = (attr->flags & APILay_Locked) != 0;
    const bool hidden = (attr->flags & APILay_Hidden) != 0;
    if (locked != l->locked || hidden != l->hidden)
        in.journal.layerChanges.push_back({l->index, locked, hidden, in.InCommand()});
    if (locked != l->locked || hidden != l->hidden)
        in.journal.Log("layer " + std::to_string(l->index) + (locked ? " locked" : " unlocked") +
                       (hidden ? ", hidden" : ", shown") +
                       (in.InCommand() ? "" : " [outside undo]"));
    l->locked = locked;
    l->hidden = hidden;
    const std::size_t n = strnlen(attr->name, sizeof attr->name);
    if (n > 0 && n < sizeof attr->name)
        l->name.assign(attr->name, n);
    return NoError;
}

} // namespace

void FillAttributeServices(HostNamedServices& t) {
    t.GetAttribute = &GetAttribute;
    t.ModifyAttribute = &ModifyAttribute;
}

} // namespace hostsim
