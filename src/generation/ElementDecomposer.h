// The plug-in's side of the host's element decomposer: a C++ object whose
// ProcessPartElement the host calls once per part, through the C record
// that Interface() hands over.
#pragma once

#include "acapi/HostTypes.h"
#include "generation/RoofPartLink.h"

class ElementDecomposer {
  public:
    ElementDecomposer();
    virtual ~ElementDecomposer() = default;
    ElementDecomposer(const ElementDecomposer&) = delete;
    ElementDecomposer& operator=(const ElementDecomposer&) = delete;

    virtual GSErrCode ProcessPartElement(const API_Guid& element, const RoofPartLink& partId,
                                         const HostElementRecord& part,
                                         const HostElementMemo& partMemo) = 0;

    // Valid while this object lives.
    const API_ElementDecomposerInterface* Interface() const { return &interface_; }

  private:
    API_ElementDecomposerInterface interface_;
};
