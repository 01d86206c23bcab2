#pragma once

#include "labwork/LabWork.h"
#include "platform/PackageExtractor.h"
#include "platform/RunFolder.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kelvo {

// What start-up loads: the lab work, and the files it unpacked for it.
struct LoadedLabWork
{
    QString path; // what start-up opens: a package, or a descriptor (isDescriptorPath)
    // The package, opened once (openPackage) for the room it needs, its check and its unpacking;
    // closed once it is unpacked. None for a descriptor.
    std::unique_ptr<PackageExtractor> package;
    std::unique_ptr<TLabWork> labWork;
    std::unique_ptr<RunFolder> runFolder; // the run's own folder, when a package was unpacked
    std::optional<QStringList> extractedFiles; // every file the extraction wrote; only for a package
    QString descriptorPath; // the descriptor's path, as messages show it
    // The path the descriptor was read by, and its folder, the lab work's folder (TLabWork::Folder):
    // the same as descriptorPath, or a link in the run folder where the folder's name holds bytes
    // that are no UTF-8 (RunFolder::makeLabLink).
    QString readPath;
    QString errorMessage; // the start-up message when loading failed
    // Why the package was refused, in English; none for a file that could not be opened or read.
    QString packageProblem;
};

// A path that ends exactly in ".lbw" names a descriptor, read in place; any other a package.
bool isDescriptorPath(const QString &path);

// The path start-up opens: the first argument, or data.lwz in the current directory.
QString chooseStartPath(const QStringList &arguments);

// Where loading starts: the path, and the package opened, when it names one.
LoadedLabWork openPackage(const QString &path);

// Gives `loaded` the run's own folder, made as start-up makes it: in the user's runtime folder
// when the package fits there with room to spare, else in the temporary folder
// (runFolderParent). The folders of ended runs are swept first, in both places.
void makeRunFolder(LoadedLabWork &loaded);

// Where the session has no usable runtime folder, points XDG_RUNTIME_DIR at a private folder
// inside the run folder, so that the toolkit and the web engine write their runtime files there
// (and not into a folder of their own in the temporary folder). Call before the application
// object exists.
void keepRuntimeFilesIn(RunFolder &runFolder);

// Loads as start-up does: openPackage, unpackPackage and loadUnpacked.
LoadedLabWork loadLabWork(const QString &path);

// What follows openPackage, in two parts. The first touches no window, so that it may run on a
// worker thread. For a package: the checks, the run folder (when none was made before) and the
// unpacking, flat into the run folder (stale folders of killed runs are swept first), with the
// retry in the temporary folder when the user's runtime folder turns out full meanwhile; a package
// that cannot be opened or read is refused with "Cannot open file", one that opens but is no plain
// ZIP archive (or cannot be unpacked) as damaged. For a descriptor, nothing. The second, on the
// thread of the windows, loads the lab work from what the first left, unless that failed: a
// descriptor in place, its folder the lab folder; a package's descriptor from the run folder,
// which is then the lab folder, found there without regard to letter case. The current directory
// stays as it is. On failure `labWork` is empty and `errorMessage` holds the start-up message;
// files already unpacked stay listed for releaseLabWork, and the run folder stays with the result
// until then.
LoadedLabWork unpackPackage(LoadedLabWork loaded);
LoadedLabWork loadUnpacked(LoadedLabWork loaded);

// The shutdown: frees the lab work, deletes exactly the files the extraction reported (a file
// that cannot be deleted is passed over), then the run's folder if nothing else is in it.
void releaseLabWork(LoadedLabWork &loaded);

} // namespace kelvo
