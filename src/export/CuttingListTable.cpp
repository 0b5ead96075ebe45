/*
 * Turns a cutting list's table into tab-separated 8-bit text, one CR LF line per row.
 */
#include "export/CuttingListTable.h"

#include "GS/CharCode.h"

namespace {

// The add-on's 8-bit texts live in 1024-byte buffers with their terminator.
constexpr std::size_t MaxCellBytes = RfObjectParameters::TextBufferSize - 1;

std::string CellText(const GS::UniString& cell) {
    std::string text;
    // A failed conversion or an overlong cell becomes empty rather than cut short.
    if (!GS::ConvertTo8Bit(cell.ToUStr(), CC_WindowsLatin1, &text) || text.size() > MaxCellBytes)
        return std::string();
    return text;
}

} // namespace

std::string CuttingListTableText(const RfObjectParameters::TextArray& table) {
    std::string out;
    // No rows or a negative column count gives empty text; zero columns gives bare CR LF lines.
    if (table.rows < 1 || table.columns < 0)
        return out;
    const std::size_t columns = static_cast<std::size_t>(table.columns);
    for (std::size_t r = 0; r < static_cast<std::size_t>(table.rows); ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            // Cells are row-major; an index past the stored cells is written empty.
            const std::size_t i = r * columns + c;
            if (i < table.cells.size())
                out += CellText(table.cells[i]);
            if (c + 1 < columns)
                out += '\t';
        }
        out += "\r\n";
    }
    return out;
}
