// The scenario's steps on the host's palette: the user's clicks, menu picks,
// drags and close box, and what the palette shows. They act on the palette of
// the first registered modeless window that has one.
#include "../Internals.h"
#include "ScenarioSteps.h"

namespace hostsim {

namespace {

// The palette's window, or why there is none.
std::string FindWindow(StepContext& c, int32_t* refId) {
    // Windows are tried in journal order, and the first registered one with a palette wins; *refId
    // is set only then.
    for (const auto& m : c.host()->journal().modelessWindows)
        if (m.registered && FindPalette(*c.host(), m.refId) != nullptr) {
            *refId = m.refId;
            return "";
        }
    return "no modeless window has a palette open";
}

std::string ReadItem(const std::string& word, int16_t* item) {
    int32_t n = 0;
    // Item numbers must lie in 1..INT16_MAX.
    const std::string why = ReadInt32(word, 1, INT16_MAX, &n);
    *item = static_cast<int16_t>(n);
    return why;
}

std::string ReadSize(const Words& w, std::size_t at, int16_t* width, int16_t* height) {
    int32_t a = 0, b = 0;
    // Both sides must lie in 0..INT16_MAX, and the second word is read only when the first was
    // good.
    std::string why = ReadInt32(w[at], 0, INT16_MAX, &a);
    if (why.empty())
        why = ReadInt32(w[at + 1], 0, INT16_MAX, &b);
    *width = static_cast<int16_t>(a);
    *height = static_cast<int16_t>(b);
    return why;
}

std::string ReadOnOff(const std::string& word, bool* on) {
    if (word != "on" && word != "off")
        return "expects on or off, not " + Quoted(word);
    *on = word == "on";
    return "";
}

// Acts on the palette's window once the step's words have read well (why is
// empty), unless the run only checks the steps.
template <class Act> std::string OnPalette(StepContext& c, std::string why, Act act) {
    // The three stages are: bad words fail, a checking run stops, and otherwise the window is
    // found and act runs; every failure passes through c.Bad.
    if (!why.empty() || c.Checking())
        return c.Bad(why);
    int32_t ref = 0;
    if (why = FindWindow(c, &ref); why.empty())
        why = act(ref);
    return c.Bad(why);
}

std::string Click(StepContext& c, const Words& w) {
    if (w.size() != 2)
        return c.Expects();
    int16_t item = 0;
    return OnPalette(c, ReadItem(w[1], &item),
                     [&](int32_t ref) { return ClickPaletteItem(*c.host(), ref, item); });
}

std::string Pick(StepContext& c, const Words& w) {
    if (w.size() != 3)
        return c.Expects();
    int16_t item = 0;
    int32_t menuItem = 0;
    std::string why = ReadItem(w[1], &item);
    if (why.empty())
        why = ReadInt32(w[2], 1, INT32_MAX, &menuItem);
    return OnPalette(
        c, why, [&](int32_t ref) { return PickPaletteMenuItem(*c.host(), ref, item, menuItem); });
}

std::string Resize(StepContext& c, const Words& w) {
    if (w.size() != 3)
        return c.Expects();
    int16_t width = 0, height = 0;
    return OnPalette(c, ReadSize(w, 1, &width, &height),
                     [&](int32_t ref) { return ResizePalette(*c.host(), ref, width, height); });
}

std::string CloseBox(StepContext& c, const Words& w) {
    if (w.size() != 1)
        return c.Expects();
    // A close-box click has no words to read, so it goes straight to the window.
    return OnPalette(c, "", [&](int32_t ref) { return ClosePaletteBox(*c.host(), ref); });
}

std::string ExpectTip(StepContext& c, const Words& w) {
    if (w.size() != 4)
        return c.Expects();
    int16_t item = 0;
    std::string why = ReadItem(w[2], &item);
    if (!why.empty() || c.Checking())
        return c.Bad(why);
    int32_t ref = 0;
    std::string tip;
    bool hasTip = false;
    if (why = FindWindow(c, &ref); why.empty())
        why = AskPaletteToolTip(*c.host(), ref, item, &tip, &hasTip);
    if (!why.empty())
        return c.Bad(why);
    // A tooltip is compared as quoted text and a missing one as the bare word none, so only `none`
    // matches an item without a tooltip.
    const std::string got = hasTip ? Quoted(tip) : "none";
    const std::string want = w[3] == "none" ? "none" : Quoted(w[3]);
    return got == want ? "" : c.Bad("item " + w[2] + " has the tooltip " + got + ", not " + want);
}

std::string ExpectItem(StepContext& c, const Words& w) {
    if (w.size() < 4)
        return c.Expects();
    int16_t item = 0;
    std::string why = ReadItem(w[2], &item);
    const std::string& what = w[3];
    bool on = false;
    int16_t a = 0, b = 0;
    int32_t n = 0;
    // Each kind of check fixes its own word count before anything is read; an unknown kind fails
    // on its shape alone.
    if (what == "visible" || what == "enabled" || what == "checked") {
        if (w.size() != 5)
            return c.Expects();
        if (why.empty())
            why = ReadOnOff(w[4], &on);
    } else if (what == "pos" || what == "size") {
        if (w.size() != 6)
            return c.Expects();
        int32_t x = 0, y = 0;
        // Positions and sizes may be negative down to INT16_MIN.
        if (why.empty())
            why = ReadInt32(w[4], INT16_MIN, INT16_MAX, &x);
        if (why.empty())
            why = ReadInt32(w[5], INT16_MIN, INT16_MAX, &y);
        a = static_cast<int16_t>(x);
        b = static_cast<int16_t>(y);
    } else if (what == "selected") {
        if (w.size() != 5)
            return c.Expects();
        if (why.empty())
            why = ReadInt32(w[4], 0, INT32_MAX, &n);
    } else if (what == "text") {
        if (w.size() != 5)
            return c.Expects();
    } else {
        return c.Expects();
    }
    if (!why.empty() || c.Checking())
        return c.Bad(why);
    int32_t ref = 0;
    if (why = FindWindow(c, &ref); !why.empty())
        return c.Bad(why);
    // FindWindow chose a window for which FindPalette was not null, so this dereference has a
    // palette behind it.
    const PaletteItem* it = FindPalette(*c.host(), ref)->Item(item);
    if (it == nullptr)
        return c.Bad("the palette has no item " + w[2]);
    const auto onOff = [](bool v) { return std::string(v ? "on" : "off"); };
    std::string got, want;
    // Values are compared as text, so `pos 10 20` matches an item at x 10, y 20 through the string
    // "10 20".
    if (what == "visible" || what == "enabled" || what == "checked") {
        got = onOff(what == "visible"   ? it->visible
                    : what == "enabled" ? it->enabled
                                        : it->checked);
        want = onOff(on);
    } else if (what == "pos" || what == "size") {
        got = what == "pos" ? std::to_string(it->x) + " " + std::to_string(it->y)
                            : std::to_string(it->width) + " " + std::to_string(it->height);
        want = std::to_string(a) + " " + std::to_string(b);
    } else if (what == "selected") {
        got = std::to_string(it->selected);
        want = std::to_string(n);
    } else {
        got = Quoted(it->text);
        want = Quoted(w[4]);
    }
    return got == want ? "" : c.Bad("item " + w[2] + " " + what + " is " + got + ", not " + want);
}

std::string ExpectWindow(StepContext& c, const Words& w) {
    bool on = false;
    int16_t width = 0, height = 0;
    std::string why;
    // Only `visible on|off` and `size <w> <h>` are accepted.
    if (w.size() == 4 && w[2] == "visible")
        why = ReadOnOff(w[3], &on);
    else if (w.size() == 5 && w[2] == "size")
        why = ReadSize(w, 3, &width, &height);
    else
        return c.Expects();
    if (!why.empty() || c.Checking())
        return c.Bad(why);
    int32_t ref = 0;
    if (why = FindWindow(c, &ref); !why.empty())
        return c.Bad(why);
    const PaletteWindow& p = *FindPalette(*c.host(), ref);
    if (w[2] == "visible")
        return p.visible == on
                   ? ""
                   : c.Bad(std::string("the palette is ") + (p.visible ? "visible" : "hidden"));
    // The size compared is the palette's stored width and height, which the message calls its
    // client size.
    return p.width == width && p.height == height
               ? ""
               : c.Bad("the palette's client size is " + std::to_string(p.width) + " x " +
                       std::to_string(p.height));
}

} // namespace

const std::vector<StepForm>& PaletteSteps() {
    // Each entry is the step word, the shape of its other words and its handler.
    static const std::vector<StepForm> steps = {
        {"palette-click", "<item>", &Click},
        {"palette-pick", "<item> <menu item>", &Pick},
        {"palette-resize", "<width> <height>", &Resize},
        {"palette-close-box", "no words", &CloseBox},
        {"expect palette-tooltip", "<item> \"<text>\"|none", &ExpectTip},
        {"expect palette-item",
         "<item> visible|enabled|checked on|off | <item> pos <x> <y> | <item> size <w> <h> | "
         "<item> selected <n> | <item> text \"<text>\"",
         &ExpectItem},
        {"expect palette-window", "visible on|off | size <w> <h>", &ExpectWindow},
    };
    return steps;
}

} // namespace hostsim
