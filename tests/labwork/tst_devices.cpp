/*
 * Qt Test cases for how devices and scheme variants are read from an INI schema, and for the lists
 * that hold them. Each case builds a Schema, which writes the text into a file in its own
 * temporary folder and opens it with TIniFile; it then constructs devices or variants from a
 * section and compares their fields. describe flattens a device into one bar-separated line so
 * that a data row states the whole expected result. The device case runs every row under both a
 * Russian and an English default locale, so decimal separators are checked both ways. Errors are
 * checked through the text that messageOf returns.
 */
#include "common/TestSupport.h"
#include "labwork/DeviceList.h"
#include "labwork/VariantList.h"
#include "platform/IniFile.h"
#include "platform/NumberFormats.h"
#include "platform/Random.h"
#include "platform/RuntimeErrors.h"
#include "text/Localization.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace kelvo;

using namespace Qt::StringLiterals;

using kelvo::test::messageOf;

namespace {

// A schema file written (as UTF-8 with a byte order mark) into a temporary folder and read.
class Schema final
{
public:
    // m_dir is declared before m_ini, so the folder exists when the body writes into it.
    // Destruction runs in reverse, closing the reader before the folder is removed.
    explicit Schema(const QString &text)
    {
        const QString path
            = kelvo::test::writeFile(QDir(m_dir.path()), u"schema.ini"_s, "\xEF\xBB\xBF" + text.toUtf8());
        m_ini = std::make_unique<TIniFile>(path);
    }
    // The reference is valid only while the Schema lives.
    const TIniFile &ini() const { return *m_ini; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TIniFile> m_ini;
};

// Any kind other than Measurement or Passive yields an area device, so the "Area" rows rely on
// this fallback.
std::unique_ptr<TSchemaDevice> createDevice(const QString &kind, const TIniFile &schema, const QString &section)
{
    if (kind == u"Measurement")
        return std::make_unique<TMeasurementDevice>(schema, section);
    if (kind == u"Passive")
        return std::make_unique<TPassiveDevice>(schema, section);
    return std::make_unique<TAreaDevice>(schema, section);
}

QString number(double value)
{
    // QString::number ignores the locale and 17 significant digits round-trip a double, so 12.5
    // prints "12.5" under both locales.
    return QString::number(value, 'g', 17);
}

// The fields of a device in one line, in declared order.
QString describe(const TSchemaDevice &device)
{
    // Common fields come first: class name, section, title, unit, value, Left, Top, Width, Height.
    // Fields of a matching subtype follow.
    QStringList fields { deviceClassName(device.kind()), device.SectionName, device.Title, device.Unit,
        number(device.Value), QString::number(device.Left), QString::number(device.Top), QString::number(device.Width),
        QString::number(device.Height) };
    // A device that is none of the three types contributes only the common fields.
    if (const auto *measurement = dynamic_cast<const TMeasurementDevice *>(&device))
        fields << u"ValueText="_s + measurement->ValueText;
    if (const auto *passive = dynamic_cast<const TPassiveDevice *>(&device))
        fields << passive->Identifier << number(passive->Min) << number(passive->Max)
               << (passive->Ajustable ? u"adjustable"_s : u"fixed"_s);
    if (const auto *area = dynamic_cast<const TAreaDevice *>(&device))
        fields << area->Hint;
    return fields.join(u'|');
}

} // namespace

class TestDevices final : public QObject
{
    Q_OBJECT

private slots:
    void device_data();
    void device();
    void variant();
    void variantRandomNumbersAreDrawnOnce();
    void deviceList();
    void variantList();
};

// The expected lines show the defaults: Left and Top 0, Width and Height 100, Unit empty, and a
// missing Title or Identifier read as Texts::ErrorReadingChapter.
void TestDevices::device_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("expected");

    const QString error = Texts::ErrorReadingChapter;
    for (const QLocale &locale : { kelvo::test::russian(), kelvo::test::english() }) {
        // Appending the locale name gives the two passes distinct row names.
        const QString tag = u" ("_s + locale.name() + u')';
        const QString sep = kelvo::decimalSeparator(locale);
        // Holds whichever of point and comma the locale does not use as its decimal separator.
        const QString other = sep == u"," ? u"."_s : u","_s;
        // Returns the QTestData so that each call chains kind, section and expected after locale,
        // matching the column order.
        auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QLatin1String(name) + tag)) << locale;
        };

        row("nominal: adjustable passive device")
            << u"Passive"_s
            << u"Title=Supply voltage\nLeft=40\nTop=200\nUnit=V\nAjustable=1\nIdentifier=U\nValue=12"_s + sep
                + u"5\nMin=0\nMax=24"_s
            << u"TPassiveDevice|S|Supply voltage|V|12.5|40|200|100|100|U|0|24|adjustable"_s;
        // Min and Max are written as 1 and 9 but read as 0 when Ajustable is 0.
        row("passive: not adjustable, Min and Max stay 0")
            << u"Passive"_s << u"Ajustable=0\nIdentifier=R\nValue=3\nMin=1\nMax=9"_s
            << u"TPassiveDevice|S|"_s + error + u"||3|0|0|100|100|R|0|0|fixed"_s;
        row("passive: Ajustable written as a word reads false")
            << u"Passive"_s << u"Ajustable=true\nIdentifier=R\nMin=1\nMax=9"_s
            << u"TPassiveDevice|S|"_s + error + u"||0|0|0|100|100|R|0|0|fixed"_s;
        // A package is played on computers of any settings: a point and a comma both read.
        row("passive: Value with the other separator reads as written")
            << u"Passive"_s << u"Identifier=R\nValue=2"_s + other + u"5"_s
            << u"TPassiveDevice|S|"_s + error + u"||2.5|0|0|100|100|R|0|0|fixed"_s;
        row("passive: Value with both separators reads 0")
            << u"Passive"_s << u"Identifier=R\nValue=1.2,5"_s
            << u"TPassiveDevice|S|"_s + error + u"||0|0|0|100|100|R|0|0|fixed"_s;
        row("passive: every key missing")
            << u"Passive"_s << QString()
            << u"TPassiveDevice|S|"_s + error + u"||0|0|0|100|100|"_s + error + u"|0|0|fixed"_s;
        row("measurement: starts at 0 whatever the file says")
            << u"Measurement"_s << u"Title=Voltmeter\nLeft=300\nTop=120\nWidth=90\nUnit=V\nValue=5"_s
            << u"TMeasurementDevice|S|Voltmeter|V|0|300|120|90|100|ValueText="_s;
        row("area: hint with a bar") << u"Area"_s
                                     << u"Left=180\nTop=60\nWidth=60\nHeight=80\nHint=Lamp|Filament lamp for 12 V"_s
                                     << u"TAreaDevice|S|"_s + error + u"||0|180|60|60|80|Lamp|Filament lamp for 12 V"_s;
        // $1F reads 31, 0x10 reads 16, 0X0a reads 10 and -$10 reads -16.
        row("integers: hexadecimal after a dollar sign and after 0x")
            << u"Area"_s << u"Left=$1F\nTop=0x10\nWidth=0X0a\nHeight=-$10"_s
            << u"TAreaDevice|S|"_s + error + u"||0|31|16|10|-16|"_s;
        // "12px", an empty value, "1e2" and 99999999999 (beyond a 32-bit int) each fall back: Left
        // 0, Top 0, Width 100, Height 100.
        row("integers: unreadable values give the defaults")
            << u"Area"_s << u"Left=12px\nTop=\nWidth=1e2\nHeight=99999999999"_s
            << u"TAreaDevice|S|"_s + error + u"||0|0|0|100|100|"_s;
    }
}

void TestDevices::device()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, kind);
    QFETCH(QString, section);
    QFETCH(QString, expected);
    const kelvo::test::DefaultLocale scope(locale);

    // The section text follows the Class line; a null section leaves Class as the only key.
    const Schema schema(u"[S]\nClass="_s + kind + u'\n' + section + u'\n');
    QCOMPARE(describe(*createDevice(kind, schema.ini(), u"S"_s)), expected);
}

void TestDevices::variant()
{
    // The second group repeats names in other letter cases. The expected Values show those keys
    // answered with the first value of the name.
    const Schema schema(u"[__closed]\nTitle=Switch closed\nV1=2,5\nImageFile=closed.bmp\nA1= 7 \n"
                        u"TITLE=again\nimagefile=x.bmp\nv1=second\nEmpty=\n"
                        u"[__bare]\n"_s);
    const TSchemeVariant closed(schema.ini(), u"__closed"_s);
    QCOMPARE(closed.Title, u"Switch closed"_s);
    QCOMPARE(closed.ImageFile, u"closed.bmp"_s);
    QCOMPARE(closed.SectionName, u"__closed"_s);
    // Only "Title" and "ImageFile" in exactly that case leave the list; a value is read as the
    // reader gives it (first key of a name, trimmed).
    QCOMPARE(closed.Values,
        (QStringList {
            u"V1=2,5"_s, u"A1=7"_s, u"TITLE=Switch closed"_s, u"imagefile=closed.bmp"_s, u"v1=2,5"_s, u"Empty="_s }));
    QCOMPARE(closed.ValueFor(u"V1"_s), u"2,5"_s);
    QCOMPARE(closed.ValueFor(u"a1"_s), u"7"_s);
    QCOMPARE(closed.ValueFor(u"Empty"_s), QString());
    QCOMPARE(closed.ValueFor(u"Title"_s), u"Switch closed"_s);
    // A name that is absent gives nullopt, unlike Empty, which gives an empty string.
    QCOMPARE(closed.ValueFor(u"V2"_s), std::nullopt);

    const TSchemeVariant bare(schema.ini(), u"__bare"_s);
    // An empty section leaves Title and ImageFile at the error text and Values empty.
    QCOMPARE(bare.Title, Texts::ErrorReadingChapter);
    QCOMPARE(bare.ImageFile, Texts::ErrorReadingChapter);
    QVERIFY(bare.Values.isEmpty());
}

void TestDevices::variantRandomNumbersAreDrawnOnce()
{
    const kelvo::test::DefaultLocale scope(kelvo::test::russian());
    const Schema schema(u"[__v]\nTitle=T\nImageFile=i.bmp\nA1=RAND()*2+RAND()\nV1=1\n"_s);
    // Seeding makes the draws repeatable, and the two RAND() calls account for the count of 2.
    SeedRandom(11);
    const TSchemeVariant variant(schema.ini(), u"__v"_s);
    QCOMPARE(RandomDrawCount(), quint64(2));
    QCOMPARE(variant.Values.size(), 2);
    // Under the Russian locale the drawn numbers are written back as text with a comma, for
    // example "A1=0,123*2+0,456".
    const QRegularExpression shape(uR"(^A1=0,\d+\*2\+0,\d+$)"_s);
    QVERIFY2(shape.match(variant.Values[0]).hasMatch(), qPrintable(variant.Values[0]));
    // The numbers stay: reading the value again draws nothing.
    QCOMPARE(variant.ValueFor(u"A1"_s), variant.Values[0].mid(3));
    QCOMPARE(RandomDrawCount(), quint64(2));
}

void TestDevices::deviceList()
{
    // V1 and v1 are separate sections because their letter case differs.
    const Schema schema(u"[V1]\nClass=Measurement\n[S]\nClass=Passive\n[v1]\nClass=Area\n"_s);
    TDeviceList list;
    list.Add(std::make_unique<TMeasurementDevice>(schema.ini(), u"V1"_s));
    list.Add(std::make_unique<TPassiveDevice>(schema.ini(), u"S"_s));
    list.Add(std::make_unique<TAreaDevice>(schema.ini(), u"v1"_s));
    list.Add(std::make_unique<TAreaDevice>(schema.ini(), u"V1"_s));
    // A null device is not stored, so the count stays at 4.
    list.Add(nullptr);

    QCOMPARE(list.Count(), 4);
    QCOMPARE(list.FindDevice(u"V1"_s), list.Device(0)); // the first of a name
    QCOMPARE(list.FindDevice(u"v1"_s), list.Device(2)); // letter case counts
    QCOMPARE(list.FindDevice(u"s"_s), nullptr);
    QCOMPARE(list.FindDevice(QString()), nullptr);
    // Both ends of the range are checked.
    QCOMPARE(messageOf([&] { list.Device(4); }), u"List index out of bounds (4)"_s);
    QCOMPARE(messageOf([&] { list.Device(-1); }), u"List index out of bounds (-1)"_s);

    list.Clear();
    QCOMPARE(list.Count(), 0);
    QCOMPARE(list.FindDevice(u"V1"_s), nullptr);
}

void TestDevices::variantList()
{
    // Only sections starting with "__" become variants: SchemaHeader, _device and Supply are
    // skipped, while "__" alone counts. The second __open gives a fourth entry.
    const Schema schema(u"[SchemaHeader]\n[__open]\nTitle=Open\n[_device]\n[__]\nTitle=Bare\n[Supply]\n"
                        u"[__closed]\nTitle=Closed\n[__open]\nTitle=Again\n"_s);
    TVariantList list;
    list.LoadVariants(schema.ini());
    QCOMPARE(list.Count(), 4);
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Variant(i)->SectionName + u':' + list.Variant(i)->Title;
    // A repeated section is read through its first occurrence, as the reader answers.
    QCOMPARE(names, (QStringList { u"__open:Open"_s, u"__:Bare"_s, u"__closed:Closed"_s, u"__open:Open"_s }));
    QCOMPARE(list.FindVariant(u"__open"_s), list.Variant(0));
    // Name lookup is case-sensitive.
    QCOMPARE(list.FindVariant(u"__Closed"_s), nullptr);
    QCOMPARE(list.FindVariant(u"_device"_s), nullptr);
    QCOMPARE(messageOf([&] { list.Variant(4); }), u"List index out of bounds (4)"_s);
    list.Clear();
    QCOMPARE(list.Count(), 0);
}

// Runs the tests under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(TestDevices)
#include "tst_devices.moc"
