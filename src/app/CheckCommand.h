#pragma once

namespace kelvo {

struct LoadedLabWork;

// kelvo --check PATH [--json]: loads PATH as start-up does, checks the lab work and prints the
// findings, one per line, and a summary (or one JSON object). Returns 0 without errors, 1 with
// errors or when PATH cannot be loaded at all (the start-up message then goes to standard error).
// Needs an application object for the picture decoders; `opened` is PATH opened, with its run
// folder made, before it (openPackage, makeRunFolder, keepRuntimeFilesIn), so that the toolkit's
// runtime files go with the run.
int runCheck(LoadedLabWork opened, bool json);

} // namespace kelvo
