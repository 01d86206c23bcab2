/*
 * Runs the handler and turns an ERuntimeError or any std::exception it throws into a message for
 * report; anything else thrown still propagates.
 */
#include "ui/GuardedCall.h"

#include "platform/RuntimeErrors.h"

#include <exception>

namespace kelvo {

void callGuarded(const std::function<void()> &handler, const std::function<void(const QString &)> &report)
{
    try {
        handler();
    } catch (const ERuntimeError &error) {
        report(error.message());
    } catch (const std::exception &error) {
        report(QString::fromUtf8(error.what()));
    }
}

} // namespace kelvo
