/*
 * Sends activation errors and value-text errors to a handler that a caller can replace, or prints
 * them on standard error when the handler tests false. Each handler lives in a function-local
 * static, made on first use. A setter swaps in the new handler and returns the old one, so the
 * caller can put it back.
 */
#include "labwork/ModelMessages.h"

#include "platform/TextFormat.h"
#include "text/Localization.h"

#include <cstdio>

namespace kelvo {

namespace {

// UTF-8 text plus a newline, flushed so the message shows at once.
void printOnStandardError(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

ActivationErrorHandler &activationErrorHandler()
{
    static ActivationErrorHandler handler;
    return handler;
}

ValueTextErrorHandler &valueTextErrorHandler()
{
    static ValueTextErrorHandler handler;
    return handler;
}

} // namespace

ActivationErrorHandler setActivationErrorHandler(ActivationErrorHandler handler)
{
    // The previous handler is handed back for restoring.
    return std::exchange(activationErrorHandler(), std::move(handler));
}

void reportActivationError(const QString &text)
{
    if (const ActivationErrorHandler &handler = activationErrorHandler())
        handler(text);
    else
        printOnStandardError(text);
}

ValueTextErrorHandler setValueTextErrorHandler(ValueTextErrorHandler handler)
{
    return std::exchange(valueTextErrorHandler(), std::move(handler));
}

void reportValueTextError(const ValueTextError &error)
{
    // Without a handler, the error is turned into its formatted text and printed.
    if (const ValueTextErrorHandler &handler = valueTextErrorHandler())
        handler(error);
    else
        printOnStandardError(describeValueTextError(error));
}

QString describeValueTextError(const ValueTextError &error)
{
    return format(Texts::ValueTextError, { error.chapter, error.device, error.text, error.reason });
}

} // namespace kelvo
