#include "generation/AssociativeUpdate.h"

// Elements carry no linked reinforcement yet, so there is nothing to follow.
void UpdateLinkedReinforcement(const API_Guid&) {}

void DeleteLinkedReinforcement(const API_Guid&) {}
