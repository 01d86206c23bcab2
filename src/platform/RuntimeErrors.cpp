/*
 * Builds the runtime error messages from localized patterns and the default report text.
 */
#include "platform/RuntimeErrors.h"

#include "platform/TextFormat.h"
#include "text/Localization.h"

namespace kelvo {

ERuntimeError::ERuntimeError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{
}

EFOpenError EFOpenError::cannotOpen(const QString &name)
{
    return EFOpenError(kelvo::format(Texts::CannotOpenFile, { name }));
}

EListError::EListError(qsizetype index)
    : ERuntimeError(kelvo::format(Texts::ListIndexOutOfBounds, { qint64(index) }))
{
}

QString errorReportText(const QString &message)
{
    // Compared by character code: "Done" gains a full stop, but "Done!" and "Done." do not.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

} // namespace kelvo
