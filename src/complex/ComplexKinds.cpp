/*
 * Maps the three complex kinds to their display word from string list 130 and to their library
 * part's unique ID. Any other kind gives an empty result.
 */
#include "complex/ComplexKinds.h"

#include "RebarionStrings.h"
#include "host/LibraryParts.h"
#include "host/ResourceStrings.h"

#include "GS/UniString.h"

bool ReadComplexKindWord(int32_t kind, std::string* word) {
    int32_t index = 0;
    if (kind == ComplexKind::Crowning)
        index = Msg::kCrowningWord;
    else if (kind == ComplexKind::Beam)
        index = Msg::kBeamWord;
    else if (kind == ComplexKind::Column)
        index = Msg::kColumnWord;
    // A kind with no word is not an error: the word is emptied and true is returned. False comes
    // only when a known kind's string is empty.
    if (index == 0) {
        word->clear();
        return true;
    }
    // The word is read as a UniString so an empty result can be detected before it is converted to
    // a C string.
    const GS::UniString text = GetResUniString(130, index);
    if (text.IsEmpty())
        return false;
    *word = text.ToCStr(CC_Default);
    return true;
}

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
