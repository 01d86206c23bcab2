/*
 * Finds out who the student is, in two ways. One takes the name and group given on the command
 * line, falling back to environment variables. The other reads the full name from the current
 * account's password entry.
 */
#include "report/StudentIdentity.h"

#include <QByteArrayList>

#include <pwd.h>
#include <unistd.h>

namespace kelvo {

namespace {

// A command-line value that is blank after trimming counts as not given, so the variable is read
// instead; whichever value is used comes back trimmed.
QString givenField(const QString &commandLine, const char *variable)
{
    const QString fromCommandLine = commandLine.trimmed();
    return fromCommandLine.isEmpty() ? qEnvironmentVariable(variable).trimmed() : fromCommandLine;
}

} // namespace

StudentIdentity givenStudent(const QString &commandLineName, const QString &commandLineGroup)
{
    return StudentIdentity { givenField(commandLineName, StudentVariable),
        givenField(commandLineGroup, GroupVariable) };
}

QString fullNameFromGecos(const QByteArray &gecos, const QByteArray &login)
{
    // The other fields (room, telephones) follow the first comma.
    const QString name = QString::fromLocal8Bit(gecos.split(',').constFirst()).trimmed();
    // A name that only repeats the login, such as the field "pupil,,," for the login "pupil",
    // counts as no name and gives an empty string.
    return name == QString::fromLocal8Bit(login) ? QString() : name;
}

QString accountFullName()
{
    const passwd *entry = getpwuid(getuid());
    if (!entry || !entry->pw_gecos)
        return {};
    return fullNameFromGecos(entry->pw_gecos, entry->pw_name ? QByteArray(entry->pw_name) : QByteArray());
}

} // namespace kelvo
