// An engine library as a build from other sources leaves it: every entry point the program looks
// for, and a build of its own. The program must refuse it for its build and call nothing else.
#include "viewer/ViewerEngine.h"

#include <cstdlib>

extern "C" Q_DECL_EXPORT const char *kelvoViewerEngineBuild()
{
    return KELVO_VERSION "/other-sources";
}

extern "C" Q_DECL_EXPORT kelvo::TViewerEngine *kelvoCreateViewerEngine(QWidget *, kelvo::TViewerEngineHost *)
{
    std::abort();
}

extern "C" Q_DECL_EXPORT void kelvoUseSoftwareDrawing()
{
    std::abort();
}
