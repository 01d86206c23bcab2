// Times quiz generation and lab work loading at a base size and at ten times that size. Both
// should grow linearly: the quiz lists the lab folder once per page (not once per question) and
// groups the names in memory; loading finds devices and variant values through hashes. Also times
// the review of a checked quiz of 40,000 typed fields against its goal: the review indexes the
// submitted lines once per page instead of searching them for each field.

#include "labwork/LabWork.h"
#include "labwork/ModelMessages.h"
#include "labwork/QuizReview.h"
#include "labwork/TaskChapter.h"
#include "platform/Random.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

using namespace kelvo;

namespace {

// Each quiz question gets this many variant files, so the base quiz writes 500 × 20 = 10,000
// question files and the tenfold one 100,000.
constexpr int VariantFiles = 20;
constexpr int QuizQuestions = 500;
// Both the base chapter count and the period of experiment chapters, so 38 chapters hold one
// schema and 380 hold ten.
constexpr int Chapters = 38;
// Split by schemaFile into 1000 measurement devices (half), 900 passive devices (9/20) and 100
// areas (the rest).
constexpr int SchemaDevices = 2000;
constexpr int SchemaVariants = 10;
constexpr int Repeats = 3;
constexpr int ReviewQuestions = 40;
constexpr int ReviewFieldsPerQuestion = 1000;
// Only printed beside the result; nothing fails when the review takes longer.
constexpr double ReviewGoalMs = 100;

void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The best of a few runs, in milliseconds; with `processor`, also the least processor time one
// took (a busy machine stretches it less than the wall time).
double bestTime(const std::function<void()> &run, double *processor = nullptr)
{
    // Starts above any real time so the first run always replaces it.
    double best = 1e300;
    double bestProcessor = 1e300;
    for (int i = 0; i < Repeats; ++i) {
        const std::clock_t started = std::clock();
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
        // std::clock counts the processor time of the whole process; the best wall time and the
        // best processor time may come from different runs.
        bestProcessor = std::min(bestProcessor, double(std::clock() - started) * 1000 / CLOCKS_PER_SEC);
    }
    if (processor)
        *processor = bestProcessor;
    return best;
}

// Pads with leading zeros, as number(7, 3) gives "007"; a value with more digits than asked stays
// whole, so question 5000 is written "5000".
QByteArray number(int value, int digits)
{
    return QByteArray::number(value).rightJustified(digits, '0');
}

// Builds a quiz chapter over `questions` questions and times only GetHTML on the loaded lab work,
// not the writing of the files.
double quizPage(int questions)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeText(root + QStringLiteral("/labwork.lbw"),
        "[Quiz]\r\nType=Examination\r\nTitle=Quiz\r\nIdentifier=7\r\nHeading=Bench\r\nQuestions="
            + QByteArray::number(questions) + "\r\n");
    for (int q = 1; q <= questions; ++q) {
        for (int v = 0; v < VariantFiles; ++v) {
            const QByteArray name = "c007.q" + number(q, 3) + ".v" + number(v, 2) + ".q";
            writeText(root + u'/' + QString::fromLatin1(name),
                "<p>Question " + QByteArray::number(q) + "</p>\r\n<input type=\"radio\" name=\"q"
                    + QByteArray::number(q) + "\" value=\"a\">\r\n<!--END-->\r\nq" + QByteArray::number(q) + "=a\r\n");
        }
    }
    const QString previous = QDir::currentPath();
    // The lab work is loaded with the scratch folder as current directory; the previous one is
    // restored afterwards so the next measurement starts alike.
    QDir::setCurrent(root);
    const TLabWork labWork(root + QStringLiteral("/labwork.lbw"));
    auto *chapter = dynamic_cast<TTaskChapter *>(labWork.Chapters().Items(0));
    const double time = bestTime([&] {
        // The same chapter builds its page on each repeat; an empty page or an answer count other
        // than `questions` stops the run.
        if (chapter->GetHTML().isEmpty() || chapter->Answers.size() != questions)
            qFatal("the quiz page is wrong");
    });
    QDir::setCurrent(previous);
    return time;
}

QByteArray schemaFile()
{
    // StartFrom names the first variant section written below.
    QByteArray text = "[SchemaHeader]\r\nTitle=Bench\r\nImageFile=bench.bmp\r\nStartFrom=__v01\r\n";
    const int measurements = SchemaDevices / 2;
    const int passives = SchemaDevices * 9 / 20;
    for (int v = 1; v <= SchemaVariants; ++v) {
        text += "[__v" + number(v, 2) + "]\r\nTitle=Variant " + QByteArray::number(v) + "\r\nImageFile=v.bmp\r\n";
        for (int d = 1; d <= measurements; ++d) {
            // Keeps each formula on an existing passive identifier P0001 to P0900: d = 1 gives
            // P0002, d = 900 gives 1 + 0 = P0001, d = 1000 gives 1 + 100 = P0101.
            const int passive = 1 + (d % passives);
            // Gives lines such as "D0001=P0002 * 1 + RAND()" in variant 1; the factor changes with
            // the variant.
            text += "D" + number(d, 4) + "=P" + number(passive, 4) + " * " + QByteArray::number(v) + " + RAND()\r\n";
        }
    }
    for (int d = 1; d <= SchemaDevices; ++d) {
        text += "[D" + number(d, 4) + "]\r\nTitle=Device\r\nLeft=10\r\nTop=20\r\nUnit=V\r\n";
        // Devices 1 to 1000 are measurements, 1001 to 1900 passives whose identifiers d − 1000 run
        // from P0001 to P0900, matching the formulas above, and 1901 to 2000 areas.
        if (d <= measurements)
            text += "Class=Measurement\r\n";
        else if (d <= measurements + passives)
            text += "Class=Passive\r\nIdentifier=P" + number(d - measurements, 4)
                + "\r\nValue=1\r\nAjustable=1\r\n"
                  "Min=0\r\nMax=10\r\n";
        else
            text += "Class=Area\r\nHint=Part|Of the bench\r\n";
    }
    return text;
}

// Every 38th chapter is an experiment with its own schema; the others are information
// chapters and examinations.
double loadLabWork(int chapters)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // Built once; the same text is written to the separate file of each experiment chapter.
    const QByteArray schema = schemaFile();
    QByteArray descriptor = "[Header]\r\nTitle=Bench\r\n";
    for (int c = 0; c < chapters; ++c) {
        const QByteArray section
            = "[Chapter" + number(c, 4) + "]\r\nTitle=Chapter\r\nIdentifier=" + QByteArray::number(c % 256) + "\r\n";
        // Chapters 37, 75, 113 and so on are experiments, one in each run of 38.
        if (c % Chapters == Chapters - 1) {
            const QByteArray name = "schema" + number(c, 4) + ".ini";
            writeText(root + u'/' + QString::fromLatin1(name), schema);
            descriptor += section + "Type=Experiment\r\nSchemaFile=" + name + "\r\n";
        } else if (c % 2 == 0) {
            descriptor += section + "Type=Information\r\nDocument=doc.htm\r\n";
        } else {
            descriptor += section + "Type=Examination\r\nQuestions=10\r\nHeading=Quiz\r\n";
        }
    }
    writeText(root + QStringLiteral("/labwork.lbw"), descriptor);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(root);
    // Each repeat constructs the whole lab work again, so the time covers reading the descriptor
    // and every schema file.
    const double time = bestTime([&] {
        const TLabWork labWork(root + QStringLiteral("/labwork.lbw"));
        if (labWork.Chapters().Count() != chapters)
            qFatal("the lab work is wrong");
    });
    QDir::setCurrent(previous);
    return time;
}

// A quiz of 40 questions with 1000 typed fields each, every field answered and the last field of
// each question answered wrong, reviewed with the expected answers: every part of the review runs.
double reviewPage(double *processor)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeText(root + QStringLiteral("/labwork.lbw"),
        "[Quiz]\r\nType=Examination\r\nTitle=Quiz\r\nIdentifier=7\r\nHeading=Bench\r\nReview=2\r\nQuestions="
            + QByteArray::number(ReviewQuestions) + "\r\n");
    // Collects the submitted lines, such as "f3_12=12", for all 40,000 fields.
    QStringList results;
    for (int q = 1; q <= ReviewQuestions; ++q) {
        QByteArray text = "<p>Question " + QByteArray::number(q) + "</p>\r\n";
        QByteArray answers;
        for (int f = 1; f <= ReviewFieldsPerQuestion; ++f) {
            const QByteArray name = "f" + QByteArray::number(q) + "_" + QByteArray::number(f);
            text += "<input type=\"text\" name=\"" + name + "\" size=\"4\"> ";
            answers += name + "=" + QByteArray::number(f) + "\r\n";
            // Only field 1000 of each question is answered wrong, so every question holds both
            // right and wrong answers.
            const QByteArray given = f == ReviewFieldsPerQuestion ? "wrong" : QByteArray::number(f);
            results.append(QString::fromLatin1(name + "=" + given));
        }
        // One variant file per question, its typed fields followed by their expected answers after
        // the END marker.
        writeText(root + QStringLiteral("/c007.q") + QString::fromLatin1(number(q, 3)) + QStringLiteral(".vA.q"),
            text + "\r\n<!--END-->\r\n" + answers);
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(root);
    const TLabWork labWork(root + QStringLiteral("/labwork.lbw"));
    auto *chapter = dynamic_cast<TTaskChapter *>(labWork.Chapters().Items(0));
    // PageQuestions must hold all 40 questions, or the review would run over fewer fields than
    // intended.
    if (chapter->GetHTML().isEmpty() || chapter->PageQuestions.size() != ReviewQuestions)
        qFatal("the quiz page is wrong");
    // The answers are checked once before timing, so bestTime measures only the building of the
    // review page.
    chapter->CheckAnswers(results);
    const double time = bestTime(
        [&] {
            if (kelvo::quizReviewPage(*chapter, results, true).isEmpty())
                qFatal("the review page is wrong");
        },
        processor);
    QDir::setCurrent(previous);
    return time;
}

void report(const char *what, double base, double tenfold)
{
    // A ratio near 10 means linear growth; 100 would mean the time grows with the square of the
    // size.
    std::printf("%s\n  1x: %9.1f ms\n 10x: %9.1f ms  (%.1f times; linear growth gives about 10)\n", what, base, tenfold,
        tenfold / base);
    // Flushed so each result shows before the next, longer measurement starts.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // A fixed seed keeps the random values drawn during loading the same from run to run.
    SeedRandom(1);
    // Any error in a value text stops the program, so a wrongly generated input cannot pass for a
    // fast run.
    kelvo::setValueTextErrorHandler(
        [](const kelvo::ValueTextError &error) { qFatal("%s", qPrintable(kelvo::describeValueTextError(error))); });

    std::printf("Generating inputs in the temporary folder...\n");
    std::fflush(stdout);
    const double quiz1 = quizPage(QuizQuestions);
    // Ten times the questions with the same 20 variants each, so the file count also grows
    // tenfold.
    const double quiz10 = quizPage(QuizQuestions * 10);
    report("Quiz page: 500 questions x 20 variant files (10x: 5000 questions, 100000 files)", quiz1, quiz10);

    const double load1 = loadLabWork(Chapters);
    // At 380 chapters the experiment period gives ten schemas of 2000 devices each.
    const double load10 = loadLabWork(Chapters * 10);
    report("Loading: 38 chapters, a schema of 2000 devices and 10 variants (10x: 380 chapters, 10 such schemas)", load1,
        load10);

    double reviewProcessor = 0;
    // Passes a place for the processor time, which bestTime fills only when given one.
    const double review = reviewPage(&reviewProcessor);
    std::printf("Review page: 40 questions x 1000 typed fields, all answered\n"
                " review: %9.1f ms  (processor time %.1f ms; goal: at most %.0f ms)\n",
        review, reviewProcessor, ReviewGoalMs);
    return 0;
}
