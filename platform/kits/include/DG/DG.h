// The dialog kit calls that reach the host through the bound service table
// (see KitsHost.h). Modal dialogs, their items, alerts and file dialogs are
// thin wrappers over the host's one dialog-kit slot; without a bound table or
// slot they do nothing and answer 0, an empty text or false.
#pragma once

#include "DG/Panel.h"
#include "GS/UniString.h"
#include "IO/Location.h"
#include "acapi/HostServices.h"

#include <cstdint>
#include <vector>

// Lets the host forget the saved places of the plug-in's dialogs.
void DGResetDialogRectangles();

// Runs the modal dialog resource resId of the module with its callback;
// answers the item that closed it (DG_OK, DG_CANCEL, ...), 0 when it could not run.
int16_t DGModalDialog(const HostResourceModule* module, int16_t resId, DGDialCallBack handler,
                      DGUserData userData);

// Items of an open dialog: texts, values, visibility and enabled state.
GS::UniString DGGetItemText(int16_t dialId, int16_t item);
void DGSetItemText(int16_t dialId, int16_t item, const GS::UniString& text);
int32_t DGGetItemValLong(int16_t dialId, int16_t item);
// The same value, or false (value untouched) when the host could not read it.
bool DGGetItemValLong(int16_t dialId, int16_t item, int32_t* value);
void DGSetItemValLong(int16_t dialId, int16_t item, int32_t value);
void DGSetItemVisible(int16_t dialId, int16_t item, bool visible);
void DGEnableItem(int16_t dialId, int16_t item);
void DGDisableItem(int16_t dialId, int16_t item);
void DGRedrawItem(int16_t dialId, int16_t item);

// List views: rows numbered from 1.
void DGListViewDisableDraw(int16_t dialId, int16_t item);
void DGListViewEnableDraw(int16_t dialId, int16_t item);
// listItem: a row, or DG_ALL_ITEMS.
bool DGListViewDeleteItem(int16_t dialId, int16_t item, int32_t listItem);
void DGListViewSetItemSize(int16_t dialId, int16_t item, int32_t width, int32_t height);
void DGListViewSetImageSize(int16_t dialId, int16_t item, int32_t width, int32_t height);
// pos: the new row's number, or DG_LIST_BOTTOM.
bool DGListViewInsertItem(int16_t dialId, int16_t item, int32_t pos);
void DGListViewSetItemText(int16_t dialId, int16_t item, int32_t listItem,
                           const GS::UniString& text);
// The row's picture, named by its file (UTF-8 path; "" for none).
void DGListViewSetItemImage(int16_t dialId, int16_t item, int32_t listItem,
                            const char* picturePath);
namespace DG {
class NativeImage;
}
// The row's picture, as the image kit made it.
void DGListViewSetItemImage(int16_t dialId, int16_t item, int32_t listItem,
                            const DG::NativeImage& image);
// The first selected row after listItem (0: from the start); 0 when none.
int32_t DGListViewGetSelected(int16_t dialId, int16_t item, int32_t listItem);
int32_t DGListViewGetSelCount(int16_t dialId, int16_t item);

// Shows the alert resource resId of the module; answers the button pressed
// (from 1), 0 when it could not be shown.
int16_t DGResAlert(const HostResourceModule* module, int16_t resId);

namespace DG {

// A picture a dialog item can show: the headless host shows it by its file
// and its size in pixels.
class NativeImage {
  public:
    NativeImage() = default;
    NativeImage(const IO::Location& file, int32_t width, int32_t height)
        : file_(file), width_(width), height_(height) {}

    const IO::Location& GetFile() const { return file_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }

  private:
    IO::Location file_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

// The host's file dialog; type Save (4) asks for a file to write.
class FileDialog {
  public:
    enum Type : int32_t { Save = 4 };

    explicit FileDialog(int32_t type) : type_(type) {}

    // Offers a filter such as "*.txt"; option is kept for the host's use.
    void AddFilter(const GS::UniString& text, int32_t option = 1);
    // Shows the dialog; false when the user cancelled or it could not be shown.
    bool Invoke();
    // The file chosen by the last Invoke that answered true.
    const IO::Location& GetSelectedFile() const { return selected_; }

  private:
    int32_t type_;
    std::vector<GS::UniString> filters_;
    IO::Location selected_;
};

} // namespace DG
