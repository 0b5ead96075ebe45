/*
 * Wraps a host dialog kit behind panel, modeless dialog, palette and item classes. Most operations
 * fill a DGPalettePars record with the panel's dialog id and call the kit through the host's
 * DialogKit entry with a four-character code. A Palette is made by the kit's "PNEW" call, which
 * registers Panel::EventProc with the panel as user data. Kit events then come back through
 * EventProc to Dispatch, which routes button and push-menu events to the Item registered under the
 * event's item number and every other event to the one attached PanelObserver. Items enter their
 * panel's items_ map when the kit adds them and leave it in their destructor. A zero id means the
 * kit object was never made; calls on it are skipped or answer APIERR_BADID.
 */
#include "DG/Panel.h"

#include "KitsHost.h"

#include <algorithm>
#include <string>

namespace DG {

namespace {

// Answers APIERR_MISSINGCODE when there is no host or no DialogKit entry, so callers get a failure
// code instead of a null call; FourCC turns the code's four characters into the kit's selector.
GSErrCode CallKit(const char (&code)[5], void* par1) {
    const HostNamedServices* host = KitsHost();
    if (host == nullptr || host->DialogKit == nullptr)
        return APIERR_MISSINGCODE;
    return host->DialogKit(FourCC(code), par1, nullptr, nullptr);
}

// Value-initialises every field and sets only dialId; callers fill in the fields their code needs.
DGPalettePars PanelPars(int16_t dialId) {
    DGPalettePars p{};
    p.dialId = dialId;
    return p;
}

// For codes that need only the dialog id; a zero id answers APIERR_BADID without reaching the kit.
GSErrCode CallPanel(const char (&code)[5], int16_t dialId) {
    if (dialId == 0)
        return APIERR_BADID;
    DGPalettePars p = PanelPars(dialId);
    return CallKit(code, &p);
}

} // namespace

// --- Panel ---

Panel::~Panel() = default;

// Forgets the observer only if it is the attached one; detaching any other observer leaves the
// current one in place.
void Panel::Detach(PanelObserver& observer) {
    if (observer_ == &observer)
        observer_ = nullptr;
}

// Answers the width the "PSIZ" reply fills in, or 0 when the call fails; the && skips the kit call
// entirely for a zero id.
int16_t Panel::GetClientWidth() const {
    DGPalettePars p = PanelPars(dialId_);
    return dialId_ != 0 && CallKit("PSIZ", &p) == NoError ? p.width : 0;
}

// Makes its own "PSIZ" call, separate from GetClientWidth, and reads the height from it.
int16_t Panel::GetClientHeight() const {
    DGPalettePars p = PanelPars(dialId_);
    return dialId_ != 0 && CallKit("PSIZ", &p) == NoError ? p.height : 0;
}

// This method and the three after it drop CallPanel's result, so a zero id or a kit failure goes
// unnoticed by the caller.
void Panel::ShowItems() {
    CallPanel("PSHI", dialId_);
}

void Panel::EnableItems() {
    CallPanel("PENI", dialId_);
}

void Panel::DisableItems() {
    CallPanel("PDII", dialId_);
}

void Panel::RedrawItems() {
    CallPanel("PRDI", dialId_);
}

// The kit calls this with the userData given at "PNEW", which is cast back to Panel*; a null
// userData or event is ignored.
void Panel::EventProc(void* userData, DGPanelEvent* event) {
    if (userData == nullptr || event == nullptr)
        return;
    // Nothing may leave through the host's frames.
    try {
        // If an observer or item throws, the exception stops here, and the event keeps whatever
        // fields Dispatch had already written.
        static_cast<Panel*>(userData)->Dispatch(*event);
    } catch (...) {
    }
}

void Panel::Dispatch(DGPanelEvent& event) {
    // Clicks and push-menu changes go only to the item the event names, never to the observer; an
    // unknown item number is dropped.
    if (event.kind == DG_EVENT_BUTTON_CLICKED || event.kind == DG_EVENT_PUSHMENU_CHANGED) {
        const auto it = items_.find(event.item);
        if (it != items_.end())
            it->second->Deliver(event);
        return;
    }
    // With no observer, the event goes back as the kit sent it; for example, a close request's
    // accepted field stays unchanged.
    if (observer_ == nullptr)
        return;
    switch (event.kind) {
    case DG_EVENT_OPENED:
        observer_->PanelOpened(PanelOpenEvent(this));
        break;
    case DG_EVENT_CLOSE_REQUESTED: {
        // Starts false, so a close is refused unless the observer sets it; the kit receives 1 or
        // 0.
        bool accepted = false;
        observer_->PanelCloseRequested(PanelCloseRequestEvent(this), &accepted);
        event.accepted = accepted ? 1 : 0;
        break;
    }
    case DG_EVENT_RESIZE_ENTERED:
        observer_->PanelResizeEntered(PanelResizeEvent(this));
        break;
    case DG_EVENT_RESIZING:
        observer_->PanelResizing(PanelResizeEvent(this));
        break;
    case DG_EVENT_RESIZED:
        observer_->PanelResized(PanelResizeEvent(this));
        break;
    case DG_EVENT_RESIZE_EXITED:
        observer_->PanelResizeExited(PanelResizeEvent(this));
        break;
    case DG_EVENT_TOOLTIP: {
        // Set to -1 first, so an empty text, a null buffer or a zero capacity tells the kit there
        // is no tool tip.
        event.length = -1;
        GS::UniString text;
        observer_->PanelToolTipRequested(PanelHelpEvent(this, event.item), &text);
        if (!text.IsEmpty() && event.buf != nullptr && event.cap > 0) {
            const std::u16string& u = text.ToU16String();
            // Copies at most cap - 1 code units to leave room for the terminating zero; for
            // example, a 10-unit text with cap 8 copies 7 units and writes the zero at buf[7].
            const std::size_t n = std::min(u.size(), static_cast<std::size_t>(event.cap - 1));
            u.copy(event.buf, n);
            event.buf[n] = 0;
            // Reports the full text length, not the number copied; in the example that is 10 while
            // the buffer holds 7, so the kit can see the text was cut.
            event.length = static_cast<int32_t>(u.size());
        }
        break;
    }
    default:
        break;
    }
}

// --- Dialog ---

void Dialog::SetTitle(const GS::UniString& title) {
    // The record is built before the id check; with a zero id no "PTTL" call is made and nothing
    // is reported.
    DGPalettePars p = PanelPars(GetId());
    p.text = title.ToUStr();
    if (GetId() != 0)
        CallKit("PTTL", &p);
}

// Sends width and height together through "PMIN"; nothing is sent for a zero id.
void Dialog::SetMinClientSize(int16_t width, int16_t height) {
    DGPalettePars p = PanelPars(GetId());
    p.width = width;
    p.height = height;
    if (GetId() != 0)
        CallKit("PMIN", &p);
}

// --- ModelessBase ---

GSErrCode ModelessBase::Show(int32_t showFlags) {
    // With a kit id the panel is shown through "PSHW" with showFlags in value; without one, the
    // host's DGShowModeless is called with refId_ instead.
    if (GetId() != 0) {
        DGPalettePars p = PanelPars(GetId());
        p.value = showFlags;
        return CallKit("PSHW", &p);
    }
    const HostNamedServices* host = KitsHost();
    if (host == nullptr || host->DGShowModeless == nullptr)
        return APIERR_MISSINGCODE;
    return host->DGShowModeless(refId_, showFlags);
}

void ModelessBase::Hide() {
    CallPanel("PHID", GetId());
}

bool ModelessBase::IsVisible() const {
    DGPalettePars p = PanelPars(GetId());
    // True only when there is an id, the "PVIS" call succeeds and the value it fills in is
    // nonzero.
    return GetId() != 0 && CallKit("PVIS", &p) == NoError && p.value != 0;
}

void ModelessBase::BeginEventProcessing() {
    CallPanel("PBEG", GetId());
}

// --- Palette ---

Palette::Palette(int16_t x, int16_t y, int16_t width, int16_t height, const API_Guid& guid,
                 int32_t growType, int32_t closeType, int32_t captionType, int32_t frameType,
                 int32_t specialFeatures) {
    DGPaletteNewPars p{};
    p.x = x;
    p.y = y;
    p.width = width;
    p.height = height;
    p.guid = guid;
    p.growType = growType;
    p.closeType = closeType;
    p.captionType = captionType;
    p.frameType = frameType;
    p.specialFeatures = specialFeatures;
    // The cast to Panel* matches EventProc's cast back from void*, so the pointer is right even
    // when the Panel base does not sit at the start of Palette.
    p.proc = &Panel::EventProc;
    p.userData = static_cast<Panel*>(this);
    // The id is set only when "PNEW" succeeds; otherwise SetId is not called.
    if (CallKit("PNEW", &p) == NoError)
        SetId(p.dialId);
}

Palette::~Palette() {
    CallPanel("PDEL", GetId());
}

// --- Item ---

Item::Item(Panel& panel, int32_t kind, const Rect& rect, int32_t value, int32_t form, int32_t frame,
           int32_t vAlign, int32_t truncation, int32_t fontSize)
    : panel_(&panel), rect_(rect) {
    // An item on a panel without an id is neither added to the kit nor registered.
    if (panel.GetId() == 0)
        return;
    DGPalettePars p = PanelPars(panel.GetId());
    p.kind = kind;
    p.x = rect.x;
    p.y = rect.y;
    p.width = rect.width;
    p.height = rect.height;
    p.value = value;
    p.form = form;
    p.frame = frame;
    p.vAlign = vAlign;
    p.truncation = truncation;
    p.fontSize = fontSize;
    // A failed add or a zero item number leaves id_ unset and the item unregistered.
    if (CallKit("IADD", &p) != NoError || p.item == 0)
        return;
    id_ = p.item;
    // This registration lets Dispatch route events to this object; a second item with the same
    // number would replace the entry.
    panel.items_[id_] = this;
}

Item::~Item() {
    if (id_ == 0)
        return;
    // Erased before "IDEL", so the panel's map no longer points at this object once its
    // destruction begins.
    panel_->items_.erase(id_);
    DGPalettePars p{};
    (void)Call("IDEL", p); // a destructor has no one to tell
}

// Fills dialId and item itself, so callers set only their code's own fields; panel_ must still be
// alive.
GSErrCode Item::Call(const char (&code)[5], DGPalettePars& p) const {
    if (id_ == 0)
        return APIERR_BADID;
    p.dialId = panel_->GetId();
    p.item = id_;
    return CallKit(code, &p);
}

// Shorthand for codes that take a single value; the result is dropped.
void Item::Call(const char (&code)[5], int32_t value) const {
    DGPalettePars p{};
    p.value = value;
    (void)Call(code, p); // a setter of the kit's own void interface
}

void Item::Show() {
    Call("ISHW", 1);
}

void Item::Hide() {
    Call("ISHW", 0);
}

void Item::SetVisibility(bool visible) {
    Call("ISHW", visible ? 1 : 0);
}

// "IGET" carries visibility in value and the enabled state in value2, as IsEnabled reads it.
bool Item::IsVisible() const {
    DGPalettePars p{};
    return Call("IGET", p) == NoError && p.value != 0;
}

void Item::Enable() {
    Call("IENA", 1);
}

void Item::Disable() {
    Call("IENA", 0);
}

void Item::SetStatus(bool enabled) {
    Call("IENA", enabled ? 1 : 0);
}

bool Item::IsEnabled() const {
    DGPalettePars p{};
    return Call("IGET", p) == NoError && p.value2 != 0;
}

// Updates the cached rect_ first, because Place sends the whole rectangle; the height sent stays
// the one given at construction.
void Item::SetPosition(int16_t x, int16_t y) {
    rect_.x = x;
    rect_.y = y;
    Place();
}

void Item::SetWidth(int16_t width) {
    rect_.width = width;
    Place();
}

void Item::Place() {
    DGPalettePars p{};
    p.x = rect_.x;
    p.y = rect_.y;
    p.width = rect_.width;
    p.height = rect_.height;
    (void)Call("IPOS", p); // as the setters above
}

void Item::Redraw() {
    Call("IRDW", 0);
}

// --- Buttons, menus, texts ---

IconButton::IconButton(Panel& panel, const Rect& rect, int32_t iconId, int32_t form, int32_t frame)
    : Item(panel, DG_PALETTE_ICONBUTTON, rect, iconId, form, frame, 0, 0, 0) {}

// Ignores every event except a click, and ignores clicks when no observer is attached.
void IconButton::Deliver(const DGPanelEvent& event) {
    if (event.kind == DG_EVENT_BUTTON_CLICKED && observer_ != nullptr)
        observer_->ButtonClicked(ButtonClickEvent(this));
}

void PushMenu::AppendItem(int32_t iconId) {
    Call("MADD", iconId);
}

void PushMenu::SelectItem(int32_t item) {
    Call("MSEL", item);
}

int32_t PushMenu::GetSelectedItem() const {
    DGPalettePars p{};
    // Answers 0 on failure, which cannot be told apart from a selection reported as 0.
    return Call("MGET", p) == NoError ? p.value : 0;
}

PushMenuCheck::PushMenuCheck(Panel& panel, const Rect& rect, int32_t form)
    : PushMenu(panel, DG_PALETTE_PUSHMENUCHECK, rect, 0, form, 0, 0, 0, 0) {}

void PushMenuCheck::Check() {
    Call("MCHK", 1);
}

void PushMenuCheck::Uncheck() {
    Call("MCHK", 0);
}

bool PushMenuCheck::IsChecked() const {
    DGPalettePars p{};
    return Call("MGET", p) == NoError && p.value2 != 0;
}

void PushMenuCheck::Deliver(const DGPanelEvent& event) {
    if (event.kind == DG_EVENT_PUSHMENU_CHANGED && observer_ != nullptr)
        observer_->PushMenuCheckChanged(PushMenuCheckChangeEvent(this, event.stateChange != 0));
}

void StaticText::SetText(const GS::UniString& text) {
    DGPalettePars p{};
    p.text = text.ToUStr();
    (void)Call("ITXT", p); // as the setters above
}

// LeftText and CenterText both pass value and form 0 and differ only in the item kind.
LeftText::LeftText(Panel& panel, const Rect& rect, int32_t frame, int32_t vAlign,
                   int32_t truncation, int32_t fontSize)
    : StaticText(panel, DG_PALETTE_LEFTTEXT, rect, 0, 0, frame, vAlign, truncation, fontSize) {}

CenterText::CenterText(Panel& panel, const Rect& rect, int32_t frame, int32_t vAlign,
                       int32_t truncation, int32_t fontSize)
    : StaticText(panel, DG_PALETTE_CENTERTEXT, rect, 0, 0, frame, vAlign, truncation, fontSize) {}

} // namespace DG
