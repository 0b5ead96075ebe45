/*
 * Plays a dialog script against an open dialog. A user action (type, tick, pick, set, select,
 * click) checks that the item can take it, changes the item, journals it and sends the handler a
 * change or click message; an expectation is compared with the item's state. Each failure goes to
 * AnswerFailed with the action's line and playing goes on until the dialog closes; then the next
 * action is reported and the rest are skipped. SendDialogMessage is the only place in this file
 * that calls the handler or closes a dialog.
 */
#include "DialogPlayer.h"

#include "GS/CharCode.h"

#include <algorithm>

namespace hostsim {

namespace {

const char* OnOff(bool on) {
    return on ? "on" : "off";
}

std::string Utf8(const std::u16string& text) {
    return GS::ConvertToUtf8(text);
}

std::string Rows(const std::vector<int32_t>& rows) {
    if (rows.empty())
        return "none";
    std::string s;
    for (int32_t r : rows)
        s += (s.empty() ? "" : " ") + std::to_string(r);
    return s;
}

// Row numbers start at 1: with the first and third rows selected the answer is {1, 3}.
std::vector<int32_t> SelectedRows(const DialogItem& item) {
    std::vector<int32_t> rows;
    for (std::size_t i = 0; i < item.rows.size(); ++i)
        if (item.rows[i].selected)
            rows.push_back(static_cast<int32_t>(i + 1));
    return rows;
}

// A user item takes a value only after the plug-in has made it a host control, that is when
// hostControl is nonzero.
bool TakesValue(const DialogItem& item) {
    return item.kind == DialogItemKind::Check || item.kind == DialogItemKind::Popup ||
           (item.kind == DialogItemKind::User && item.hostControl != 0);
}

// Why the user cannot act on the item ("" when they can).
std::string Reachable(const OpenDialog& d, const DialogItem& item, int32_t k) {
    if (!item.visible)
        return d.Name(k) + " is hidden";
    if (!item.enabled)
        return d.Name(k) + " is disabled";
    return "";
}

// Checks a value the user picks or ticks; "" when the item takes it.
std::string CheckValue(HostInternals& in, const OpenDialog& d, const DialogItem& item, int32_t k,
                       int32_t v) {
    switch (item.kind) {
    case DialogItemKind::Check:
        return v == 0 || v == 1 ? "" : d.Name(k) + " is a check box: on or off";
    case DialogItemKind::Popup:
        return v >= 1 && v <= static_cast<int32_t>(item.entries.size())
                   ? ""
                   : d.Name(k) + " has no entry " + std::to_string(v) + " (it has " +
                         std::to_string(item.entries.size()) + ")";
    case DialogItemKind::User:
        if (item.hostControl == 0)
            return d.Name(k) + " is a user item the plug-in did not turn into a host control";
        // The value must fit in int16_t before the layer lookup narrows it, so 40000 is refused
        // without a lookup.
        return v >= -32768 && v <= 32767 && in.project.FindLayer(static_cast<int16_t>(v)) != nullptr
                   ? ""
                   : d.Name(k) + " is a layer pop-up; there is no layer " + std::to_string(v);
    default:
        return d.Name(k) + " takes no value";
    }
}

// Plays one action; answers why it could not be played ("" when it was).
std::string Act(HostInternals& in, OpenDialog& d, const DialogAction& a) {
    DialogItem* item = d.Item(a.item);
    if (item == nullptr)
        return "dialog " + std::to_string(d.resId) + " has no item " + std::to_string(a.item);
    // Reachability is worked out once but tested after each kind check, so a wrong item kind is
    // told before a hidden or disabled item.
    const std::string why = Reachable(d, *item, a.item);
    switch (a.kind) {
    case DialogActionKind::Type: {
        if (item->kind != DialogItemKind::Edit)
            return d.Name(a.item) + " is no edit text";
        if (!why.empty())
            return why;
        const std::u16string text = GS::ConvertFromUtf8(a.text);
        // maxChars counts UTF-16 units of the converted text, not UTF-8 bytes; zero or less means
        // no limit.
        if (item->maxChars > 0 && text.size() > static_cast<std::size_t>(item->maxChars))
            return d.Name(a.item) + " holds at most " + std::to_string(item->maxChars) +
                   " characters";
        item->text = text;
        in.journal.Log("  user typed \"" + a.text + "\" into item " + std::to_string(a.item));
        SendDialogMessage(in, d, DG_MSG_CHANGE, a.item);
        return "";
    }
    case DialogActionKind::Tick:
    case DialogActionKind::Pick:
    case DialogActionKind::Set: {
        if (a.kind == DialogActionKind::Tick && item->kind != DialogItemKind::Check)
            return d.Name(a.item) + " is no check box";
        // Tick needs a check box and Pick a pop-up or user item; Set has no kind check of its own,
        // so CheckValue alone decides, and its default case refuses any other kind.
        if (a.kind == DialogActionKind::Pick &&
            !(item->kind == DialogItemKind::Popup || item->kind == DialogItemKind::User))
            return d.Name(a.item) + " is no pop-up";
        // An action without values sets 0.
        const int32_t v = a.values.empty() ? 0 : a.values[0];
        // A bad value is told before the item being hidden or disabled.
        std::string bad = CheckValue(in, d, *item, a.item, v);
        if (bad.empty())
            bad = why;
        if (!bad.empty())
            return bad;
        item->value = v;
        in.journal.Log("  user set item " + std::to_string(a.item) + " to " + std::to_string(v));
        SendDialogMessage(in, d, DG_MSG_CHANGE, a.item);
        return "";
    }
    case DialogActionKind::Select: {
        if (item->kind != DialogItemKind::ListView)
            return d.Name(a.item) + " is no list view";
        if (!why.empty())
            return why;
        // Every row is checked before any selection changes, so one bad row leaves the selection
        // as it was.
        for (int32_t r : a.values)
            if (r < 1 || r > static_cast<int32_t>(item->rows.size()))
                return d.Name(a.item) + " has no row " + std::to_string(r) + " (it has " +
                       std::to_string(item->rows.size()) + ")";
        // The listed rows replace the selection: unlisted rows are cleared, and a row listed twice
        // is simply selected.
        for (std::size_t i = 0; i < item->rows.size(); ++i)
            item->rows[i].selected =
                std::count(a.values.begin(), a.values.end(), static_cast<int32_t>(i + 1)) > 0;
        in.journal.Log("  user selected rows " + Rows(a.values) + " of item " +
                       std::to_string(a.item));
        SendDialogMessage(in, d, DG_MSG_CHANGE, a.item);
        return "";
    }
    case DialogActionKind::Click:
        if (item->kind != DialogItemKind::Button)
            return d.Name(a.item) + " is no button";
        if (!why.empty())
            return why;
        in.journal.Log("  user clicked item " + std::to_string(a.item));
        SendDialogMessage(in, d, DG_MSG_CLICK, a.item);
        // The click can close the dialog through SendDialogMessage; only a dialog left open is
        // journalled as staying open.
        if (!d.closed)
            in.journal.Log("  dialog " + std::to_string(d.resId) + " stays open");
        return "";
    // Expectations are played by Check from PlayDialogScript, so Act does nothing for them.
    case DialogActionKind::Expect:
        break;
    }
    return "";
}

// Checks one expectation; answers how it failed ("" when it held).
std::string Check(OpenDialog& d, const DialogAction& a) {
    DialogItem* item = d.Item(a.item);
    if (item == nullptr)
        return "dialog " + std::to_string(d.resId) + " has no item " + std::to_string(a.item);
    const std::string name = d.Name(a.item);
    // A missing value reads as 0, so an expectation without values expects 0, off or an empty
    // size.
    const auto v = [&](std::size_t i) { return i < a.values.size() ? a.values[i] : 0; };
    const bool isList = item->kind == DialogItemKind::ListView;
    if (a.what == "text") {
        // Text is asked only of items that are neither list views nor user items, and is compared
        // as UTF-8.
        if (isList || item->kind == DialogItemKind::User)
            return name + " has no text";
        const std::string got = Utf8(item->text);
        return got == a.text ? "" : name + " text is \"" + got + "\", expected \"" + a.text + "\"";
    }
    if (a.what == "value") {
        if (!TakesValue(*item))
            return name + " has no value";
        return item->value == v(0) ? ""
                                   : name + " value is " + std::to_string(item->value) +
                                         ", expected " + std::to_string(v(0));
    }
    // Visibility and enabling are checked for every item kind, before the list-view-only
    // expectations below.
    if (a.what == "visible" || a.what == "enabled") {
        const bool got = a.what == "visible" ? item->visible : item->enabled;
        return got == (v(0) != 0)
                   ? ""
                   : name + " is " + (a.what == "visible" ? "visible " : "enabled ") + OnOff(got) +
                         ", expected " + OnOff(v(0) != 0);
    }
    // Every expectation not matched above needs a list view, so an unknown name on any other item
    // reports "is no list view" rather than an unknown expectation.
    if (!isList)
        return name + " is no list view";
    if (a.what == "rows")
        return static_cast<int32_t>(item->rows.size()) == v(0)
                   ? ""
                   : name + " has " + std::to_string(item->rows.size()) + " rows, expected " +
                         std::to_string(v(0));
    if (a.what == "row") {
        if (v(0) < 1 || v(0) > static_cast<int32_t>(item->rows.size()))
            return name + " has no row " + std::to_string(v(0));
        const std::string got = Utf8(item->rows[static_cast<std::size_t>(v(0) - 1)].text);
        return got == a.text ? ""
                             : name + " row " + std::to_string(v(0)) + " is \"" + got +
                                   "\", expected \"" + a.text + "\"";
    }
    if (a.what == "selected") {
        const std::vector<int32_t> got = SelectedRows(*item);
        return got == a.values
                   ? ""
                   : name + " has rows " + Rows(got) + " selected, expected " + Rows(a.values);
    }
    if (a.what == "item-size" || a.what == "image-size") {
        const bool items = a.what == "item-size";
        const int32_t w = items ? item->itemWidth : item->imageWidth;
        const int32_t h = items ? item->itemHeight : item->imageHeight;
        return w == v(0) && h == v(1)
                   ? ""
                   : name + " " + a.what + " is " + std::to_string(w) + " x " + std::to_string(h) +
                         ", expected " + std::to_string(v(0)) + " x " + std::to_string(v(1));
    }
    if (a.what == "picture") {
        if (v(0) < 1 || v(0) > static_cast<int32_t>(item->rows.size()))
            return name + " has no row " + std::to_string(v(0));
        const ListRow& r = item->rows[static_cast<std::size_t>(v(0) - 1)];
        const std::string got = r.picture.empty() ? "none"
                                                  : std::to_string(r.pictureWidth) + " x " +
                                                        std::to_string(r.pictureHeight);
        // One value means no picture is expected; otherwise values 2 and 3 give its size, e.g. {2,
        // 16, 16} expects row 2's picture to be "16 x 16".
        const std::string want =
            a.values.size() == 1 ? "none" : std::to_string(v(1)) + " x " + std::to_string(v(2));
        return got == want ? ""
                           : name + " row " + std::to_string(v(0)) + " picture is " + got +
                                 ", expected " + want;
    }
    return "unknown dialog-item expectation " + a.what;
}

} // namespace

void SendDialogMessage(HostInternals& in, OpenDialog& d, int16_t message, int32_t item) {
    // The dialog and item numbers are narrowed to int16_t for the handler.
    const int16_t answer =
        d.handler(message, static_cast<int16_t>(d.resId), static_cast<int16_t>(item), d.userData);
    in.journal.Log("  dialog " + std::to_string(d.resId) + " handler answered " +
                   std::to_string(answer) + " (message " + std::to_string(message) + ", item " +
                   std::to_string(item) + ")");
    // Only a click with a nonzero answer closes the dialog, and the first close keeps its result.
    if (message == DG_MSG_CLICK && answer != 0 && !d.closed) {
        d.closed = true;
        d.result = answer;
    }
}

void PlayDialogScript(HostInternals& in, OpenDialog& d, const DialogScript& script) {
    // Stays 0 when the dialog closed before any action here closed it, and the message then gives
    // no line.
    int closedAt = 0;
    for (const DialogAction& a : script.actions) {
        // Checked before each action, so only the first action after the close is reported before
        // playing stops.
        if (d.closed) {
            in.AnswerFailed(
                a.line,
                "dialog " + std::to_string(d.resId) + " closed with " + std::to_string(d.result) +
                    (closedAt > 0 ? " at line " + std::to_string(closedAt) : std::string()) +
                    "; the rest of its script was not played");
            return;
        }
        const std::string failure =
            a.kind == DialogActionKind::Expect ? Check(d, a) : Act(in, d, a);
        // A failed action is reported and the next one still plays.
        if (!failure.empty())
            in.AnswerFailed(a.line, failure);
        if (d.closed)
            closedAt = a.line;
    }
}

} // namespace hostsim
