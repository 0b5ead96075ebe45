// Asking the maker's server whether a newer add-on exists.
#pragma once

// Runs the whole check and reports its outcome.
void CheckForUpdate();
