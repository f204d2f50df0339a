// The batch import behind `sheetpull --apply`: reads a workbook, takes the
// rules stored for its layout, looks the articles up in the host's article
// table (first by the pairings remembered beside the rules store for the
// store entry the rules came from; proposed rules have none) and
// prints the order lines and the transfer's report, without window, host
// link or dispatcher. Nothing is written: the rules store, the pairings and
// the article table are only read, no store folder is created, no settings
// file is touched.
//
// Runs on the caller's thread; needs no event loop. Failures become exit
// statuses (batchcommand.h) with their text in `err`; allocation failures
// pass on.
#pragma once

#include <string>
#include <vector>

#include "import/batchcommand.h"

namespace sp {

// Runs `parameters` (after the program name, Windows-1252; REQUIRES
// IsBatchCommand). What is to go to stdout is appended to `out`, what is to
// go to stderr to `err`, both UTF-8. Returns the exit status.
int RunBatchCommand(const std::vector<std::string>& parameters, std::string& out, std::string& err);

// Runs one parsed --apply; as RunBatchCommand.
int RunBatchImport(const TBatchOptions& options, std::string& out, std::string& err);

}  // namespace sp
