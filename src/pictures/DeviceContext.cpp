/*
 * Builds the transform from page units to device units out of a device context's mapping mode,
 * window and viewport.
 */
#include "pictures/DeviceContext.h"

#include <cmath>

namespace kelvo::pictures {

QTransform DeviceContext::pageTransform(QPointF deviceUnitsPerMm) const
{
    qreal sx = 1;
    qreal sy = 1;
    // Fixed modes multiply device units per millimetre by millimetres per logical unit:
    // MM_LOENGLISH is 0.01 inch = 0.254 mm, and MM_TWIPS is 1/1440 inch.
    auto fixed = [&](qreal mmPerUnit) {
        sx = deviceUnitsPerMm.x() * mmPerUnit;
        sy = -deviceUnitsPerMm.y() * mmPerUnit; // y grows upwards in the fixed modes
    };
    switch (mapMode) {
    case gdi::MM_LOMETRIC:
        fixed(0.1);
        break;
    case gdi::MM_HIMETRIC:
        fixed(0.01);
        break;
    case gdi::MM_LOENGLISH:
        fixed(0.254);
        break;
    case gdi::MM_HIENGLISH:
        fixed(0.0254);
        break;
    case gdi::MM_TWIPS:
        fixed(25.4 / 1440);
        break;
    // Scalable modes map the window extent onto the viewport extent. MM_ISOTROPIC gives both axes
    // the smaller magnitude with their own signs, so ratios 2 and -3 become 2 and -2.
    case gdi::MM_ISOTROPIC:
    case gdi::MM_ANISOTROPIC:
        sx = viewportExt.width() / windowExt.width();
        sy = viewportExt.height() / windowExt.height();
        if (mapMode == gdi::MM_ISOTROPIC) {
            const qreal scale = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(scale, sx);
            sy = std::copysign(scale, sy);
        }
        break;
    // MM_TEXT and unknown modes keep a scale of 1.
    default:
        break;
    }
    // The offsets send the window origin to the viewport origin: x' = viewportOrg.x + (x -
    // windowOrg.x) * sx.
    return QTransform(sx, 0, 0, sy, viewportOrg.x() - windowOrg.x() * sx, viewportOrg.y() - windowOrg.y() * sy);
}

} // namespace kelvo::pictures
