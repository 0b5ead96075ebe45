/*
 * Builds the running state of a modal dialog from its resource, one DialogItem per resource item
 * in the same order, and finds items by their number from 1.
 */
#include "OpenDialog.h"

#include "GS/CharCode.h"

namespace hostsim {

OpenDialog::OpenDialog(const DialogResource& res, DGDialCallBack h, DGUserData data)
    : resId(res.id), title(res.title), handler(h), userData(data) {
    for (const auto& r : res.items) {
        DialogItem item;
        item.kind = r.kind;
        item.text = GS::ConvertFromUtf8(r.text);
        item.maxChars = r.maxChars;
        item.entries = r.entries;
        // A pop-up with entries starts on its first entry. One without entries keeps value 0.
        if (r.kind == DialogItemKind::Popup && !r.entries.empty())
            item.value = 1;
        items.push_back(std::move(item));
    }
}

DialogItem* OpenDialog::Item(int32_t k) {
    if (k < 1 || k > static_cast<int32_t>(items.size()))
        return nullptr;
    return &items[static_cast<std::size_t>(k - 1)];
}

std::string OpenDialog::Name(int32_t k) const {
    std::string name = "dialog " + std::to_string(resId) + " item " + std::to_string(k);
    // The kind is added only for an existing item, so a bad number still gets a readable name.
    if (k >= 1 && k <= static_cast<int32_t>(items.size()))
        name += std::string(" (") +
                DialogItemKindName(items[static_cast<std::size_t>(k - 1)].kind) + ")";
    return name;
}

} // namespace hostsim
