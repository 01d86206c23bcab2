#pragma once

#include <QString>

namespace kelvo {

// The share of right answers in percent that a check reports: right / total × 100 in double
// precision, and 0 for a quiz without questions (no division).
inline double quizPercent(int right, int total)
{
    return total >= 1 ? double(right) / double(total) * 100.0 : 0.0;
}

// The score of a check: the submitted lines that the check counted right, of the quiz's
// questions. The results dialog shows it, and the review of the check repeats it.
struct QuizScore
{
    qint32 right = 0;
    qint32 total = 0;

    // In 64 bits, so that extreme counts show their true difference.
    qint64 wrong() const { return qint64(total) - qint64(right); }
    double percent() const { return quizPercent(right, total); }
    // The percentage with two decimals and the locale's separator (rounded half up), then "%".
    QString percentText() const;
};

} // namespace kelvo
