#pragma once

#include <QString>

#include <functional>

namespace kelvo {

// Runs an event handler; what it raises as an error goes to `report` with its message, and the
// program goes on.
void callGuarded(const std::function<void()> &handler, const std::function<void(const QString &)> &report);

} // namespace kelvo
