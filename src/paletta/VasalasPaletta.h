// The add-on's toolbar palette and its one instance.
#pragma once

#include "DG/DG.h"

class VasalasPaletta : public DG::ModelessBase {
  public:
    VasalasPaletta();
    ~VasalasPaletta() override;
};

// Creates the palette when there is none; does not show it.
void CreateVasalasPaletta();
// The instance or null.
VasalasPaletta* GetVasalasPaletta();
// Destroys the instance, if any, and forgets it.
void DestroyVasalasPaletta();
