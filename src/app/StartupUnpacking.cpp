/*
 * Runs unpackPackage on a worker thread and hands its result over once through take(). A result
 * never taken is released on destruction.
 */
#include "app/StartupUnpacking.h"

namespace kelvo {

StartupUnpacking::StartupUnpacking(LoadedLabWork opened)
    : m_result(std::async(
        std::launch::async, [opened = std::move(opened)]() mutable { return unpackPackage(std::move(opened)); }))
{
}

StartupUnpacking::~StartupUnpacking()
{
    // After take() the future is invalid and nothing is left to release. Otherwise get() waits for
    // the worker and rethrows anything it threw.
    if (!m_result.valid())
        return;
    try {
        LoadedLabWork loaded = m_result.get();
        releaseLabWork(loaded);
    } catch (...) {
        // What failed to unpack left nothing to release.
    }
}

LoadedLabWork StartupUnpacking::take()
{
    return m_result.get();
}

} // namespace kelvo
