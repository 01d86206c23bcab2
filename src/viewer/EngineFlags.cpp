/*
 * Adds --js-flags=--expose-gc to the flags in the environment variable named by Variable before
 * the engine starts, and later puts the variable back. apply() records the earlier state once, and
 * a second call does nothing until restore() runs. restore() writes the old value back, or unsets
 * the variable if it had none, and then clears the record.
 */
#include "viewer/EngineFlags.h"

#include <QList>

#include <optional>

namespace kelvo::engineflags {

namespace {

constexpr char V8Switch[] = "--js-flags";
constexpr char V8SwitchWithValue[] = "--js-flags=";
constexpr char V8Collector[] = "--js-flags=--expose-gc";

bool isV8Switch(const QByteArray &word)
{
    return word == V8Switch || word.startsWith(V8SwitchWithValue);
}

// Set while apply() has changed the variable: the user's value, none where it was unset.
std::optional<std::optional<QByteArray>> &saved()
{
    static std::optional<std::optional<QByteArray>> value;
    return value;
}

} // namespace

// If any word equals --js-flags or starts with --js-flags=, the user's flags come back unchanged;
// otherwise "--foo" becomes "--foo --js-flags=--expose-gc".
QByteArray withOwnFlags(const QByteArray &userFlags)
{
    const QList<QByteArray> words = userFlags.simplified().split(' ');
    for (const QByteArray &word : words) {
        if (isV8Switch(word))
            return userFlags;
    }
    const QByteArray kept = userFlags.trimmed();
    return kept.isEmpty() ? QByteArray(V8Collector) : QByteArray(kept + ' ' + V8Collector);
}

void apply()
{
    if (saved())
        return;
    const bool set = qEnvironmentVariableIsSet(Variable);
    const QByteArray user = qgetenv(Variable);
    const QByteArray flags = withOwnFlags(user);
    // There is nothing to change, so nothing is recorded and restore() will leave the variable
    // alone.
    if (set && flags == user)
        return;
    saved() = set ? std::optional<QByteArray>(user) : std::nullopt;
    qputenv(Variable, flags);
}

void restore()
{
    if (!saved())
        return;
    if (*saved())
        qputenv(Variable, **saved());
    else
        qunsetenv(Variable);
    saved().reset();
}

} // namespace kelvo::engineflags
