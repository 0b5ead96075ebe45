#include "complex/ComplexKinds.h"

#include "RebarionStrings.h"
#include "host/LibraryParts.h"
#include "host/ResourceStrings.h"

const char* ComplexKindWord(int32_t kind) {
    switch (kind) {
    case ComplexKind::Crowning:
        return GetResString(130, Msg::kCrowningWord);
    case ComplexKind::Beam:
        return GetResString(130, Msg::kBeamWord);
    case ComplexKind::Column:
        return GetResString(130, Msg::kColumnWord);
    default:
        return "";
    }
}

const char* ComplexKindPartUnID(int32_t kind) {
    switch (kind) {
    case ComplexKind::Crowning:
        return LibraryParts::RfCrowning;
    case ComplexKind::Beam:
        return LibraryParts::RfBeam;
    case ComplexKind::Column:
        return LibraryParts::RfColumn;
    default:
        return "";
    }
}
