#include "app/CommandLine.h"

#include "app/Application.h"
#include "app/CheckCommand.h"
#include "app/StartupLoader.h"
#include "app/StartupNoise.h"
#include "labwork/LabWorkJson.h"
#include "platform/LocalFileNames.h"
#include "platform/Process.h"
#include "platform/Random.h"
#include "platform/TerminalText.h"
#include "platform/TerminationSignals.h"
#include "report/ReportFolder.h"
#include "report/StudentIdentity.h"
#include "text/Localization.h"
#include "ui/WidgetLook.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>

namespace kelvo {

namespace {

void printUsage(FILE *stream)
{
    std::fputs(Texts::CommandLineUsage.toUtf8().constData(), stream);
}

// The student asked for the high-contrast colours: on the command line or, for a launcher or a
// desktop session set up for it, in the environment (Qt 6.4 tells nothing of the desktop's own
// setting on Linux).
bool highContrastAsked(bool option)
{
    return option || qEnvironmentVariable("KELVO_HIGH_CONTRAST") == u"1";
}

int dump(const QString &path)
{
    SeedRandomFromClock();
    // Stopped by a signal, the run still deletes what it unpacked.
    const TerminationSignals termination;
    LoadedLabWork loaded = loadLabWork(path);
    int status = 0;
    if (TerminationSignals::caughtSignal() != 0) {
        // Nothing more to do.
    } else if (!loaded.labWork) {
        writeTerminalLine(stderr, loaded.errorMessage);
        status = 1;
    } else {
        QJsonObject json = labWorkToJson(*loaded.labWork);
        if (loaded.extractedFiles)
            json.insert(QStringLiteral("ExtractedFiles"), QJsonArray::fromStringList(*loaded.extractedFiles));
        writeTerminalLine(stdout, QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented)).trimmed());
    }
    releaseLabWork(loaded);
    if (const int caught = TerminationSignals::caughtSignal())
        TerminationSignals::endBySignal(caught);
    return status;
}

} // namespace

int runKelvo(int argc, char *argv[], const MainWindowHook &hook)
{
    ignoreFileSizeLimitSignal();
    quietStartupNoise();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(decodeLocalFileName(argv[i])); // a package's name need not be UTF-8

    if (!arguments.isEmpty() && arguments.first() == u"--help") {
        printUsage(stdout);
        return 0;
    }
    if (!arguments.isEmpty() && arguments.first() == u"--version") {
        writeTerminalLine(
            stdout, Texts::ApplicationTitle + QStringLiteral(" (") + QStringLiteral(KELVO_VERSION) + u')');
        return 0;
    }
    if (!arguments.isEmpty() && arguments.first() == u"--dump") {
        if (arguments.size() < 2) {
            printUsage(stderr);
            return 2;
        }
        QCoreApplication application(argc, argv);
        return dump(arguments.at(1));
    }
    if (!arguments.isEmpty() && arguments.first() == u"--check") {
        QStringList rest = arguments.mid(1);
        const bool json = rest.removeAll(QStringLiteral("--json")) > 0;
        if (rest.size() != 1) {
            printUsage(stderr);
            return 2;
        }
        // Made first, as a window run's: without a runtime folder of the session, the toolkit's
        // runtime files go into it.
        LoadedLabWork opened = openPackage(rest.first());
        makeRunFolder(opened);
        keepRuntimeFilesIn(*opened.runFolder);
        // Pictures are decoded as the experiment page does, which needs the GUI module, not a screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication application(argc, argv);
        return runCheck(std::move(opened), json);
    }
    QString reportFolder = qEnvironmentVariable(ReportFolderVariable);
    QString student;
    QString group;
    // The window's options, each with its value, in any order before or after the path.
    QStringList paths;
    bool optionGiven = false;
    bool highContrast = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"--high-contrast") {
            highContrast = true;
            optionGiven = true;
            continue;
        }
        QString *value = argument == u"--report" ? &reportFolder
            : argument == u"--student"           ? &student
            : argument == u"--group"             ? &group
                                                 : nullptr;
        if (!value) {
            paths.append(argument);
            continue;
        }
        if (i + 1 == arguments.size()) {
            printUsage(stderr);
            return 2;
        }
        *value = arguments.at(++i);
        optionGiven = true;
    }
    if (optionGiven && paths.size() > 1) {
        printUsage(stderr);
        return 2;
    }
    kelvo::setHighContrast(highContrastAsked(highContrast));
    return runWindow(argc, argv, paths, reportFolder, givenStudent(student, group), hook);
}

} // namespace kelvo
