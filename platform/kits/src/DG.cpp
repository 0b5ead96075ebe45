/*
 * Forwards dialog-kit calls to the host. Each function packs its arguments into a parameter record
 * and passes it, with a four-character code, through the DialogKit slot of the bound service
 * table. When no table or slot is bound, that slot's calls answer APIERR_MISSINGCODE. The getters
 * turn this into 0, false or an empty string, and the setters drop it. The file dialog keeps its
 * filters and the chosen location between calls.
 */
#include "DG/DG.h"

#include "KitsHost.h"

#include <string>

namespace {

// The slot's third and fourth arguments are always null here.
GSErrCode CallKit(GSType code, void* par1) {
    const HostNamedServices* host = KitsHost();
    if (host == nullptr || host->DialogKit == nullptr)
        return APIERR_MISSINGCODE;
    return host->DialogKit(code, par1, nullptr, nullptr);
}

DGItemPars Item(int16_t dialId, int16_t item) {
    DGItemPars p{};
    p.dialId = dialId;
    p.item = item;
    return p;
}

// The array reference accepts only literals of exactly four characters.
GSErrCode CallItem(const char (&code)[5], DGItemPars& p) {
    return CallKit(FourCC(code), &p);
}

// Setter form: value and value2 default to 0, and the host's answer is dropped.
void CallItem(const char (&code)[5], int16_t dialId, int16_t item, int32_t value = 0,
              int32_t value2 = 0) {
    DGItemPars p = Item(dialId, item);
    p.value = value;
    p.value2 = value2;
    CallItem(code, p);
}

} // namespace

void DGResetDialogRectangles() {
    const HostNamedServices* host = KitsHost();
    if (host != nullptr && host->DGResetDialogRectangles != nullptr)
        host->DGResetDialogRectangles();
}

int16_t DGModalDialog(const HostResourceModule* module, int16_t resId, DGDialCallBack handler,
                      DGUserData userData) {
    DGModalDialogPars p{module, resId, handler, userData, 0};
    // p.result is read only when the host answered NoError; otherwise the dialog counts as giving
    // 0.
    return CallKit(FourCC("MODL"), &p) == NoError ? p.result : 0;
}

// Asks with a 256-unit buffer. If the host reports a length that does not fit (length >= cap), the
// buffer grows to length + 1 and the call repeats once. Example: a 300-unit text first answers
// 300, then fits the 301-unit buffer. A failure, a negative length, or a text that still does not
// fit on the second try gives the empty string.
GS::UniString DGGetItemText(int16_t dialId, int16_t item) {
    std::u16string buf(256, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        DGItemPars p = Item(dialId, item);
        p.buf = &buf[0];
        p.cap = static_cast<int32_t>(buf.size());
        if (CallItem("GTXT", p) != NoError || p.length < 0)
            return GS::UniString();
        if (p.length < p.cap)
            return GS::UniString(buf.c_str(), static_cast<std::size_t>(p.length));
        buf.assign(static_cast<std::size_t>(p.length) + 1, u'\0');
    }
    return GS::UniString();
}

void DGSetItemText(int16_t dialId, int16_t item, const GS::UniString& text) {
    DGItemPars p = Item(dialId, item);
    p.text = text.ToUStr();
    CallItem("STXT", p);
}

int32_t DGGetItemValLong(int16_t dialId, int16_t item) {
    // Failure leaves value untouched, so 0 is also what a failed call answers and cannot be told
    // apart from a real 0.
    int32_t value = 0;
    return DGGetItemValLong(dialId, item, &value) ? value : 0;
}

bool DGGetItemValLong(int16_t dialId, int16_t item, int32_t* value) {
    DGItemPars p = Item(dialId, item);
    if (CallItem("GVAL", p) != NoError)
        return false;
    *value = p.value;
    return true;
}

void DGSetItemValLong(int16_t dialId, int16_t item, int32_t value) {
    CallItem("SVAL", dialId, item, value);
}

void DGSetItemVisible(int16_t dialId, int16_t item, bool visible) {
    CallItem("SVIS", dialId, item, visible ? 1 : 0);
}

void DGEnableItem(int16_t dialId, int16_t item) {
    CallItem("ENAB", dialId, item, 1);
}

void DGDisableItem(int16_t dialId, int16_t item) {
    CallItem("ENAB", dialId, item, 0);
}

void DGRedrawItem(int16_t dialId, int16_t item) {
    CallItem("RDRW", dialId, item);
}

void DGListViewDisableDraw(int16_t dialId, int16_t item) {
    CallItem("LVDD", dialId, item);
}

void DGListViewEnableDraw(int16_t dialId, int16_t item) {
    CallItem("LVED", dialId, item);
}

bool DGListViewDeleteItem(int16_t dialId, int16_t item, int32_t listItem) {
    DGItemPars p = Item(dialId, item);
    p.listItem = listItem;
    return CallItem("LVDE", p) == NoError;
}

void DGListViewSetItemSize(int16_t dialId, int16_t item, int32_t width, int32_t height) {
    CallItem("LVIS", dialId, item, width, height);
}

void DGListViewSetImageSize(int16_t dialId, int16_t item, int32_t width, int32_t height) {
    CallItem("LVMS", dialId, item, width, height);
}

bool DGListViewInsertItem(int16_t dialId, int16_t item, int32_t pos) {
    DGItemPars p = Item(dialId, item);
    p.listItem = pos;
    return CallItem("LVIN", p) == NoError;
}

void DGListViewSetItemText(int16_t dialId, int16_t item, int32_t listItem,
                           const GS::UniString& text) {
    DGItemPars p = Item(dialId, item);
    p.listItem = listItem;
    p.text = text.ToUStr();
    CallItem("LVST", p);
}

void DGListViewSetItemImage(int16_t dialId, int16_t item, int32_t listItem,
                            const char* picturePath) {
    DGItemPars p = Item(dialId, item);
    p.listItem = listItem;
    p.path = picturePath != nullptr ? picturePath : "";
    CallItem("LVSI", p);
}

void DGListViewSetItemImage(int16_t dialId, int16_t item, int32_t listItem,
                            const DG::NativeImage& image) {
    // The path lives in a local so that p.path stays valid until the call returns. The image size
    // travels in value and value2.
    const std::string path = image.GetFile().ToPath();
    DGItemPars p = Item(dialId, item);
    p.listItem = listItem;
    p.path = path.c_str();
    p.value = image.GetWidth();
    p.value2 = image.GetHeight();
    CallItem("LVSI", p);
}

int32_t DGListViewGetSelected(int16_t dialId, int16_t item, int32_t listItem) {
    DGItemPars p = Item(dialId, item);
    p.listItem = listItem;
    // A failed call also answers 0, the same as an unselected item.
    return CallItem("LVGS", p) == NoError ? p.value : 0;
}

int32_t DGListViewGetSelCount(int16_t dialId, int16_t item) {
    DGItemPars p = Item(dialId, item);
    // A failed call also answers 0, the same as an empty selection.
    return CallItem("LVSC", p) == NoError ? p.value : 0;
}

int16_t DGResAlert(const HostResourceModule* module, int16_t resId) {
    DGResAlertPars p{module, resId, 0};
    return CallKit(FourCC("ALRT"), &p) == NoError ? p.result : 0;
}

namespace DG {

// The second argument is ignored. Filters reach the host in the order they were added.
void FileDialog::AddFilter(const GS::UniString& text, int32_t) {
    filters_.push_back(text);
}

// The host writes a zero-terminated path into a 4096-byte buffer. selected_ changes only when the
// host answers NoError; otherwise the previous choice is kept.
bool FileDialog::Invoke() {
    std::vector<const char16_t*> filters;
    for (const auto& f : filters_)
        filters.push_back(f.ToUStr());
    std::string path(4096, '\0');
    DGFileDialogPars p{};
    p.type = type_;
    p.filters = filters.data();
    p.filterCount = static_cast<int32_t>(filters.size());
    p.path = &path[0];
    p.cap = static_cast<int32_t>(path.size());
    if (CallKit(FourCC("FDLG"), &p) != NoError)
        return false;
    // If the host fills every byte without a zero, all 4096 bytes are kept as the path.
    const std::size_t end = path.find('\0');
    if (end != std::string::npos)
        path.resize(end);
    selected_ = IO::Location(path);
    return true;
}

} // namespace DG
