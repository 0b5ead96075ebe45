// How the palette's eight entries fit the client area: label on the right,
// label below, or icon alone, on the first grid that holds them.
#include "paletta/VasalasPaletta.h"

#include <algorithm>
#include <cmath>

namespace {

int16_t I16(int value) {
    return static_cast<int16_t>(value);
}

} // namespace

// Divides the client area into cells at least a by b, each with a 2-pixel gap, and picks columns
// and rows for all entries, then stretches the cells over the spare space; answers whether every
// entry fits at that minimum. Example: 8 entries, client 111 by 350, a=85, b=30 give fx 1.28 and
// cy 10, so it fits with 1 column of 8 rows and cells 111 by (350-16+2)/8 = 42.
bool VasalasPaletta::ComputeGrid(int16_t a, int16_t b, int16_t* columns, int16_t* rows,
                                 int16_t* cellWidth, int16_t* cellHeight) const {
    const int n = static_cast<int>(entries_.size());
    const int w = GetClientWidth();
    const int h = GetClientHeight();
    const double fx = static_cast<double>(w) / (a + 2);
    const double fy = static_cast<double>(h) / (b + 2);
    const int cx = static_cast<int>(fx);
    const int cy = static_cast<int>(fy);
    const bool fits = cx * cy >= n;

    int cols = 0;
    int rws = 0;
    // Takes the fewest columns that hold every entry at full height, or else the fewest rows that
    // hold them at full width; at n/2 it falls back to all the cells that fit.
    for (int i = 1; i < n; ++i) {
        if (fx > i && cy * i >= n) {
            cols = i;
            rws = static_cast<int>(std::ceil(static_cast<double>(n) / i));
            break;
        }
        if (fy > i && cx * i >= n) {
            rws = i;
            cols = static_cast<int>(std::ceil(static_cast<double>(n) / i));
            break;
        }
        if (i == n / 2) {
            cols = cx;
            rws = cy;
            break;
        }
    }

    int cw = a;
    int ch = b;
    if (fits) {
        cw = (w - 2 * cols + 2) / cols;
        ch = (h - 2 * rws + 2) / rws;
    } else if (cols < rws) {
        if (cols > 0)
            cw = (w - 2 * cols + 2) / cols;
    } else if (rws > 0) {
        ch = (h - 2 * rws + 2) / rws;
    }
    *columns = I16(cols);
    *rows = I16(rws);
    *cellWidth = I16(cw);
    *cellHeight = I16(ch);
    return fits;
}

void VasalasPaletta::Layout() {
    if (!entries_.empty() && entries_[0].pushMenu && !entries_[0].pushMenu->IsVisible())
        ShowItems();

    int16_t cols = 0, rows = 0, w = 0, h = 0;
    // Tries label-right cells (85 by 30), then label-below cells (52 by 47), then icon-only cells
    // (30 by 30). Cells are capped, and each margin is half the spare space, at most 6. In the
    // example above the cells become 111 by 42 with a vertical margin of 6.
    if (ComputeGrid(85, 30, &cols, &rows, &w, &h)) {
        ShowLeftTexts();
        HideCenterTexts();
        PlaceEntries(cols, rows, std::min<int16_t>(w, 137), std::min<int16_t>(h, 42), false, true,
                     0, I16(std::min((h - 30) / 2, 6)));
    } else if (ComputeGrid(52, 47, &cols, &rows, &w, &h)) {
        for (const PaletteEntry& e : entries_)
            e.centerText->Show();
        HideLeftTexts();
        PlaceEntries(cols, rows, std::min<int16_t>(w, 64), std::min<int16_t>(h, 59), true, false,
                     I16(std::min((w - 52) / 2, 6)), I16(std::min((h - 47) / 2, 6)));
    } else {
        ComputeGrid(30, 30, &cols, &rows, &w, &h);
        HideLeftTexts();
        HideCenterTexts();
        int16_t cellWidth = std::min<int16_t>(w, 42);
        int16_t marginX = I16(std::min((w - 30) / 2, 6));
        bool leftText = false;
        // A single column holding every entry, when it is at least 43 wide, still shows the
        // right-hand labels, and each cell takes the full client width.
        if (cols == 1 && rows >= static_cast<int>(entries_.size()) && GetClientWidth() >= 43) {
            ShowLeftTexts();
            leftText = true;
            cellWidth = GetClientWidth();
            marginX = 0;
        }
        PlaceEntries(cols, rows, cellWidth, std::min<int16_t>(h, 42), false, leftText, marginX,
                     I16(std::min((h - 30) / 2, 6)));
    }
    RedrawItems();
}

void VasalasPaletta::PlaceEntries(int16_t columns, int16_t rows, int16_t cellWidth,
                                  int16_t cellHeight, bool centre, bool leftText, int16_t marginX,
                                  int16_t marginY) {
    const int pitchX = cellWidth + 2;
    const int pitchY = cellHeight + 2;
    // With fewer columns than rows the entries run down each column (index k*rows+j) and marginX
    // indents them; otherwise they run along each row and marginY drops them. Each step is the
    // cell size plus 2.
    if (columns < rows) {
        for (int k = 0; k < columns; ++k)
            for (int j = 0; j < rows; ++j)
                PlaceEntry(I16(marginX + k * pitchX), I16(j * pitchY),
                           static_cast<std::size_t>(k * rows + j), centre, leftText, cellWidth);
    } else {
        for (int j = 0; j < rows; ++j)
            for (int k = 0; k < columns; ++k)
                PlaceEntry(I16(k * pitchX), I16(marginY + j * pitchY),
                           static_cast<std::size_t>(j * columns + k), centre, leftText, cellWidth);
    }
    // Entries beyond the grid's slots are hidden together with both their labels; max keeps a
    // negative product from wrapping.
    for (std::size_t i = static_cast<std::size_t>(std::max(columns * rows, 0)); i < entries_.size();
         ++i) {
        entries_[i].Control().Hide();
        entries_[i].leftText->Hide();
        entries_[i].centerText->Hide();
    }
}

void VasalasPaletta::PlaceEntry(int16_t x, int16_t y, std::size_t index, bool centre, bool leftText,
                                int16_t cellWidth) {
    // A grid can have more slots than entries, such as 3 by 3 for 8; the extra slots place
    // nothing.
    if (index >= entries_.size())
        return;
    const PaletteEntry& e = entries_[index];
    e.Control().Show();
    // When centred, the 30-pixel control sits 11 in and its label 31 below it. Otherwise the
    // right-hand label starts 33 in and 8 down, as wide as the cell less 31.
    if (centre) {
        e.Control().SetPosition(I16(x + 11), y);
        e.centerText->SetPosition(x, I16(y + 31));
    } else {
        e.Control().SetPosition(x, y);
        if (leftText) {
            e.leftText->SetPosition(I16(x + 33), I16(y + 8));
            e.leftText->SetWidth(I16(cellWidth - 31));
        }
    }
}

void VasalasPaletta::ShowLeftTexts() {
    for (const PaletteEntry& e : entries_)
        e.leftText->Show();
}

void VasalasPaletta::HideLeftTexts() {
    for (const PaletteEntry& e : entries_)
        e.leftText->Hide();
}

void VasalasPaletta::HideCenterTexts() {
    for (const PaletteEntry& e : entries_)
        e.centerText->Hide();
}
