/*
 * Saves a JPEG preview of one element. MakePreviewImage finds the host's temporary folder.
 * TakePicture then reruns the element's parameter script and writes its memo back. Next,
 * SectionShown turns "bShowSection" on and yields the zoom box, ZoomedView zooms there, and the
 * host saves the view. The guards undo their work in their destructors, in reverse order of
 * construction: the zoom is reset and the view rebuilt before the section is set back.
 * gSaveFailedOnce makes only the first failed save of a load an error.
 */
#include "complex/PreviewImage.h"

#include "GS/Guid.h"
#include "RebarionStrings.h"
#include "RfObjectParameters.h"
#include "host/BestEffort.h"
#include "host/HostCalls.h"
#include "host/HostHandle.h"
#include "host/ResourceStrings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

// Matches the 1000-byte imagePath buffer; CopyPath keeps at most 999 bytes.
constexpr std::size_t ImagePathSize = 1000;

// Set by the first failed save while the add-on stays loaded.
bool gSaveFailedOnce = false;

// The record is read fresh so the change is made against the element as it stands now.
GSErrCode ChangeParameters(const API_Guid& guid, HostElementMemo& memo, bool everyField) {
    HostElementRecord element;
    GSErrCode err = ReadElement(guid, &element);
    if (err != NoError)
        return err;
    HostElementRecord mask;
    std::memset(&mask, everyField ? 0xFF : 0x00, sizeof mask);
    return HostChangeElements(&guid, 1, &element, &memo, &mask);
}

// A box the view can be zoomed to: finite, with width and height.
bool IsZoomable(const API_Box& box) {
    // NaN or infinity fails, and so does a box like (0, 0, 0, 5), which has no width.
    const double v[] = {box.xMin, box.yMin, box.xMax, box.yMax};
    return std::all_of(v, v + 4, [](double d) { return std::isfinite(d); }) &&
           box.xMin < box.xMax && box.yMin < box.yMax;
}

// Shows the element's section while a picture is taken, and sets it back as
// it was when it goes: tried twice, then the user is told.
class SectionShown {
  public:
    explicit SectionShown(const API_Guid& guid) : guid_(guid) {}
    ~SectionShown() {
        // Only armed once Show has read the memo, so a Show that failed early leaves nothing to
        // restore.
        if (!armed_)
            return;
        // The second Restore runs only when the first fails.
        if (!Restore() && !Restore())
            ReportResAlert(130, Msg::kSectionNotRestored);
    }
    SectionShown(const SectionShown&) = delete;
    SectionShown& operator=(const SectionShown&) = delete;

    // Remembers the state and turns the section on; the box is the pieces'
    // zoom box, none when it is empty (an element without pieces). False when
    // the memo cannot be read.
    bool Show(API_Box* box, bool* haveBox) {
        HostMemo memo;
        if (HostGetElementMemo(&guid_, memo.Get(), APIMemoMask_All) != NoError)
            return false;
        double show = 0.0;
        RfObjectParameters::ReadNumber(*memo, "bShowSection", &show);
        // A stored 1.0 counts as on; a missing value leaves show at 0.0, which counts as off.
        wasOn_ = show > 0.1;
        armed_ = true;
        RfObjectParameters::NumberArray bounding;
        *haveBox =
            RfObjectParameters::ReadNumberArray(*memo, "ironBounding", &bounding) == NoError &&
            bounding.values.size() >= 4;
        // Fewer than four values gives no box; the first four are read as xMin, yMin, xMax, yMax.
        if (*haveBox) {
            *box = {bounding.values[0], bounding.values[1], bounding.values[2], bounding.values[3]};
            *haveBox = IsZoomable(*box);
        }
        RfObjectParameters::WriteNumber(*memo, "bShowSection", 1.0);
        ChangeParameters(guid_, *memo, false);
        return true;
    }

  private:
    bool Restore() {
        HostMemo memo;
        if (HostGetElementMemo(&guid_, memo.Get(), APIMemoMask_All) != NoError)
            return false;
        if (RfObjectParameters::WriteNumber(*memo, "bShowSection", wasOn_ ? 1.0 : 0.0) != NoError)
            return false;
        return ChangeParameters(guid_, *memo, false) == NoError;
    }

    API_Guid guid_;
    bool armed_ = false;
    bool wasOn_ = false;
};

// Takes the view back to the zoom it had, and rebuilds it, when it goes.
class ZoomedView {
  public:
    ZoomedView() = default;
    ~ZoomedView() {
        if (!zoomed_)
            return;
        int32_t reset = 1;
        BestEffort(ACAPI_Database(FourCC("RZOM"), &reset));
        BestEffort(ACAPI_Automate(FourCC("RBLD")));
    }
    ZoomedView(const ZoomedView&) = delete;
    ZoomedView& operator=(const ZoomedView&) = delete;

    GSErrCode Zoom(API_Box* box) {
        const GSErrCode err = ACAPI_Automate(FourCC("ZOOM"), box);
        // Only a zoom that succeeded is undone by the destructor.
        zoomed_ = err == NoError;
        return err;
    }

  private:
    bool zoomed_ = false;
};

void CopyPath(const std::string& path, char* imagePath) {
    const std::size_t n = std::min(path.size(), ImagePathSize - 1);
    std::memcpy(imagePath, path.data(), n);
    imagePath[n] = '\0';
}

GSErrCode TakePicture(const API_Guid& guid, const std::string& folder, char* imagePath) {
    HostElementRecord element;
    GSErrCode err = ReadElement(guid, &element);
    // Any failure here returns before the section or the zoom is touched.
    if (err == NoError)
        err = RfObjectParameters::RunParameterScript(&element);
    if (err != NoError)
        return err;
    {
        HostMemo memo;
        err = HostGetElementMemo(&guid, memo.Get(), APIMemoMask_All);
        if (err != NoError)
            return err;
        ChangeParameters(guid, *memo, true);
    }
    SectionShown section(guid);
    API_Box box{};
    bool haveBox = false;
    if (!section.Show(&box, &haveBox))
        return APIERR_GENERAL;
    ZoomedView view;
    // An element without a zoomable box returns APIERR_BADPARS, and the section guard still sets
    // the parameter back.
    if (!haveBox)
        return APIERR_BADPARS;
    err = view.Zoom(&box);
    if (err != NoError)
        return err;

    API_FileSavePars file{};
    file.fileTypeID = APIFType_JPEGFile;
    const std::string path = folder + "/" + GS::Guid(guid).ToString() + ".jpg";
    // The path and its terminator must fit file.path; otherwise imagePath stays "".
    if (path.size() >= sizeof file.path)
        return APIERR_BADPARS;
    std::memcpy(file.path, path.c_str(), path.size() + 1);
    API_SavePars_Picture picture{};
    picture.colorDepth = 6;
    picture.flag1 = false;
    picture.flag2 = true;
    picture.flag3 = true;
    API_DatabaseInfo current{};
    err = ACAPI_Database(FourCC("GDAT"), &current);
    if (err != NoError) {
        ReportResAlert(130, Msg::kDatabaseMissing);
        return err;
    }
    if (current.typeID == 4 || current.typeID == 14)
        picture.flag2 = false;
    err = ACAPI_Automate(FourCC("SAVE"), &file, &picture);
    // The first failure is reported and returned; the flag then lets later failures fall through.
    if (err != NoError && !gSaveFailedOnce) {
        gSaveFailedOnce = true;
        ReportResAlert(130, Msg::kTempLibraryUnusable);
        return err;
    }
    // Later failures go unreported, and the entry names the file all the same.
    CopyPath(path, imagePath);
    return NoError;
}

} // namespace

GSErrCode MakePreviewImage(const API_Guid& guid, char* imagePath) {
    // Cleared first so that every early return leaves "".
    imagePath[0] = '\0';
    try {
        API_SpecFolderPars folder{};
        folder.folderID = API_TemporaryFolderID;
        const GSErrCode err = HostEnvironment(FourCC("GSPF"), &folder);
        if (err != NoError) {
            ReportResAlert(130, Msg::kTempFolderMissing);
            return err;
        }
        // strnlen keeps the copy within the folder buffer even without a terminator.
        return TakePicture(guid, std::string(folder.path, strnlen(folder.path, sizeof folder.path)),
                           imagePath);
    } catch (const std::exception&) {
        imagePath[0] = '\0';
        ReportResAlert(130, Msg::kTempLibraryUnusable);
        return APIERR_GENERAL;
    }
}

void ResetPreviewSaveFailure() {
    gSaveFailedOnce = false;
}
