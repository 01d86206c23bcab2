/*
 * Maps slider positions to values, mirrored about the middle of the range.
 */
#include "ui/TrackBar.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

TTrackBar::TTrackBar(QWidget *parent)
    : QSlider(Qt::Vertical, parent)
{
}

double TTrackBar::valueAt(int position) const
{
    // With range 0..100 and 10 positions per unit, position 30 gives 7.0; the sum is widened to
    // avoid int overflow.
    return double(qint64(minimum()) + maximum() - position) / m_positionsPerUnit;
}

int TTrackBar::positionFor(double value) const
{
    const double position = double(qint64(minimum()) + maximum()) - std::nearbyint(value * m_positionsPerUnit);
    if (std::isnan(position))
        return this->value();
    return int(std::clamp(position, double(minimum()), double(maximum())));
}

} // namespace kelvo
