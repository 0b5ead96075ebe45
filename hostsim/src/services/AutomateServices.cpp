// Automate: zoom, rebuild and JPEG pictures of the current view, and the
// window change ('CHWD', as the Database service has it). A table of codes:
// a new code is one function and one line.
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"
#include "DatabaseIds.h"
#include "picture/SavedPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace hostsim {

namespace {

GSErrCode ZoomTo(HostInternals& in, void* par1, void*) {
    const auto* box = static_cast<const API_Box*>(par1);
    if (box == nullptr)
        return APIERR_BADPARS;
    // Non-finite corners are caught by the finiteness test. Min must be strictly below max on both
    // axes, so a box of zero width or height is refused.
    const double v[] = {box->xMin, box->yMin, box->xMax, box->yMax};
    if (!std::all_of(v, v + 4, [](double d) { return std::isfinite(d); }) ||
        !(box->xMin < box->xMax) || !(box->yMin < box->yMax)) {
        in.Misuse("Automate ZOOM: the box " + FormatNumber(box->xMin, 3) + " " +
                  FormatNumber(box->yMin, 3) + " " + FormatNumber(box->xMax, 3) + " " +
                  FormatNumber(box->yMax, 3) + " is empty or not finite");
        return APIERR_BADPARS;
    }
    // The old zoom is pushed onto this database's list before it is replaced. The RZOM code of the
    // Database service returns to the front of that list, which is the zoom before the first ZOOM
    // since the last reset.
    in.views.zoomsBefore[in.project.currentDatabase].push_back(in.project.CurrentZoom());
    in.project.CurrentZoom() = {box->xMin, box->yMin, box->xMax, box->yMax};
    in.journal.Log("zoom " + FormatNumber(box->xMin, 3) + " " + FormatNumber(box->yMin, 3) + " " +
                   FormatNumber(box->xMax, 3) + " " + FormatNumber(box->yMax, 3));
    return NoError;
}

// Only logs; the project is left unchanged.
GSErrCode Rebuild(HostInternals& in, void*, void*) {
    in.journal.Log("view rebuilt");
    return NoError;
}

// Long side of a saved picture in pixels.
constexpr int32_t kPictureSide = 450;

std::string ZoomText(const Zoom& z) {
    char buf[160];
    // %g gives six significant digits, and four of them fit well within the buffer.
    std::snprintf(buf, sizeof buf, "[%g, %g, %g, %g]", z.xMin, z.yMin, z.xMax, z.yMax);
    return buf;
}

// A JPEG plan drawing of the current database's elements in its zoom; the
// runner may keep a numbered copy of each.
GSErrCode SavePicture(HostInternals& in, void* par1, void* par2) {
    const auto* file = static_cast<const API_FileSavePars*>(par1);
    const auto* options = static_cast<const API_SavePars_Picture*>(par2);
    if (file == nullptr || options == nullptr)
        return APIERR_BADPARS;
    // Any file type other than JPEG is reported as misuse and refused.
    if (file->fileTypeID != APIFType_JPEGFile) {
        in.Misuse("Automate SAVE of file type " + std::to_string(file->fileTypeID) +
                  ": the stand-in writes pictures of type 25 (JPEG) only");
        return APIERR_BADPARS;
    }
    // The folder that holds the path must already exist. A bare file name has an empty parent
    // path, which is_directory answers false, so it is refused as well.
    const std::string path = CFromBuffer(file->path, sizeof file->path);
    std::error_code ec;
    if (path.empty() ||
        !std::filesystem::is_directory(std::filesystem::path(path).parent_path(), ec)) {
        in.journal.Log("picture not saved: no folder for \"" + path + "\"");
        return APIERR_GENERAL;
    }
    const Zoom& zoom = in.project.CurrentZoom();
    // Draws the current database's elements within its current zoom, with the long side at
    // kPictureSide pixels, and writes it at quality 90.
    const RgbPicture pic = DrawPlan(in.project, in.project.CurrentElements(), zoom, kPictureSide);
    std::string error;
    if (!WriteJpegFile(path, pic, 90, &error)) {
        in.journal.Log("picture not saved: " + error);
        return APIERR_GENERAL;
    }
    // The path is recorded only after a successful write, and the count that results numbers the
    // copy.
    in.views.pictures.push_back(path);
    in.journal.Log("picture saved: " + path + " (" + std::to_string(pic.width) + " x " +
                   std::to_string(pic.height) + ", colour depth " +
                   std::to_string(options->colorDepth) + ", flags " +
                   std::to_string(options->flag1) + " " + std::to_string(options->flag2) + " " +
                   std::to_string(options->flag3) + ", view " + ZoomText(zoom) + ")");
    if (!in.views.pictureCopyFolder.empty()) {
        char prefix[16];
        // The prefix uses the count after the push, so the first picture is copied as "001-" plus
        // its file name, and saving the same path twice keeps both copies.
        std::snprintf(prefix, sizeof prefix, "%03zu-", in.views.pictures.size());
        const auto copy = std::filesystem::path(in.views.pictureCopyFolder) /
                          (prefix + std::filesystem::path(path).filename().string());
        // copy_file sets ec again, so a failure to create the folder surfaces only as a failed
        // copy.
        std::filesystem::create_directories(in.views.pictureCopyFolder, ec);
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing,
                                   ec);
        if (ec)
            in.journal.Log("picture not copied to " + copy.string() + ": " + ec.message());
    }
    return NoError;
}

const CodeTable& AutomateCodes() {
    // The table is built once, on first use. CHWD shares ChangeWindow with the Database service.
    static const CodeTable codes = {
        {"ZOOM", &ZoomTo},
        {"RBLD", &Rebuild},
        {"SAVE", &SavePicture},
        {"CHWD", &ChangeWindow},
    };
    return codes;
}

GSErrCode AutomateService(HostToken token, GSType code, void* par1, void* par2) {
    return DispatchCode<&HostNamedServices::Automate>(AutomateCodes(), token, code, par1, par2);
}

} // namespace

ServiceRows AutomateServices() {
    return {
        Row<&HostNamedServices::Automate, &AutomateService>("Automate", CodesOf(AutomateCodes())),
    };
}

} // namespace hostsim
