#pragma once

#include "app/Application.h"

namespace kelvo {

// The program's entry: the headless forms (--help, --version, --dump PATH, --check PATH [--json])
// or the window, with its report options (--report DIR, --student NAME, --group GROUP), given to
// `hook` once it is made (see runWindow). Texts::CommandLineUsage lists the forms; the manual
// page lists the same.
int runKelvo(int argc, char *argv[], const MainWindowHook &hook = {});

} // namespace kelvo
