/*
 * Defines the viewer's log category, which shows warnings and above by default.
 */
#include "viewer/ViewerLog.h"

namespace kelvo {

Q_LOGGING_CATEGORY(lcViewer, "kelvo.ui.viewer", QtWarningMsg)

} // namespace kelvo
