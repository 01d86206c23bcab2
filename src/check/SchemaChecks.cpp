/*
 * Checks the schema file of an experiment chapter: its header section, its device sections, its
 * variant sections and the pictures they show. checkExperiment finds the schema through the
 * descriptor, checks each found path once, and hands a schema that has sections to SchemaCheck.
 * run first checks the file's structure, then sorts the readable sections into a header, variants
 * and devices. The later checks read that sorting together with the devices and variants the
 * chapter holds, so a device section the chapter holds no device for is reported and not checked
 * further. Findings go to the context's report under the schema's shown name.
 */
#include "check/SchemaChecks.h"

#include "check/CheckContext.h"
#include "check/IniChecks.h"
#include "check/NearestName.h"
#include "labwork/ExperimentChapter.h"
#include "labwork/KindCast.h"
#include "labwork/LabWorkKeys.h"
#include "labwork/ValueExpression.h"
#include "platform/IniFile.h"
#include "platform/NumberFormats.h"
#include "platform/TextFormat.h"
#include "text/CheckTexts.h"
#include "text/Localization.h"

#include <QHash>
#include <QSet>

namespace kelvo::check {

namespace {

// run matches this name case-insensitively.
const QString &HeaderSection = keys::schema::Section;
// A variant's keys are named as the header's.
const QString &TitleKey = keys::schema::Title.name;
const QString &ImageFileKey = keys::schema::ImageFile.name;
// The class names offered as suggestions when a device's class is not recognised.
const QStringList DeviceClasses = { keys::device::Measurement, keys::device::Passive, keys::device::Area };

// Gives the class key name for a device's kind; it selects the device's key set and names the
// class in messages.
QString className(const TSchemaDevice *schemaDevice)
{
    switch (schemaDevice->kind()) {
    case DeviceKind::Measurement:
        return keys::device::Measurement;
    case DeviceKind::Passive:
        return keys::device::Passive;
    case DeviceKind::Area:
        return keys::device::Area;
    }
    Q_UNREACHABLE();
    return {};
}

// Builds the keys allowed in a device section of the given class: the keys all classes share, plus
// those of its own class. Keys that only another class reads go to elsewhere, each paired with
// that class and with ReadOnlyByClasses as their pattern. For an area device, Hint is known, while
// Value lands in elsewhere paired with the passive class.
KeySet deviceKeys(const QString &deviceClass)
{
    KeySet known;
    known.known = { keys::device::Class.name, keys::device::Title.name, keys::device::Left.name, keys::device::Top.name,
        keys::device::Width.name, keys::device::Height.name, keys::device::Unit.name };
    const QStringList passiveKeys = { keys::passive::Ajustable.name, keys::passive::Identifier.name,
        keys::passive::Value.name, keys::passive::Max.name, keys::passive::Min.name };
    const QStringList areaKeys = { keys::area::Hint.name };
    known.elsewherePattern = CheckTexts::ReadOnlyByClasses;
    for (const QString &key : passiveKeys) {
        if (deviceClass == keys::device::Passive)
            known.known.append(key);
        else
            known.elsewhere.append({ key, keys::device::Passive });
    }
    for (const QString &key : areaKeys) {
        if (deviceClass == keys::device::Area)
            known.known.append(key);
        else
            known.elsewhere.append({ key, keys::device::Area });
    }
    return known;
}

class SchemaCheck final
{
public:
    // m_schema dereferences chapter.Schema, so it must not be null; checkExperiment reads that
    // schema before building this check.
    SchemaCheck(CheckContext &context, const TExperimentChapter &chapter, const QString &shown)
        : m_context(context)
        , m_report(context.report())
        , m_chapter(chapter)
        , m_schema(*chapter.Schema)
        , m_shown(shown)
    {
    }

    void run()
    {
        checkIniStructure(m_context, m_schema, m_shown);
        // The first section named like the header, in any case, becomes the header; a later
        // section of that name is sorted as a variant or a device like any other.
        for (const TIniFile::Section *section : readableSections(m_schema)) {
            if (!m_header && section->name.compare(HeaderSection, Qt::CaseInsensitive) == 0)
                m_header = section;
            else if (isVariantSection(section->name))
                m_variants.append(section);
            else
                m_devices.append(section);
        }
        // The names of the devices the chapter holds, offered as suggestions for unknown variant
        // keys.
        for (int i = 0; i < m_chapter.Devices.Count(); ++i)
            m_deviceNames.append(m_chapter.Devices.Device(i)->SectionName);

        // checkHeader reads m_variants for suggestions, and checkPictures reads m_header and
        // m_variants, so the sorting above has to come first.
        checkHeader();
        checkDevices();
        checkVariants();
        checkPictures();
    }

private:
    void checkHeader()
    {
        if (!m_header) {
            // Without a header the remaining header checks are skipped; checkPictures also leaves
            // out the header picture while m_header is null.
            m_report.error(m_shown, 0, QStringLiteral("missing-section"),
                format(CheckTexts::MissingSection, { HeaderSection, CheckTexts::MarkerShown }));
            return;
        }
        KeySet headerKeys;
        headerKeys.known = { ImageFileKey, TitleKey, keys::schema::StartFrom.name };
        checkKeys(m_context, m_shown, *m_header, headerKeys);
        checkPresent(m_context, m_schema, m_shown, m_header->name, TitleKey, true, QStringLiteral("missing-value"),
            CheckTexts::MarkerShown);

        const QString &start = m_chapter.StartFrom;
        // A start equal to the reading-error marker is left alone; any other start that names no
        // variant is compared with the variant section names in the file to find a suggestion.
        if (!start.isEmpty() && start != Texts::ErrorReadingChapter && !m_chapter.Variants.FindVariant(start)) {
            QStringList names;
            for (const TIniFile::Section *variant : std::as_const(m_variants))
                names.append(variant->name);
            const std::optional<QString> near = nearestName(start, names);
            m_report.error(m_shown, m_schema.KeyLine(m_header->name, keys::schema::StartFrom.name),
                QStringLiteral("unknown-start-variant"),
                format(CheckTexts::UnknownStartVariant,
                    { start, near ? format(CheckTexts::Suggestion, { *near }) : QString() }));
        }
    }

    void checkDevices()
    {
        QHash<QString, QString> passiveIdentifiers; // case-folded identifier -> device
        for (const TIniFile::Section *section : std::as_const(m_devices)) {
            const QString &name = section->name;
            // A section without a Class key is not checked any further.
            if (!m_schema.ValueExists(name, keys::device::Class.name)) {
                m_report.error(m_shown, section->line, QStringLiteral("missing-class"),
                    format(CheckTexts::MissingClass, { name }));
                continue;
            }
            const TSchemaDevice *device = m_chapter.Devices.FindDevice(name);
            // The section has a class, but the chapter holds no device of that name, so the class
            // value is reported as unknown, with the nearest of the three class names as a
            // suggestion.
            if (!device) {
                const QString value = readKey(m_schema, name, keys::device::Class);
                const std::optional<QString> near = nearestName(value, DeviceClasses);
                m_report.error(m_shown, m_schema.KeyLine(name, keys::device::Class.name),
                    QStringLiteral("unknown-class"),
                    format(CheckTexts::UnknownClass,
                        { value, near ? format(CheckTexts::Suggestion, { *near }) : QString() }));
                continue;
            }
            // Keys are checked only once the class is known, because the allowed set depends on
            // it.
            checkKeys(m_context, m_shown, *section, deviceKeys(className(device)));
            for (const IntegerKey *key :
                { &keys::device::Left, &keys::device::Top, &keys::device::Width, &keys::device::Height })
                checkInteger(m_context, m_schema, m_shown, name, *key);

            switch (device->kind()) {
            case DeviceKind::Passive: {
                const auto &passive = static_cast<const TPassiveDevice &>(*device);
                checkPassive(*section, passive);
                const QString identifier = passive.Identifier.toCaseFolded();
                // Identifiers compare case-folded, and the first device keeps the entry, so each
                // later device with the same identifier is warned about against that first one; an
                // identifier equal to the reading-error marker is never warned about.
                if (passiveIdentifiers.contains(identifier) && passive.Identifier != Texts::ErrorReadingChapter) {
                    m_report.warning(m_shown, m_schema.KeyLine(name, keys::passive::Identifier.name),
                        QStringLiteral("duplicate-device-identifier"),
                        format(CheckTexts::DuplicatePassiveIdentifier,
                            { passive.Identifier, passiveIdentifiers.value(identifier) }));
                } else if (!passiveIdentifiers.contains(identifier)) {
                    passiveIdentifiers.insert(identifier, name);
                }
                break;
            }
            case DeviceKind::Area: {
                const auto &area = static_cast<const TAreaDevice &>(*device);
                // A hint that is empty or exactly "|" is reported as empty; "a|" and "|b" are not.
                const qsizetype bar = area.Hint.indexOf(QLatin1Char('|'));
                if (area.Hint.isEmpty() || (bar == 0 && area.Hint.size() == 1)) {
                    m_report.warning(m_shown, keyOrSectionLine(m_schema, name, keys::area::Hint.name),
                        QStringLiteral("empty-hint"), format(CheckTexts::EmptyHint, { name }));
                }
                // An area device needs both sides positive; a measurement device is judged by its
                // width alone.
                if (area.Width <= 0 || area.Height <= 0)
                    reportInvisible(area);
                break;
            }
            case DeviceKind::Measurement:
                if (device->Width <= 0)
                    reportInvisible(*device);
                break;
            }
        }
    }

    void reportInvisible(const TSchemaDevice &device)
    {
        // Reported at the section line, with both sides given even when only one of them is at
        // fault.
        m_report.warning(m_shown, m_schema.SectionLine(device.SectionName), QStringLiteral("device-size"),
            format(CheckTexts::DeviceInvisible, { device.SectionName, qint64(device.Width), qint64(device.Height) }));
    }

    void checkPassive(const TIniFile::Section &section, const TPassiveDevice &device)
    {
        const QString &name = section.name;
        checkInteger(m_context, m_schema, m_shown, name, keys::passive::Ajustable);
        checkPresent(m_context, m_schema, m_shown, name, keys::passive::Identifier.name, false,
            QStringLiteral("missing-key"), CheckTexts::MarkerAsIdentifier);
        checkDecimal(m_context, m_schema, m_shown, name, keys::passive::Value);
        // Min and Max only apply to an adjustable device, so on a fixed one any that are present
        // are warned about as ignored, and the Title and range checks below are skipped.
        if (!device.Ajustable) {
            for (const QString &key : { keys::passive::Min.name, keys::passive::Max.name }) {
                if (m_schema.ValueExists(name, key)) {
                    m_report.warning(m_shown, m_schema.KeyLine(name, key), QStringLiteral("ignored-key"),
                        format(CheckTexts::MinMaxIgnored, { key }));
                }
            }
            return;
        }
        checkPresent(m_context, m_schema, m_shown, name, keys::device::Title.name, true,
            QStringLiteral("missing-value"), CheckTexts::MarkerShown);
        checkDecimal(m_context, m_schema, m_shown, name, keys::passive::Max);
        checkDecimal(m_context, m_schema, m_shown, name, keys::passive::Min);
        const QLocale &locale = m_context.locale();
        // An inverted range is an error, and the value check is then skipped: Min 10 with Max 5
        // gives only the range error, while Min 0, Max 10 and Value 12 give the out-of-range
        // warning.
        if (device.Max < device.Min) {
            m_report.error(m_shown, keyOrSectionLine(m_schema, name, keys::passive::Max.name),
                QStringLiteral("range-inverted"),
                format(CheckTexts::RangeInverted,
                    { formatGeneral(device.Max, locale), formatGeneral(device.Min, locale) }));
        } else if (device.Value < device.Min || device.Value > device.Max) {
            m_report.warning(m_shown, keyOrSectionLine(m_schema, name, keys::passive::Value.name),
                QStringLiteral("value-out-of-range"),
                format(CheckTexts::ValueOutOfRange,
                    { formatGeneral(device.Value, locale), formatGeneral(device.Min, locale),
                        formatGeneral(device.Max, locale) }));
        }
    }

    void checkVariants()
    {
        ExpressionVariables variables;
        // Each passive device's identifier is bound to its starting Value, so expressions are
        // evaluated with the values they have at loading.
        for (int i = 0; i < m_chapter.Devices.Count(); ++i) {
            if (const auto *passive = kindCast<const TPassiveDevice>(m_chapter.Devices.Device(i)))
                variables.insert(passive->Identifier, passive->Value);
        }
        // A random number stands for every RAND(), as the player draws one at loading.
        const QString random = formatGeneral(0.5, m_context.locale());

        // Section names of measurement devices that some variant key feeds; after all variants,
        // this set is used to find unfed devices.
        QSet<QString> fed;
        for (const TIniFile::Section *section : std::as_const(m_variants)) {
            const QString &name = section->name;
            // An entry whose position is at or past the count of keys ReadSection returns for the
            // section is reported as beyond the name list and not checked further.
            const int visibleKeys = int(m_schema.ReadSection(name).size());
            checkPresent(m_context, m_schema, m_shown, name, TitleKey, true, QStringLiteral("missing-value"),
                CheckTexts::MarkerShown);
            QSet<QString> seen;
            for (size_t k = 0; k < section->entries.size(); ++k) {
                const TIniFile::Entry &entry = section->entries[k];
                if (int(k) >= visibleKeys) {
                    m_report.error(m_shown, entry.line, QStringLiteral("beyond-name-list"),
                        format(CheckTexts::KeyBeyondNameList, { entry.key }));
                    continue;
                }
                if (seen.contains(entry.key.toCaseFolded()))
                    continue; // reported as a repeated key
                seen.insert(entry.key.toCaseFolded());
                // The header's key names are valid variant keys and not devices; a key that
                // differs from one of them only in case is warned about, with its proper spelling.
                if (entry.key == TitleKey || entry.key == ImageFileKey)
                    continue;
                if (entry.key.compare(TitleKey, Qt::CaseInsensitive) == 0
                    || entry.key.compare(ImageFileKey, Qt::CaseInsensitive) == 0) {
                    const QString &proper
                        = entry.key.compare(TitleKey, Qt::CaseInsensitive) == 0 ? TitleKey : ImageFileKey;
                    m_report.warning(m_shown, entry.line, QStringLiteral("variant-key-case"),
                        format(CheckTexts::VariantKeyCase, { entry.key, proper, proper }));
                    continue;
                }
                const TSchemaDevice *device = m_chapter.Devices.FindDevice(entry.key);
                if (!device) {
                    const QString code = QStringLiteral("variant-unknown-device");
                    // The nearest-name search runs only when the report shows this code, so a
                    // hidden warning costs no search.
                    const std::optional<QString> near
                        = m_report.shows(m_shown, code) ? nearestName(entry.key, m_deviceNames) : std::nullopt;
                    m_report.warning(m_shown, entry.line, code,
                        format(CheckTexts::VariantUnknownDevice,
                            { entry.key, near ? format(CheckTexts::Suggestion, { *near }) : QString() }));
                    continue;
                }
                // Only measurement devices take a value from a variant.
                if (device->kind() != DeviceKind::Measurement) {
                    m_report.warning(m_shown, entry.line, QStringLiteral("variant-not-measurement"),
                        format(CheckTexts::VariantNotMeasurement, { entry.key, className(device) }));
                    continue;
                }
                fed.insert(entry.key);
                checkValueText(m_schema.ReadString(name, entry.key, {}), entry, variables, random);
            }
        }
        // A measurement device that no variant names never gets a value from one.
        for (int i = 0; i < m_chapter.Devices.Count(); ++i) {
            const TSchemaDevice *device = m_chapter.Devices.Device(i);
            if (device->kind() == DeviceKind::Measurement && !fed.contains(device->SectionName)) {
                m_report.warning(m_shown, m_schema.SectionLine(device->SectionName),
                    QStringLiteral("unfed-measurement"), format(CheckTexts::UnfedMeasurement, { device->SectionName }));
            }
        }
    }

    // Replaces every RAND() with the given number, skips blank text, and reports text that
    // evaluateExpression rejects.
    void checkValueText(const QString &written, const TIniFile::Entry &entry, const ExpressionVariables &variables,
        const QString &random)
    {
        QString text = written;
        text.replace(QLatin1String("RAND()"), random);
        if (text.trimmed().isEmpty())
            return;
        const ExpressionResult result = evaluateExpression(text, variables, m_context.locale());
        if (result.ok())
            return;
        // These depend on the values the student sets; the rest never evaluate.
        if (result.error == Texts::ExpressionDivisionByZero || result.error == Texts::ExpressionNotFinite) {
            // For example, "10/R" with passive R starting at 0 divides by zero only with the
            // starting values, so it is a warning, while a syntax error stays an error; both
            // messages quote the text as written, with RAND() still in it.
            m_report.warning(m_shown, entry.line, QStringLiteral("bad-value-text"),
                format(CheckTexts::BadValueTextAtStart, { written, entry.key, result.error }));
        } else {
            m_report.error(m_shown, entry.line, QStringLiteral("bad-value-text"),
                format(CheckTexts::BadValueText, { written, entry.key, result.error }));
        }
    }

    // A picture the schema shows: its file name, the line of its ImageFile key, and its size once
    // probed, left empty when the file is not found or cannot be sized.
    struct Picture
    {
        QString name;
        int line = 0;
        std::optional<QSize> size;
    };

    void checkPictures()
    {
        // start is null when StartFrom is empty or names no variant; in both cases the header
        // picture is checked.
        const TSchemeVariant *start
            = m_chapter.StartFrom.isEmpty() ? nullptr : m_chapter.Variants.FindVariant(m_chapter.StartFrom);
        QList<Picture> shown;
        // The header's picture shows only while no variant has been activated.
        if (!start && m_header) {
            // checkPresent's result decides whether a picture joins the list, so a missing name is
            // reported there and never probed.
            if (checkPresent(m_context, m_schema, m_shown, m_header->name, ImageFileKey, true,
                    QStringLiteral("missing-value"), CheckTexts::PictureWillNotLoad, true))
                shown.append({ m_chapter.Schema->ReadString(m_header->name, ImageFileKey, {}),
                    m_schema.KeyLine(m_header->name, ImageFileKey), {} });
        }
        for (const TIniFile::Section *section : std::as_const(m_variants)) {
            if (checkPresent(m_context, m_schema, m_shown, section->name, ImageFileKey, true,
                    QStringLiteral("missing-value"), CheckTexts::PictureWillNotLoad, true))
                shown.append({ m_schema.ReadString(section->name, ImageFileKey, {}),
                    m_schema.KeyLine(section->name, ImageFileKey), {} });
        }
        // Probes are cached by file name, so a picture that several variants share is looked up
        // and reported once, and every entry still gets its size.
        QHash<QString, std::optional<QSize>> probed;
        for (Picture &picture : shown) {
            if (probed.contains(picture.name)) {
                picture.size = probed.value(picture.name);
                continue;
            }
            picture.size = probe(picture);
            probed.insert(picture.name, picture.size);
        }
        for (int i = 0; i < m_chapter.Devices.Count(); ++i) {
            const TSchemaDevice *device = m_chapter.Devices.Device(i);
            for (const Picture &picture : std::as_const(shown)) {
                if (!picture.size)
                    continue;
                const QSize size = *picture.size;
                // Only the top-left corner is tested: on a picture 800 wide, a device at Left 800
                // is off it and one at 799 is not. break keeps this to one warning per device,
                // naming the first picture it falls off.
                if (device->Left < 0 || device->Top < 0 || device->Left >= size.width()
                    || device->Top >= size.height()) {
                    m_report.warning(m_shown, keyOrSectionLine(m_schema, device->SectionName, keys::device::Left.name),
                        QStringLiteral("device-off-picture"),
                        format(CheckTexts::DeviceOffPicture,
                            { device->SectionName, qint64(device->Left), qint64(device->Top), picture.name,
                                qint64(size.width()), qint64(size.height()) }));
                    break;
                }
            }
        }
    }

    std::optional<QSize> probe(const Picture &picture)
    {
        const std::optional<QString> path
            = m_context.findFile(picture.name, m_shown, picture.line, CheckTexts::WhatPicture);
        // When the file is not found or the setup has no picture probe, no size is known, and
        // device positions are not tested against this picture.
        if (!path || !m_context.setup().pictureProbe)
            return std::nullopt;
        const PictureProbeResult result = m_context.setup().pictureProbe(*path, picture.name);
        // A found file that the probe cannot size is an error; the empty size also skips the
        // position tests for it.
        if (!result.size) {
            m_report.error(m_shown, picture.line, QStringLiteral("bad-picture"),
                format(CheckTexts::BadPicture, { picture.name, result.error }));
        }
        return result.size;
    }

    CheckContext &m_context;
    CheckReport &m_report;
    const TExperimentChapter &m_chapter;
    const TIniFile &m_schema;
    const QString m_shown;
    // Null until run finds a header section.
    const TIniFile::Section *m_header = nullptr;
    // Filled by run's sorting; the header, variant and device checks each walk their own list.
    QList<const TIniFile::Section *> m_variants;
    QList<const TIniFile::Section *> m_devices;
    // Section names of the chapter's devices, used for nearest-name suggestions.
    QStringList m_deviceNames;
};

} // namespace

void checkExperiment(CheckContext &context, const TIniFile &descriptor, const QString &descriptorShown,
    const TExperimentChapter &chapter)
{
    const QString &key = keys::experiment::SchemaFile.name;
    if (!descriptor.ValueExists(chapter.SectionName, key) || chapter.SchemaFile.isEmpty())
        return; // the descriptor's checks report the missing name
    const int line = descriptor.KeyLine(chapter.SectionName, key);
    const std::optional<QString> path
        = context.findFile(chapter.SchemaFile, descriptorShown, line, CheckTexts::WhatSchema);
    // firstVisit is given "schema:" plus the path, so a schema that several experiments name is
    // checked only on its first visit.
    if (!path || !context.firstVisit(QStringLiteral("schema:") + *path))
        return;
    // A schema without sections, or one read as binary, is reported at the descriptor's SchemaFile
    // line, and nothing in it is checked.
    if (chapter.Schema->AllSections().empty() || chapter.Schema->IsBinary()) {
        context.report().error(descriptorShown, line, QStringLiteral("missing-section"),
            format(CheckTexts::SchemaWithoutSections, { chapter.SchemaFile }));
        return;
    }
    // Findings inside the schema are reported under the schema's own shown name, not the
    // descriptor's.
    SchemaCheck(context, chapter, context.shownName(*path)).run();
}

} // namespace kelvo::check
