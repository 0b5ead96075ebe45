#include "vasalas/UpdateCheck.h"

// The check is not wired to the server yet: menu commands go on at once.
void CheckForUpdate() {}
