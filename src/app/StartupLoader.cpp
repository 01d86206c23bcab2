#include "app/StartupLoader.h"

#include "platform/LabFolder.h"
#include "platform/PackageExtractor.h"
#include "platform/RuntimeFolder.h"
#include "platform/TextFormat.h"
#include "text/Localization.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelvo {

namespace {

const QString DescriptorName = QStringLiteral("labwork.lbw");

// Loads the descriptor at `path`; the messages name loaded.descriptorPath.
void createLabWork(LoadedLabWork &loaded, const QString &path)
{
    loaded.readPath = path;
    try {
        loaded.labWork = std::make_unique<TLabWork>(path);
    } catch (const std::exception &) {
        // The error's own text is not shown: the descriptor message replaces it.
        loaded.errorMessage = format(Texts::DescriptorError, { loaded.descriptorPath });
    }
}

// What the package unpacks to, when it opens.
std::optional<quint64> unpackedBytes(const PackageExtractor *package)
{
    const std::optional<QList<PackageEntryInfo>> entries = package ? package->entries() : std::nullopt;
    if (!entries)
        return std::nullopt;
    quint64 total = 0;
    for (const PackageEntryInfo &entry : *entries)
        total += entry.size; // bounded by the extraction's limits
    return total;
}

// The message for a package that did not open: a file that cannot be opened or read says so;
// one that can, but is no plain ZIP archive, is damaged.
void refusePackage(LoadedLabWork &loaded)
{
    if (loaded.package->isUnreadable()) {
        loaded.errorMessage = format(Texts::CannotOpenFile, { loaded.path });
        return;
    }
    loaded.errorMessage = format(Texts::DamagedPackage, { loaded.path });
    loaded.packageProblem = loaded.package->problem();
}

} // namespace

bool isDescriptorPath(const QString &path)
{
    return path.endsWith(QLatin1String(".lbw"));
}

QString chooseStartPath(const QStringList &arguments)
{
    if (!arguments.isEmpty())
        return arguments.first();
    return QDir::current().absoluteFilePath(QStringLiteral("data.lwz"));
}

LoadedLabWork openPackage(const QString &path)
{
    LoadedLabWork loaded;
    loaded.path = path;
    if (!isDescriptorPath(path))
        loaded.package = std::make_unique<PackageExtractor>(path);
    return loaded;
}

void makeRunFolder(LoadedLabWork &loaded)
{
    RunFolder::sweepStaleRunFolders(RunFolder::temporaryFolder());
    if (const QString runtime = usableRuntimeFolder(); !runtime.isEmpty())
        RunFolder::sweepStaleRunFolders(runtime);
    const PackageExtractor *package = loaded.package.get();
    loaded.runFolder = std::make_unique<RunFolder>(runFolderParent([package] { return unpackedBytes(package); }));
}

void keepRuntimeFilesIn(RunFolder &runFolder)
{
    if (!usableRuntimeFolder().isEmpty())
        return;
    const QString runtime = runFolder.makeRuntimeSubfolder();
    if (!runtime.isEmpty())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

LoadedLabWork unpackPackage(LoadedLabWork loaded)
{
    if (isDescriptorPath(loaded.path))
        return loaded;
    const QString &path = loaded.path;
    if (!loaded.package->isOpen()) {
        refusePackage(loaded);
        loaded.package.reset();
        return loaded;
    }
    if (!loaded.runFolder)
        makeRunFolder(loaded);
    loaded.extractedFiles = QStringList();
    if (!loaded.runFolder->isValid()) {
        // No folder to unpack into (no usable temporary folder): nothing is unpacked anywhere
        // else, and the descriptor is missing where it was to be.
        loaded.package.reset();
        loaded.descriptorPath = QDir(loaded.runFolder->intendedPath()).filePath(DescriptorName);
        loaded.errorMessage = format(Texts::DescriptorError, { loaded.descriptorPath });
        return loaded;
    }
    QString folder = loaded.runFolder->path();
    const auto extract = [&] {
        return loaded.package->extractTo(folder, [&](const QString &file) { loaded.extractedFiles->append(file); });
    };
    ExtractionResult extraction = extract();
    if (!extraction.ok && extraction.destinationFull
        && QFileInfo(folder).absolutePath() != RunFolder::temporaryFolder()) {
        // The runtime folder filled up meanwhile; the temporary folder may have room.
        loaded.runFolder = std::make_unique<RunFolder>(RunFolder::temporaryFolder());
        if (loaded.runFolder->isValid()) {
            folder = loaded.runFolder->path();
            extraction = extract();
        }
    }
    loaded.package.reset();
    loaded.descriptorPath = QDir(folder).absoluteFilePath(DescriptorName);
    if (!extraction.ok) {
        // A full disk is no fault of the package: say where the room is missing.
        loaded.errorMessage = extraction.destinationFull
            ? format(Texts::TemporaryFolderFull, { QFileInfo(folder).absolutePath() })
            : format(Texts::DamagedPackage, { path });
        loaded.packageProblem = extraction.problem;
    }
    return loaded;
}

LoadedLabWork loadUnpacked(LoadedLabWork loaded)
{
    if (isDescriptorPath(loaded.path)) {
        const QFileInfo info(loaded.path);
        loaded.descriptorPath = info.absoluteFilePath();
        QString folder = info.absolutePath();
        QString descriptor = loaded.descriptorPath;
        if (QFile::decodeName(QFile::encodeName(folder)) != folder) {
            // Qt's file functions would lose bytes of the folder's name (no UTF-8): it is read
            // through a link in the run's own folder, which they can name.
            if (!loaded.runFolder)
                makeRunFolder(loaded);
            if (const QString link = loaded.runFolder->makeLabLink(folder); !link.isEmpty()) {
                folder = link;
                descriptor = QDir(link).filePath(info.fileName());
            }
        }
        createLabWork(loaded, descriptor);
        return loaded;
    }
    if (!loaded.errorMessage.isEmpty())
        return loaded;
    const QString folder = loaded.runFolder->path();
    // Packages made on Windows may hold "LabWork.lbw".
    if (const std::optional<QString> found = LabFolder(folder).resolve(DescriptorName))
        loaded.descriptorPath = *found;
    createLabWork(loaded, loaded.descriptorPath);
    return loaded;
}

LoadedLabWork loadLabWork(const QString &path)
{
    return loadUnpacked(unpackPackage(openPackage(path)));
}

void releaseLabWork(LoadedLabWork &loaded)
{
    loaded.labWork.reset();
    loaded.package.reset();
    if (loaded.extractedFiles) {
        for (const QString &file : std::as_const(*loaded.extractedFiles))
            QFile::remove(file);
        loaded.extractedFiles.reset();
    }
    if (loaded.runFolder) {
        loaded.runFolder->removeIfEmpty();
        loaded.runFolder.reset();
    }
}

} // namespace kelvo
