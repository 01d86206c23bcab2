/*
 * Writes a lab work with an information, an examination and an experiment chapter into a temporary
 * folder, loads it with TLabWork, and checks the JSON that labWorkToJson builds from it. The
 * descriptor and schema are Cyrillic text written through windowsText. Numbers in the schema use
 * the locale's decimal separator, so the test runs under Russian and English settings. Report
 * handlers gather every error text into one list, so the test can prove that loading reports
 * nothing.
 */
#include "common/TestSupport.h"
#include "labwork/LabWork.h"
#include "labwork/LabWorkJson.h"
#include "labwork/ModelMessages.h"
#include "platform/NumberFormats.h"
#include "platform/Random.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvo;

using namespace Qt::StringLiterals;

// The model as the command line's --dump prints it, for a lab work with all three chapter kinds.
class TestExperimentDump final : public QObject
{
    Q_OBJECT

private slots:
    void fullModel_data();
    void fullModel();
};

void TestExperimentDump::fullModel_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("Russian settings") << kelvo::test::russian();
    QTest::newRow("English settings") << kelvo::test::english();
}

void TestExperimentDump::fullModel()
{
    QFETCH(QLocale, locale);
    const kelvo::test::DefaultLocale scope(locale);
    // The separator puts numbers like "12<sep>5" into the schema, which must read as 12.5 under
    // both locales.
    const QString sep = kelvo::decimalSeparator(locale);
    QTemporaryDir dir;
    const QDir lab(dir.path());
    kelvo::test::writeFile(lab, u"labwork.lbw"_s,
        kelvo::test::windowsText(
            u"[Header]\nTitle=Лампа\n"
            "[intro]\nType=Information\nTitle=Указания\nIdentifier=1\nDocument=intro.htm\n"
            "[exam]\nType=Examination\nTitle=Контроль\nIdentifier=2\nQuestions=3\nHeading=Проверка\n"
            "[bench]\nType=Experiment\nTitle=Стенд\nIdentifier=3\nSchemaFile=lamp.ini\nLinkedChapter=1\n"_s));
    kelvo::test::writeFile(lab, u"lamp.ini"_s,
        kelvo::test::windowsText(u"[SchemaHeader]\nImageFile=lamp.bmp\nTitle=Схема лампы\nStartFrom=__open\n"
                                 "[__open]\nTitle=Ключ разомкнут\nImageFile=open.bmp\nV1=Uн / 2\nA1=RAND()\n"
                                 "[__closed]\nTitle=Ключ замкнут\nImageFile=closed.bmp\nV1=0"_s
            + sep
            + u"5\n"
              "[Supply]\nClass=Passive\nTitle=Напряжение\nLeft=40\nTop=200\nUnit=В\nAjustable=1\nIdentifier=Uн\n"
              "Value=12"_s
            + sep
            + u"5\nMin=0\nMax=24\n"
              "[V1]\nClass=Measurement\nTitle=Вольтметр\nLeft=300\nTop=120\nWidth=90\nUnit=В\n"
              "[A1]\nClass=Measurement\nUnit=А\n"
              "[Lamp]\nClass=Area\nLeft=180\nTop=60\nWidth=60\nHeight=80\nHint=Лампа|Лампа накаливания\n"_s));
    // Loading runs with the temporary folder as the current directory, where lamp.ini lies.
    const kelvo::test::CurrentDirectory cwd(dir.path());
    QStringList reports;
    // Both handlers capture reports by reference and are reset right after loading, so neither is
    // left installed after the test.
    kelvo::setValueTextErrorHandler([&](const kelvo::ValueTextError &error) { reports << error.text; });
    kelvo::setActivationErrorHandler([&](const QString &text) { reports << text; });

    // A fixed seed makes the A1=RAND() replacement repeat between runs.
    SeedRandom(3);
    const TLabWork labWork(dir.filePath(u"labwork.lbw"_s));
    const QJsonObject json = kelvo::labWorkToJson(labWork);
    kelvo::setValueTextErrorHandler({});
    kelvo::setActivationErrorHandler({});
    QVERIFY(reports.isEmpty());

    const QJsonArray chapters = json.value(u"Chapters"_s).toArray();
    QCOMPARE(chapters.size(), 3);
    // Chapters keep their descriptor order and are named by class in the JSON.
    QCOMPARE(chapters[0].toObject().value(u"Class"_s).toString(), u"TInfoChapter"_s);

    const QJsonObject exam = chapters[1].toObject();
    QCOMPARE(exam.value(u"Class"_s).toString(), u"TTaskChapter"_s);
    QCOMPARE(exam.value(u"Questions"_s).toInt(), 3);
    QCOMPARE(exam.value(u"Heading"_s).toString(), u"Проверка"_s);
    // A freshly loaded examination has no answers and no attempts yet.
    QCOMPARE(exam.value(u"Answers"_s).toArray(), QJsonArray());
    QCOMPARE(exam.value(u"AttemptCount"_s).toInt(), 0);
    QCOMPARE(exam.value(u"RightCount"_s).toInt(), 0);

    const QJsonObject bench = chapters[2].toObject();
    QCOMPARE(bench.value(u"Class"_s).toString(), u"TExperimentChapter"_s);
    QCOMPARE(bench.value(u"SchemaTitle"_s).toString(), u"Схема лампы"_s);
    QCOMPARE(bench.value(u"ImageFile"_s).toString(), u"open.bmp"_s);
    QCOMPARE(bench.value(u"LinkedChapter"_s).toInt(), 1);
    QCOMPARE(bench.value(u"StartFrom"_s).toString(), u"__open"_s);
    QCOMPARE(bench.value(u"CurrentVariant"_s).toString(), u"__open"_s);

    const QJsonArray devices = bench.value(u"Devices"_s).toArray();
    // Four devices in section order: Supply, V1, A1, Lamp.
    QCOMPARE(devices.size(), 4);
    const QJsonObject supply = devices[0].toObject();
    // The schema gives Supply no Width or Height, yet the dump shows 100 for both. Value is 12.5,
    // read from "12<sep>5".
    QCOMPARE(supply,
        (QJsonObject { { u"Class"_s, u"TPassiveDevice"_s }, { u"SectionName"_s, u"Supply"_s },
            { u"Title"_s, u"Напряжение"_s }, { u"Unit"_s, u"В"_s }, { u"Value"_s, 12.5 }, { u"Left"_s, 40 },
            { u"Top"_s, 200 }, { u"Width"_s, 100 }, { u"Height"_s, 100 }, { u"Identifier"_s, u"Uн"_s }, { u"Min"_s, 0 },
            { u"Max"_s, 24 }, { u"Ajustable"_s, true } }));
    const QJsonObject voltmeter = devices[1].toObject();
    QCOMPARE(voltmeter.value(u"Class"_s).toString(), u"TMeasurementDevice"_s);
    QCOMPARE(voltmeter.value(u"ValueText"_s).toString(), u"Uн / 2"_s);
    // V1's text "Uн / 2" uses Supply's identifier: 12.5 / 2 = 6.25.
    QCOMPARE(voltmeter.value(u"Value"_s).toDouble(), 6.25);
    QCOMPARE(voltmeter.value(u"Width"_s).toInt(), 90);
    // "RAND()" was replaced at loading, and the number shows as the measured value.
    const QJsonObject ammeter = devices[2].toObject();
    const QString randomText = ammeter.value(u"ValueText"_s).toString();
    // The random text must start with "0" and the locale's separator, and it parses back to
    // exactly the ammeter's value.
    QVERIFY2(randomText.startsWith(u"0"_s + sep), qPrintable(randomText));
    QCOMPARE(ammeter.value(u"Value"_s).toDouble(), kelvo::parseDecimal(randomText).value_or(-1));
    const QJsonObject lamp = devices[3].toObject();
    QCOMPARE(lamp.value(u"Class"_s).toString(), u"TAreaDevice"_s);
    QCOMPARE(lamp.value(u"Hint"_s).toString(), u"Лампа|Лампа накаливания"_s);
    QCOMPARE(lamp.value(u"Height"_s).toInt(), 80);

    const QJsonArray variants = bench.value(u"Variants"_s).toArray();
    QCOMPARE(variants.size(), 2);
    // The open variant's Values hold the same random text that the ammeter shows, in place of
    // RAND().
    QCOMPARE(variants[0].toObject(),
        (QJsonObject { { u"SectionName"_s, u"__open"_s }, { u"Title"_s, u"Ключ разомкнут"_s },
            { u"ImageFile"_s, u"open.bmp"_s },
            { u"Values"_s, QJsonArray { u"V1=Uн / 2"_s, QString(u"A1="_s + randomText) } } }));
    // The closed variant keeps its number text with the separator as written, for example "V1=0,5"
    // under Russian settings.
    QCOMPARE(variants[1].toObject().value(u"Values"_s).toArray(), QJsonArray { QString(u"V1=0"_s + sep + u"5"_s) });
}

QTEST_GUILESS_MAIN(TestExperimentDump)
#include "tst_experiment_dump.moc"
