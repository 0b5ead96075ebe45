// Attributes: layers (locked, hidden) and composites with their skins.
#include "../ServiceCall.h"
#include "../Services.h"

#include <cstring>

namespace hostsim {

namespace {

// The layer attr names; null, with err set, when attr is missing, is not a
// layer or names none.
Layer* AttributeLayer(HostInternals& in, const API_Attribute* attr, GSErrCode& err) {
    // Null is tested before the type, so the answers are BADPARS for a missing record, BADID for a
    // type other than layer, and BADINDEX for an index that names no layer.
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

// A composite: its name and the number of its skins.
GSErrCode GetComposite(HostInternals& in, API_Attribute* attr) {
    // Only GetAttribute calls this, and only after it has checked that attr is non-null and of
    // composite type. nComps receives the skin count.
    const Composite* c = in.project.FindComposite(attr->index);
    if (c == nullptr)
        return APIERR_BADINDEX;
    attr->flags = 0;
    attr->nComps = static_cast<int16_t>(c->skins.size());
    // The name field is zeroed before strncpy copies at most its size minus one, so the name
    // always ends in zero and a long name is cut short.
    std::memset(attr->name, 0, sizeof attr->name);
    std::strncpy(attr->name, c->name.c_str(), sizeof attr->name - 1);
    return NoError;
}

GSErrCode GetAttribute(HostToken token, API_Attribute* attr) {
    return Serve<&HostNamedServices::GetAttribute>(token, [&](HostInternals& in) -> GSErrCode {
        // Composites are answered before the layer path. Any other type goes on to AttributeLayer,
        // which answers BADID.
        if (attr != nullptr && attr->typeID == API_CompWallID)
            return GetComposite(in, attr);
        GSErrCode err = NoError;
        const Layer* l = AttributeLayer(in, attr, err);
        if (l == nullptr)
            return err;
        // flags is replaced rather than combined, so every bit other than the two layer bits comes
        // back cleared.
        attr->flags = (l->locked ? APILay_Locked : 0u) | (l->hidden ? APILay_Hidden : 0u);
        std::memset(attr->name, 0, sizeof attr->name);
        std::strncpy(attr->name, l->name.c_str(), sizeof attr->name - 1);
        return NoError;
    });
}

// The third argument is ignored.
GSErrCode ModifyAttribute(HostToken token, API_Attribute* attr, int32_t) {
    return Serve<&HostNamedServices::ModifyAttribute>(token, [&](HostInternals& in) -> GSErrCode {
        GSErrCode err = NoError;
        Layer* l = AttributeLayer(in, attr, err);
        if (l == nullptr)
            return err;
        // Only the locked and hidden bits are read from flags, and the other bits have no effect.
        const bool locked = (attr->flags & APILay_Locked) != 0;
        const bool hidden = (attr->flags & APILay_Hidden) != 0;
        // The change record, with whether a command is running, and the log line are written only
        // when a flag actually changes. Setting the same state again leaves no trace.
        if (locked != l->locked || hidden != l->hidden)
            in.journal.layerChanges.push_back({l->index, locked, hidden, in.InCommand()});
        if (locked != l->locked || hidden != l->hidden)
            in.journal.Log("layer " + std::to_string(l->index) +
                           (locked ? " locked" : " unlocked") + (hidden ? ", hidden" : ", shown") +
                           in.UndoMark());
        l->locked = locked;
        l->hidden = hidden;
        // The name is taken only when it is non-empty and terminated inside the field. Otherwise
        // the layer keeps its old name.
        const std::size_t n = strnlen(attr->name, sizeof attr->name);
        if (n > 0 && n < sizeof attr->name)
            l->name.assign(attr->name, n);
        return NoError;
    });
}

GSErrCode GetAttributeDefs(HostToken token, int32_t typeID, int16_t index,
                           HostAttributeDefs* defs) {
    return Serve<&HostNamedServices::GetAttributeDefs>(token, [&](HostInternals& in) -> GSErrCode {
        if (defs == nullptr)
            return APIERR_BADPARS;
        // A handle left in the record is reported and then overwritten. The whole record is zeroed
        // even when a later test fails, so a BADID or BADINDEX answer leaves cwall_compItems null.
        if (defs->cwall_compItems != nullptr)
            in.Misuse("GetAttributeDefs: definitions not cleared before the call");
        std::memset(defs, 0, sizeof *defs);
        if (typeID != API_CompWallID)
            return APIERR_BADID;
        const Composite* c = in.project.FindComposite(index);
        if (c == nullptr)
            return APIERR_BADINDEX;
        // The memo is opened first so that the handle can be tagged with it. If allocation fails,
        // the memo is closed at once.
        const int id = in.handles.NewMemo("GetAttributeDefs composite " + std::to_string(index));
        // One API_CWallComponent per skin; three skins give three times its size, and no skins
        // give a zero-size request.
        const int64_t size = static_cast<int64_t>(c->skins.size() * sizeof(API_CWallComponent));
        GSHandle h = in.handles.New(size, "GetAttributeDefs");
        if (h == nullptr) {
            in.handles.MemoDisposed(id);
            return APIERR_MEMFULL;
        }
        in.handles.Tag(h, id);
        auto* skins = reinterpret_cast<API_CWallComponent*>(*h);
        for (std::size_t i = 0; i < c->skins.size(); ++i) {
            // Only the thickness and the flag bits of each component are written here.
            skins[i].fillThick = c->skins[i].thickness;
            skins[i].flagBits = c->skins[i].flags;
        }
        defs->cwall_compItems = h;
        return NoError;
    });
}

GSErrCode DisposeAttributeDefs(HostAttributeDefs* defs) {
    return ServeUntokened<&HostNamedServices::DisposeAttributeDefs>(
        [&](HostInternals& in) -> GSErrCode {
            // Each of the four non-null handles is disposed. A handle that is not live is
            // reported, but the others are still disposed and the record is still zeroed, so a
            // non-null defs always gets NoError.
            if (defs == nullptr)
                return APIERR_BADPARS;
            GSHandle all[] = {defs->cwall_compItems, defs->reserved[0], defs->reserved[1],
                              defs->reserved[2]};
            for (GSHandle h : all)
                if (h != nullptr && !in.handles.DisposeMemoPart(h))
                    in.Misuse("DisposeAttributeDefs: not a live handle");
            std::memset(defs, 0, sizeof *defs);
            return NoError;
        });
}

} // namespace

ServiceRows AttributeServices() {
    return {
        Row<&HostNamedServices::GetAttribute, &GetAttribute>("GetAttribute"),
        Row<&HostNamedServices::ModifyAttribute, &ModifyAttribute>("ModifyAttribute"),
        Row<&HostNamedServices::GetAttributeDefs, &GetAttributeDefs>("GetAttributeDefs"),
        Row<&HostNamedServices::DisposeAttributeDefs, &DisposeAttributeDefs>(
            "DisposeAttributeDefs"),
    };
}

} // namespace hostsim
