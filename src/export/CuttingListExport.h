// The palette's export entry: the table of the one selected cutting list
// (rf_list) into a text file the user names.
#pragma once

// Runs the whole export: checks the selection, asks for the file and writes
// it; every refusal and every failure to write the file is reported.
void ExportCuttingList();
