#pragma once

#include <QSlider>

namespace kelvo {

// The value dialog's track bar: a vertical slider whose position runs opposite to the value it
// stands for, the largest value at the top. Position p stands for (minimum + maximum − p) divided
// by the positions per unit. A screen reader is told that value, not the position.
class TTrackBar final : public QSlider
{
    Q_OBJECT

public:
    explicit TTrackBar(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(TTrackBar)

    void setPositionsPerUnit(int positions) { m_positionsPerUnit = qMax(1, positions); }
    int positionsPerUnit() const { return m_positionsPerUnit; }

    // The value that `position` stands for, and the position nearest to `value`, held to the range.
    double valueAt(int position) const;
    int positionFor(double value) const;

private:
    int m_positionsPerUnit = 1;
};

} // namespace kelvo
