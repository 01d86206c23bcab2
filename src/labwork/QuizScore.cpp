/*
 * Formats a score's percentage as text through the localized results template.
 */
#include "labwork/QuizScore.h"

#include "platform/TextFormat.h"
#include "text/Localization.h"

namespace kelvo {

QString QuizScore::percentText() const
{
    return format(Texts::ResultsPercent, { percent() });
}

} // namespace kelvo
