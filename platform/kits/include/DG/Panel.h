// The dialog kit's panels and items: modeless windows, palettes built item by
// item, and the observers that get their events. Every call reaches the host
// through the bound table's DialogKit slot; without one it does nothing and
// answers 0 or false.
#pragma once

#include "GS/UniString.h"
#include "acapi/HostServices.h"

#include <cstdint>
#include <map>

namespace DG {

class Item;
class Panel;

struct Rect {
    int16_t x = 0, y = 0, width = 0, height = 0;
};

// --- Events ---

class ItemEvent {
  public:
    explicit ItemEvent(Item* source) : source_(source) {}
    Item* GetSource() const { return source_; }

  private:
    Item* source_;
};

class ButtonClickEvent : public ItemEvent {
  public:
    using ItemEvent::ItemEvent;
};

class PushMenuCheckChangeEvent : public ItemEvent {
  public:
    PushMenuCheckChangeEvent(Item* source, bool stateChange)
        : ItemEvent(source), stateChange_(stateChange) {}
    // The check state changed (not only the selected menu item).
    bool WasStateChange() const { return stateChange_; }

  private:
    bool stateChange_;
};

class PanelEvent {
  public:
    explicit PanelEvent(Panel* source) : source_(source) {}
    Panel* GetSource() const { return source_; }

  private:
    Panel* source_;
};

class PanelOpenEvent : public PanelEvent {
  public:
    using PanelEvent::PanelEvent;
};

class PanelCloseRequestEvent : public PanelEvent {
  public:
    using PanelEvent::PanelEvent;
};

class PanelResizeEvent : public PanelEvent {
  public:
    using PanelEvent::PanelEvent;
};

// A tooltip asked for the item under the pointer.
class PanelHelpEvent : public PanelEvent {
  public:
    PanelHelpEvent(Panel* source, int16_t itemId) : PanelEvent(source), itemId_(itemId) {}
    int16_t GetItemId() const { return itemId_; }

  private:
    int16_t itemId_;
};

// --- Observers ---

class PanelObserver {
  public:
    virtual ~PanelObserver() = default;
    virtual void PanelOpened(const PanelOpenEvent&) {}
    // accepted: set to let the host close the panel.
    virtual void PanelCloseRequested(const PanelCloseRequestEvent&, bool* /*accepted*/) {}
    virtual void PanelResizeEntered(const PanelResizeEvent&) {}
    virtual void PanelResizing(const PanelResizeEvent&) {}
    virtual void PanelResized(const PanelResizeEvent&) {}
    virtual void PanelResizeExited(const PanelResizeEvent&) {}
    // Leaves toolTip untouched when the item has none.
    virtual void PanelToolTipRequested(const PanelHelpEvent&, GS::UniString* /*toolTip*/) {}
};

class ButtonItemObserver {
  public:
    virtual ~ButtonItemObserver() = default;
    virtual void ButtonClicked(const ButtonClickEvent&) {}
};

class PushMenuObserver {
  public:
    virtual ~PushMenuObserver() = default;
    virtual void PushMenuCheckChanged(const PushMenuCheckChangeEvent&) {}
};

// --- Panels ---

class Panel {
  public:
    virtual ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // The host's id of the panel; 0 when it has none.
    int16_t GetId() const { return dialId_; }

    void Attach(PanelObserver& observer) { observer_ = &observer; }
    void Detach(PanelObserver& observer);

    int16_t GetClientWidth() const;
    int16_t GetClientHeight() const;

    // Every item of the panel at once.
    void ShowItems();
    void EnableItems();
    void DisableItems();
    void RedrawItems();

  protected:
    Panel() = default;
    void SetId(int16_t dialId) { dialId_ = dialId; }
    // The host's events for this panel come here.
    static void EventProc(void* userData, DGPanelEvent* event);

  private:
    friend class Item;
    void Dispatch(DGPanelEvent& event);

    int16_t dialId_ = 0;
    PanelObserver* observer_ = nullptr;
    std::map<int16_t, Item*> items_;
};

class Dialog : public Panel {
  public:
    void SetTitle(const GS::UniString& title);
    void SetMinClientSize(int16_t width, int16_t height);
};

// A modeless window. One made from a reference id is a window the host
// registered, shown through DGShowModeless; a palette shows itself.
class ModelessBase : public Dialog {
  public:
    explicit ModelessBase(int32_t refId) : refId_(refId) {}

    int32_t GetRefId() const { return refId_; }

    // APIERR_MISSINGCODE when the host offers no such call.
    [[nodiscard]] GSErrCode Show(int32_t showFlags);
    void Hide();
    bool IsVisible() const;
    void BeginEventProcessing();

  protected:
    ModelessBase() = default;

  private:
    int32_t refId_ = 0;
};

class Palette : public ModelessBase {
  public:
    // Makes the palette at (x, y) with a client area of width x height; it is
    // linked to the modeless window the host registered with the same GUID.
    Palette(int16_t x, int16_t y, int16_t width, int16_t height, const API_Guid& guid,
            int32_t growType, int32_t closeType, int32_t captionType, int32_t frameType,
            int32_t specialFeatures = 0);
    ~Palette() override;
};

// --- Items ---

class Item {
  public:
    virtual ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    int16_t GetId() const { return id_; }
    Panel* GetPanel() const { return panel_; }
    const Rect& GetRect() const { return rect_; }

    void Show();
    void Hide();
    void SetVisibility(bool visible);
    bool IsVisible() const;
    void Enable();
    void Disable();
    void SetStatus(bool enabled);
    bool IsEnabled() const;
    void SetPosition(int16_t x, int16_t y);
    void SetWidth(int16_t width);
    void Redraw();

  protected:
    Item(Panel& panel, int32_t kind, const Rect& rect, int32_t value, int32_t form, int32_t frame,
         int32_t vAlign, int32_t truncation, int32_t fontSize);
    [[nodiscard]] GSErrCode Call(const char (&code)[5], DGPalettePars& p) const;
    void Call(const char (&code)[5], int32_t value) const;

  private:
    friend class Panel;
    virtual void Deliver(const DGPanelEvent&) {}
    void Place();

    Panel* panel_;
    int16_t id_ = 0;
    Rect rect_;
};

class IconButton : public Item {
  public:
    IconButton(Panel& panel, const Rect& rect, int32_t iconId, int32_t form, int32_t frame);
    void Attach(ButtonItemObserver& observer) { observer_ = &observer; }

  private:
    void Deliver(const DGPanelEvent& event) override;
    ButtonItemObserver* observer_ = nullptr;
};

class PushMenu : public Item {
  public:
    // Appends a menu item showing the icon; items count from 1.
    void AppendItem(int32_t iconId);
    void SelectItem(int32_t item);
    int32_t GetSelectedItem() const;

  protected:
    using Item::Item;
};

class PushMenuCheck : public PushMenu {
  public:
    PushMenuCheck(Panel& panel, const Rect& rect, int32_t form);
    void Check();
    void Uncheck();
    bool IsChecked() const;
    void Attach(PushMenuObserver& observer) { observer_ = &observer; }

  private:
    void Deliver(const DGPanelEvent& event) override;
    PushMenuObserver* observer_ = nullptr;
};

class StaticText : public Item {
  public:
    void SetText(const GS::UniString& text);

  protected:
    using Item::Item;
};

class LeftText : public StaticText {
  public:
    LeftText(Panel& panel, const Rect& rect, int32_t frame, int32_t vAlign, int32_t truncation,
             int32_t fontSize);
};

class CenterText : public StaticText {
  public:
    CenterText(Panel& panel, const Rect& rect, int32_t frame, int32_t vAlign, int32_t truncation,
               int32_t fontSize);
};

} // namespace DG
