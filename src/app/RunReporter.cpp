/*
 * Turns the main window's progress into a RunRecord and hands it out in three ways: into a report
 * folder after each check, after each completed chapter and at finish, as a PDF the student saves,
 * or on a printer. The constructor connects the form's signals and, when a folder is given, starts
 * hashing the package on another thread. takeDigest later moves that digest into the record.
 * saveAs and print share one preparation: a student name, the passed chapters brought up to date,
 * and the digest waited for. finish does its work only on its first call.
 */
#include "app/RunReporter.h"

#include "app/MainForm.h"
#include "labwork/LabWork.h"
#include "platform/FileDigest.h"
#include "platform/Process.h"
#include "platform/TerminationSignals.h"
#include "platform/TextFormat.h"
#include "report/ReportFileName.h"
#include "report/ReportWriter.h"
#include "report/RunReportDocument.h"
#include "text/Localization.h"
#include "ui/StudentNameDialog.h"
#include "ui/YesNoQuestion.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace kelvo {

// form.LabWork() is dereferenced here and in later handlers, so it must be non-null for the
// reporter's whole life.
TRunReporter::TRunReporter(TMainForm &form, const QString &packagePath, std::optional<kelvo::ReportFolder> folder,
    const kelvo::StudentIdentity &student)
    : QObject(&form)
    , m_form(form)
    , m_record(*form.LabWork(), QFileInfo(packagePath).absoluteFilePath(), QDateTime::currentDateTime(),
          kelvo::currentUserName())
{
    // Without a folder, m_digest stays invalid and m_writer stays null. writeToFolder then does
    // nothing, and the digest is made only when a report is saved or printed.
    if (folder) {
        // Reports will be written: the digest is made beside the run, ready by the first one.
        m_digest = std::async(std::launch::async, kelvo::fileSha256, m_record.packagePath());
        // Parented to this reporter, so it is deleted with it.
        m_writer = new kelvo::ReportWriter(std::move(*folder), this);
        connect(m_writer, &kelvo::ReportWriter::writeFailed, this, &TRunReporter::showWriteFailure);
    }
    // An unknown student is left unset, so the first save or print asks for one.
    if (student.isKnown())
        m_record.setStudent(student);
    connect(&form, &TMainForm::chapterOpened, this, [this](int index) { m_record.chapterOpened(index); });
    // Each check is stored with its time and followed by an unfinished report, so the folder is
    // updated after every check.
    connect(&form, &TMainForm::answersChecked, this, [this](int index, int right, int total) {
        m_record.checked(index, right, total, QDateTime::currentDateTime());
        writeToFolder(false);
    });
    // The chapter index is unused: the passed state is recomputed from the whole lab work.
    connect(&form, &TMainForm::chapterCompleted, this, [this](int) {
        m_record.updatePassed(*m_form.LabWork());
        writeToFolder(false);
    });
    installActions();
}

// The future from std::async blocks in its destructor until the task ends, so destroying the
// reporter waits for a digest still being made.
TRunReporter::~TRunReporter() = default;

void TRunReporter::installActions()
{
    // On the menu page only: the documents keep their own keys, and the menu's layout is unchanged.
    auto *save = new QAction(Texts::ReportSaveMenu, this);
    save->setShortcut(QKeySequence::Save);
    save->setShortcutContext(Qt::WindowShortcut);
    connect(save, &QAction::triggered, this, &TRunReporter::saveAs);
    auto *print = new QAction(Texts::ReportPrintMenu, this);
    print->setShortcut(QKeySequence::Print);
    print->setShortcutContext(Qt::WindowShortcut);
    connect(print, &QAction::triggered, this, &TRunReporter::print);
    m_form.addMenuPageActions({ save, print });
}

std::optional<kelvo::StudentIdentity> TRunReporter::askStudent(QWidget *parent, const kelvo::StudentIdentity &given)
{
    kelvo::StudentNameDialog dialog(parent);
    dialog.setGroup(given.group);
    // A known student keeps its name; otherwise the account's full name is offered. The group
    // always comes from given.
    dialog.setName(given.isKnown() ? given.name : kelvo::accountFullName());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return kelvo::StudentIdentity { dialog.name(), dialog.group() };
}

bool TRunReporter::ensureStudent()
{
    if (m_record.student().isKnown())
        return true;
    // Once the record holds a known student, the dialog is not shown again in this run.
    const std::optional<kelvo::StudentIdentity> student = askStudent(&m_form, m_record.student());
    if (!student)
        return false;
    m_record.setStudent(*student);
    return true;
}

void TRunReporter::saveAs()
{
    if (!ensureStudent())
        return;
    m_record.updatePassed(*m_form.LabWork());
    // Waits for the digest on the window's thread, so the report carries it whenever hashing
    // succeeded.
    takeDigest(true);
    const QString path = chooseSavePath();
    // An empty path means the student cancelled: nothing is written and the last folder is kept.
    if (path.isEmpty())
        return;
    QString error;
    if (!kelvo::writeRunReportPdf(m_record, QDateTime::currentDateTime(), path, &error)) {
        QMessageBox box(QMessageBox::Critical, Texts::ErrorCaption,
            kelvo::format(Texts::ReportSaveFailed, { QDir::toNativeSeparators(path), error }), QMessageBox::Ok,
            &m_form);
        box.exec();
        return;
    }
    // Kept only after a successful write, so a failed save does not move where the next dialog
    // starts.
    m_lastSaveFolder = QFileInfo(path).absolutePath();
}

QString TRunReporter::saveStartFolder() const
{
    // Never the current folder: with a package, that is the run's own folder, deleted at exit.
    if (!m_lastSaveFolder.isEmpty() && QFileInfo(m_lastSaveFolder).isDir())
        return m_lastSaveFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString TRunReporter::chooseSavePath()
{
    QFileDialog dialog(&m_form, Texts::ReportSaveCaption, saveStartFolder(), Texts::ReportPdfFilter);
    dialog.setObjectName(QStringLiteral("ReportSaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Replacing is asked below, in the program's own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Named as the report folder's files are: a "/" in the title names no folder.
    dialog.selectFile(kelvo::fileNamePart(m_record.labTitle().trimmed(), 60) + QStringLiteral(".pdf"));
    // The dialog is shown again after each refused choice (a folder inside the run folder, or a
    // replace declined), until a path is kept or the student cancels.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString path = dialog.selectedFiles().constFirst();
        if (insideRunFolder(path)) {
            QMessageBox box(QMessageBox::Warning, Texts::ReportSaveCaption,
                kelvo::format(
                    Texts::ReportInsideRunFolder, { QDir::toNativeSeparators(QFileInfo(path).absolutePath()) }),
                QMessageBox::Ok, &m_form);
            box.exec();
            // Moves the reopened dialog out of the run folder.
            dialog.setDirectory(saveStartFolder());
            continue;
        }
        if (QFileInfo::exists(path) && !mayReplace(path))
            continue;
        return path;
    }
    return {};
}

bool TRunReporter::insideRunFolder(const QString &path) const
{
    const kelvo::RunFolder *runFolder = m_form.runFolder();
    if (!runFolder || runFolder->path().isEmpty())
        return false;
    // Canonical paths resolve links, so a folder reached through a link into the run folder is
    // caught. A folder that does not exist gives an empty string and never matches.
    const QString run = QFileInfo(runFolder->path()).canonicalFilePath();
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    // The added "/" keeps a sibling from matching: with run "/tmp/r1", "/tmp/r1/a" is inside but
    // "/tmp/r10" is not.
    return !run.isEmpty() && (folder == run || folder.startsWith(run + u'/'));
}

bool TRunReporter::mayReplace(const QString &path)
{
    return kelvo::askYesNo(&m_form, Texts::ReportSaveCaption,
        kelvo::format(Texts::ReportReplaceQuestion, { QDir::toNativeSeparators(path) }));
}

void TRunReporter::print()
{
    if (!ensureStudent())
        return;
    m_record.updatePassed(*m_form.LabWork());
    takeDigest(true);
    QPrinter printer;
    QPrintDialog dialog(&printer, &m_form);
    // A cancelled print dialog prints nothing, though the student and digest steps above have
    // already run.
    if (dialog.exec() == QDialog::Accepted)
        kelvo::paintRunReport(m_record, QDateTime::currentDateTime(), printer);
}

void TRunReporter::finish()
{
    // A second call returns at once, so the final report is posted only once.
    if (m_finished)
        return;
    m_finished = true;
    m_record.updatePassed(*m_form.LabWork());
    // Without a report folder, only the passed state is updated.
    if (!m_writer)
        return;
    writeToFolder(true);
    QString error;
    // A timeout replaces the writer's error with a message naming the limit, here 10 seconds.
    if (!m_writer->waitUntilWritten(std::chrono::seconds(FinalWriteSeconds), &error))
        error = kelvo::format(Texts::ReportWriteTimedOut, { qint64(FinalWriteSeconds) });
    if (error.isEmpty())
        return;
    const QString text
        = kelvo::format(Texts::ReportWriteFailed, { QDir::toNativeSeparators(m_writer->folderPath()), error });
    // While a termination signal is being handled, the text goes to standard error instead of a
    // modal box.
    if (kelvo::TerminationSignals::caughtSignal() != 0) {
        kelvo::writeErrorLine(text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, Texts::ErrorCaption, text, QMessageBox::Ok);
    box.exec();
}

void TRunReporter::takeDigest(bool wait)
{
    // A digest already in the record ends the work, so a successful hash is taken only once.
    if (!m_record.labWorkDigest().isEmpty())
        return;
    // With no async task (no folder, or its result already taken), a waiting call hashes on the
    // window's thread. A failed hash leaves the digest empty, to be tried again by the next
    // waiting call.
    if (!m_digest.valid()) {
        // A run without a report folder makes it only when a report is asked for.
        if (wait)
            m_record.setLabWorkDigest(kelvo::fileSha256(m_record.packagePath()).value_or(QString()));
        return;
    }
    // A zero-second wait only polls, so an unfinished report never blocks on the hash.
    if (!wait && m_digest.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // get() consumes the future and leaves it invalid, so after a failed result the next waiting
    // call takes the synchronous branch above.
    m_record.setLabWorkDigest(m_digest.get().value_or(QString()));
}

void TRunReporter::writeToFolder(bool finished)
{
    if (!m_writer)
        return;
    // A package so large that its digest is not known by the first check gets it in a later report.
    takeDigest(finished);
    // Only the final report (finished true) has waited for the digest; earlier ones may go out
    // without it.
    m_writer->post(m_record, QDateTime::currentDateTime(), finished);
}

void TRunReporter::showWriteFailure(const QString &reason)
{
    // The student goes on; the teacher's copy of this check is what was lost, so it is said. The
    // message does not wait in a loop of its own: a run ended meanwhile ends all the same.
    const QString text
        = kelvo::format(Texts::ReportWriteFailed, { QDir::toNativeSeparators(m_writer->folderPath()), reason });
    // A box still open gets the newest text instead of a second box. The QPointer turns null once
    // the box closes and deletes itself, so the next failure opens a new one.
    if (m_failureBox) {
        m_failureBox->setText(text);
        return;
    }
    m_failureBox = new QMessageBox(QMessageBox::Warning, Texts::ErrorCaption, text, QMessageBox::Ok, &m_form);
    m_failureBox->setAttribute(Qt::WA_DeleteOnClose);
    m_failureBox->open();
}

} // namespace kelvo
