/*
 * Reads one rebar object's parameters into the records the cutting list groups. First the dummy
 * parameter is set and the memo handed back so the host re-evaluates the object. When a kind is
 * given, or for complex pieces, the parameter script runs and the memo is fetched anew. Parameters
 * are then picked by name and kind into type, data, extra and listing rows, texts and flags, each
 * array read checked against its handle. Any failure reports the element and gives false. A
 * crowning bar keeps its own data rows, reduces the grouped ones, and has its symbol box and
 * bounds collapsed onto its position.
 */
#include "cutlist/PieceReaders.h"

#include "RebarionStrings.h"
#include "RfObjectParameters.h"
#include "cutlist/ParamRecordValues.h"
#include "cutlist/ReadFailure.h"
#include "host/HostCalls.h"
#include "host/ResourceStrings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Cutlist {

namespace {

using RfObjectParameters::KindOf;
using RfObjectParameters::NameIs;
using RfObjectParameters::ParamAt;
using RfObjectParameters::ParamKind;

constexpr double Flag = RfObjectParameters::FlagThreshold;
// Only bars of this kind are read as crowning bars.
constexpr int32_t CrowningKind = 1;

void SetDummies(HostElementMemo& memo, int64_t count, double value) {
    for (int64_t i = 0; i < count; ++i) {
        API_AddParType& param = ParamAt(memo, i);
        // Every number record named dummy is set, not just the first.
        if (NameIs(param, "dummy") && IsNumber(param))
            param.value.real = value;
    }
}

// Makes the host take the memo back and re-evaluate the object. An object on
// a locked layer cannot be changed and is read as it is; any other refusal
// fails.
bool HandBack(const HostElementRecord& element, const HostElementMemo& memo) {
    const GSErrCode err = RfObjectParameters::ChangeObject(element, memo);
    // A locked layer counts as success, so the object is read as it is.
    return err == NoError || err == APIERR_LOCKEDLAY;
}

// The memo fetched anew and its records counted; false when the host could
// give neither.
bool FetchAnew(const API_Guid& guid, HostElementMemo& memo, int64_t* count) {
    return ReadElementMemoAnew(guid, &memo, APIMemoMask_All) == NoError &&
           ParamRecordCount(memo, count);
}

// Reports the element and stops its read.
bool Unreadable(const HostElementRecord& element) {
    ReportUnreadableElement(element.header.guid);
    return false;
}

ValueRows Rows(const API_AddParType& param, bool* readable) {
    std::size_t count = 0;
    const double* values = RecordNumberCells(param, &count, readable);
    ValueRows rows;
    // dim2 is the row width; without it the values cannot be split into rows.
    if (values == nullptr || param.dim2 <= 0)
        return rows;
    const std::size_t cols = static_cast<std::size_t>(param.dim2);
    rows.reserve(static_cast<std::size_t>(param.dim1));
    // count is dim1 x dim2 here, so exactly dim1 rows are built. A 2 x 3 array gives rows of
    // values 0..2 and 3..5.
    for (std::size_t r = 0; r * cols < count; ++r)
        rows.emplace_back(values + r * cols, values + (r + 1) * cols);
    return rows;
}

// Row r of column c is value 5 r + c; values the array lacks read as 0.
template <typename Column>
void ListingColumns(const API_AddParType& param, bool* readable, Column&& column) {
    std::size_t count = 0;
    const double* values = RecordNumberCells(param, &count, readable);
    const std::size_t rows = param.dim1 > 0 ? static_cast<std::size_t>(param.dim1) : 0;
    for (int c = 0; c < 5; ++c) {
        std::vector<double>& out = column(c);
        // Every column gets dim1 entries, or none when the handle is short. Row 2 of column 3
        // reads value 13.
        out.assign(values == nullptr ? 0 : rows, 0.0);
        for (std::size_t r = 0; r < out.size(); ++r)
            if (5 * r + c < count)
                out[r] = values[5 * r + c];
    }
}

bool Flagged(const API_AddParType& param) {
    return param.value.real > Flag;
}

void ReadSymbolBox(const API_AddParType& param, IronProperties& record, bool* readable) {
    std::size_t count = 0;
    const double* values = RecordNumberCells(param, &count, readable);
    // The cells are still asked for first, so a short handle clears readable even when the box is
    // skipped.
    if (param.dim2 < 3)
        return;
    const std::size_t cols = static_cast<std::size_t>(param.dim2);
    bool first = true;
    // The r * cols + 2 < count test makes sure x, y and z of row r exist. The first row seeds both
    // min and max.
    for (std::size_t r = 0; r * cols + 2 < count; ++r) {
        for (int a = 0; a < 3; ++a) {
            const double v = values[r * cols + a];
            record.symbolMin[a] = first ? v : std::min(record.symbolMin[a], v);
            record.symbolMax[a] = first ? v : std::max(record.symbolMax[a], v);
        }
        first = false;
    }
}

// A crowning groups its bars by their first geometry value alone.
void ReduceToFirstValue(IronProperties& record) {
    // Value 0 is kept, values 1 and 2 become 1, and values from 3 up to the row's count become 0.
    // For example, {250,12,30,40,50} with count 5 becomes {250,1,1,0,0}.
    for (std::size_t k = 0; k < record.dataRows.size(); ++k) {
        std::vector<double>& row = record.dataRows[k];
        const std::vector<double>* type =
            k < record.typeRows.size() ? &record.typeRows[k] : nullptr;
        const std::size_t count = type != nullptr && type->size() > TypeCountIndex
                                      ? WholeCount((*type)[TypeCountIndex], row.size())
                                      : 0;
        for (std::size_t i = 3; i < count; ++i)
            row[i] = 0.0;
        for (std::size_t i = 1; i <= 2 && i < row.size(); ++i)
            row[i] = 1.0;
    }
}

} // namespace

bool ReadIronProperties(const HostElementRecord& element, HostElementMemo& memo, bool isBar,
                        bool isStirrup, bool isConcrete, int32_t kind, char (&idText)[IdTextSize],
                        IronProperties& record) {
    int64_t count = 0;
    if (!ParamRecordCount(memo, &count))
        return Unreadable(element);
    // Dummy 1 handed back makes the host re-evaluate the object before anything is read.
    SetDummies(memo, count, 1.0);
    if (!HandBack(element, memo))
        return Unreadable(element);
    // For a kind above 0, the dummy goes back to 0 and the script runs on a copy. The memo is then
    // handed back and fetched anew so the read sees the script's results and the new record count.
    if (kind > 0) {
        HostElementRecord run = element;
        SetDummies(memo, count, 0.0);
        if (RfObjectParameters::RunParameterScript(&run) != NoError) {
            // On script failure the memo with dummy 0 is still handed back before the element is
            // reported.
            HandBack(element, memo);
            return Unreadable(element);
        }
        if (!HandBack(element, memo) || !FetchAnew(element.header.guid, memo, &count))
            return Unreadable(element);
    }

    const bool crowningBar = isBar && kind == CrowningKind;
    record.isBar = isBar;
    record.isStirrup = isStirrup;
    record.isConcrete = isConcrete;
    record.guid = element.header.guid;
    record.angle = element.object.angle;
    record.mirrored = element.object.reflected ? 1 : 0;
    record.position[0] = element.object.pos.x;
    record.position[1] = element.object.pos.y;
    record.level = element.object.level;

    // readable gathers short handles over all arrays. It is checked once after the loop, so every
    // record is tried first.
    bool readable = true;
    for (int64_t i = 0; i < count; ++i) {
        const API_AddParType& param = ParamAt(memo, i);
        const ParamKind paramKind = KindOf(param);
        if (paramKind == ParamKind::NumberArray) {
            if (NameIs(param, "ironType"))
                record.typeRows = Rows(param, &readable);
            else if (NameIs(param, "ironData"))
                record.dataRows = Rows(param, &readable);
            else if (NameIs(param, "ironExtraData"))
                record.extraRows = Rows(param, &readable);
            else if (NameIs(param, "ironListingData"))
                ListingColumns(param, &readable, [&](int c) -> std::vector<double>& {
                    return record.listingColumns[c];
                });
            else if (NameIs(param, "symbPos")) {
                ReadSymbolBox(param, record, &readable);
                // A crowning bar's symbol box collapses to its position and level, whatever
                // symbPos held.
                if (crowningBar) {
                    const double corner[3] = {record.position[0], record.position[1], record.level};
                    std::copy(corner, corner + 3, record.symbolMin);
                    std::copy(corner, corner + 3, record.symbolMax);
                }
            }
        } else if (paramKind == ParamKind::Text) {
            if (NameIs(param, "strIronID"))
                CopyRecordText(param, idText);
            else if (NameIs(param, "strIronQuality"))
                CopyRecordText(param, record.quality);
        } else if (paramKind == ParamKind::Number) {
            if (NameIs(param, "bFilterLength"))
                record.filterLength = Flagged(param);
            else if (NameIs(param, "bIsListing"))
                record.isListing = Flagged(param);
            else if (NameIs(param, "bIronPlacedManual") && isBar && kind > 0 &&
                     !(std::fabs(param.value.real - 1.0) <= 0.1)) {
                ReportResAlert(130, Msg::kOnlyManualRebars);
                return false;
            }
        }
    }

    if (!readable)
        return Unreadable(element);
    if (crowningBar) {
        // The rows are copied before the reduction, so OwnDataRows still gives the piece's full
        // values.
        record.ownDataRows = record.dataRows;
        ReduceToFirstValue(record);
    }

    // The copy gives the database call a record it may write to.
    HostElementRecord boxOf = element;
    API_Box3D box{};
    if (ACAPI_Database(FourCC("CABO"), &boxOf, &box) != NoError)
        return Unreadable(element);
    record.boundsMin[0] = box.xMin;
    record.boundsMin[1] = box.yMin;
    record.boundsMax[0] = box.xMax;
    record.boundsMax[1] = box.yMax;
    // A crowning bar's bounds shrink to its insertion point.
    if (crowningBar) {
        record.boundsMin[0] = record.boundsMax[0] = record.position[0];
        record.boundsMin[1] = record.boundsMax[1] = record.position[1];
    }
    return true;
}

bool ReadComplexIronProperties(const HostElementRecord& element, HostElementMemo& memo,
                               char (&idText)[IdTextSize], ComplexIronProperties& record) {
    // A complex element runs its script on a record that holds only its guid, with no dummy
    // toggling.
    HostElementRecord run{};
    run.header.guid = element.header.guid;
    if (RfObjectParameters::RunParameterScript(&run) != NoError)
        return Unreadable(element);
    int64_t count = 0;
    if (!HandBack(element, memo) || !FetchAnew(element.header.guid, memo, &count))
        return Unreadable(element);

    record.guid = element.header.guid;
    bool readable = true;
    for (int64_t i = 0; i < count; ++i) {
        const API_AddParType& param = ParamAt(memo, i);
        if (IsText(param)) {
            if (NameIs(param, "strIronID"))
                CopyRecordText(param, idText);
        } else if (IsNumber(param)) {
            if (NameIs(param, "bIsListing"))
                record.isListing = Flagged(param);
        } else if (IsNumberArray(param)) {
            OptionalArray<double>* values = nullptr;
            if (NameIs(param, "ironType"))
                values = &record.typeValues;
            else if (NameIs(param, "ironData"))
                values = &record.dataValues;
            else if (NameIs(param, "ironExtraData"))
                values = &record.extraValues;
            else if (NameIs(param, "ironPos"))
                values = &record.positions;
            else if (NameIs(param, "ironRotate"))
                values = &record.rotations;
            if (values != nullptr) {
                // rowCount comes from whichever of these arrays is read last; listingRowCount
                // likewise comes from the listing or text arrays.
                record.rowCount = param.dim1;
                *values = RecordNumbers(param, &readable);
            } else if (NameIs(param, "ironMirrored")) {
                record.rowCount = param.dim1;
                std::vector<uint8_t> flags;
                for (double v : RecordNumbers(param, &readable))
                    flags.push_back(v < 0.0 ? 1 : 0); // -1 mirrored, 1 not
                record.mirrorFlags = std::move(flags);
            } else if (NameIs(param, "ironListingData")) {
                record.listingRowCount = param.dim1;
                ListingColumns(param, &readable, [&](int c) -> std::vector<double>& {
                    // emplace marks the column as present even when it stays empty.
                    record.listingColumns[c].emplace();
                    return *record.listingColumns[c];
                });
            }
        } else if (IsTextArray(param)) {
            OptionalArray<std::string>* texts = nullptr;
            if (NameIs(param, "ironID"))
                texts = &record.rowIds;
            else if (NameIs(param, "IronQualityData"))
                texts = &record.rowQualities;
            if (texts != nullptr) {
                record.listingRowCount = param.dim1;
                std::vector<std::string> read = RecordTexts(param, &readable);
                // The texts are cut to dim1 rows, though RecordTexts may return up to dim1 x dim2.
                if (read.size() > static_cast<std::size_t>(std::max(param.dim1, 0)))
                    read.resize(static_cast<std::size_t>(std::max(param.dim1, 0)));
                *texts = std::move(read);
            }
        }
    }
    // Reports the element only when some array was short.
    return readable || Unreadable(element);
}

} // namespace Cutlist
