/*
 * Builds an experiment chapter. It reads its keys, opens the schema file through the lab folder,
 * loads variants and then devices, activates the start variant and evaluates the measurement
 * values. A device is made from the class key of each schema section that is neither the header
 * nor a variant section. ActivateVariant copies a variant's value texts into the measurement
 * devices, and Recalculate turns those texts into values, with the passive devices serving as
 * variables. An error in a value text is reported once per distinct text for the chapter's life.
 */
#include "labwork/ExperimentChapter.h"

#include "labwork/KindCast.h"
#include "labwork/LabWorkKeys.h"
#include "labwork/ModelMessages.h"
#include "labwork/SchemaFiles.h"
#include "labwork/ValueExpression.h"
#include "platform/IniFile.h"
#include "platform/LabFolder.h"
#include "text/Localization.h"

#include <algorithm>

namespace kelvo {

namespace {

// The class key must match exactly, letter case counting; any other key, an empty one included,
// gives no device.
std::unique_ptr<TSchemaDevice> createDevice(const QString &kind, const TIniFile &schema, const QString &section)
{
    namespace classes = kelvo::keys::device;
    if (kind == classes::Measurement)
        return std::make_unique<TMeasurementDevice>(schema, section);
    if (kind == classes::Passive)
        return std::make_unique<TPassiveDevice>(schema, section);
    if (kind == classes::Area)
        return std::make_unique<TAreaDevice>(schema, section);
    return nullptr;
}

// The schema file as the lab folder resolves it; a name it cannot find (or one that climbs out
// of the folder), and a file too large to read, read as a file without sections: the chapter has
// no devices and no variants, and loading goes on.
std::shared_ptr<const TIniFile> openSchema(
    const kelvo::LabFolder &folder, const QString &name, kelvo::SchemaFiles *schemaFiles)
{
    const QString path = folder.resolve(name).value_or(QString());
    // With the load's shared schema files, experiments naming the same file get the same reader;
    // without them a local set opens the file for this chapter alone.
    if (schemaFiles)
        return schemaFiles->open(path);
    kelvo::SchemaFiles own;
    return own.open(path);
}

} // namespace

TExperimentChapter::TExperimentChapter(const QString &sectionName, const TIniFile *iniFile,
    const kelvo::LabFolder &folder, kelvo::SchemaFiles *schemaFiles)
    : TChapter(sectionName, iniFile, folder)
{
    SchemaFile = kelvo::readKey(*IniFile, SectionName, kelvo::keys::experiment::SchemaFile);
    LinkedChapter = quint8(kelvo::readKey(*IniFile, SectionName, kelvo::keys::experiment::LinkedChapter));
    // SchemaFile has to be read first, since the schema is opened by that name.
    Schema = openSchema(Folder, SchemaFile, schemaFiles);

    namespace header = kelvo::keys::schema;
    ImageFile = kelvo::readKey(*Schema, header::Section, header::ImageFile);
    SchemaTitle = kelvo::readKey(*Schema, header::Section, header::Title);
    StartFrom = kelvo::readKey(*Schema, header::Section, header::StartFrom);

    // Variants are read before the devices and activated after them: activation needs the devices.
    Variants.LoadVariants(*Schema);
    loadDevices();

    // Activation is tried only for a start name that is neither empty nor equal to
    // Texts::ErrorReadingChapter; a name with no matching variant is reported.
    if (!StartFrom.isEmpty() && StartFrom != Texts::ErrorReadingChapter && !ActivateVariant(StartFrom))
        kelvo::reportActivationError(Texts::ActivationError);
    // The page recalculates before it shows anything; doing it here as well gives headless runs
    // the values, and the author the reports, without a window.
    Recalculate();
}

TExperimentChapter::~TExperimentChapter()
{
    Devices.Clear();
    Variants.Clear();
}

void TExperimentChapter::loadDevices()
{
    QStringList sections = Schema->ReadSections();
    // Only the first section whose name matches the header name, letter case aside, is removed;
    // every other section is either a variant or a device.
    const auto header = std::find_if(sections.cbegin(), sections.cend(),
        [](const QString &name) { return name.compare(kelvo::keys::schema::Section, Qt::CaseInsensitive) == 0; });
    if (header != sections.cend())
        sections.erase(header);

    for (const QString &section : std::as_const(sections)) {
        // Variant sections were already read by LoadVariants and are not devices.
        if (isVariantSection(section))
            continue;
        const QString kind = kelvo::readKey(*Schema, section, kelvo::keys::device::Class);
        // Devices are added in ReadSections order, which gives each device the index the page's
        // controls use.
        Devices.Add(createDevice(kind, *Schema, section));
    }
}

bool TExperimentChapter::ActivateVariant(const QString &name)
{
    const TSchemeVariant *variant = Variants.FindVariant(name);
    if (!variant)
        return false;
    // The variant's picture replaces the schema's one, even when the variant's is empty.
    ImageFile = variant->ImageFile;
    for (const QString &line : variant->Values) {
        // The device name is the text before the first "="; a line without one gives indexOf -1,
        // and left(-1) is the whole line.
        const QString deviceName = line.left(line.indexOf(QLatin1Char('=')));
        // Only measurement devices take value texts; a line naming a passive or area device is
        // passed over.
        if (auto *device = kindCast<TMeasurementDevice>(Devices.FindDevice(deviceName))) {
            // When ValueFor gives nothing for the name, the device keeps the text it had.
            if (const std::optional<QString> value = variant->ValueFor(deviceName))
                device->ValueText = *value;
        }
    }
    // CurrentVariant changes only when the variant exists.
    CurrentVariant = name;
    return true;
}

void TExperimentChapter::Recalculate()
{
    kelvo::ExpressionVariables variables;
    // The first pass collects the passive devices, so a measurement text can name any of them,
    // whatever the device order.
    for (int i = 0; i < Devices.Count(); ++i) {
        if (const auto *passive = kindCast<const TPassiveDevice>(Devices.Device(i)))
            variables.insert(passive->Identifier, passive->Value);
    }
    for (int i = 0; i < Devices.Count(); ++i) {
        auto *device = kindCast<TMeasurementDevice>(Devices.Device(i));
        if (!device)
            continue;
        // Cleared first, so a text that now evaluates, or is blank, shows no error left over from
        // an earlier pass.
        device->ValueError.clear();
        if (device->ValueText.trimmed().isEmpty())
            continue;
        const kelvo::ExpressionResult result = kelvo::evaluateExpression(device->ValueText, variables);
        if (result.ok()) {
            device->Value = result.value;
            continue;
        }
        device->ValueError = result.error;
        // The set is keyed on the text alone: the same wrong text in another device of this
        // chapter still sets that device's ValueError but is not reported again.
        if (!m_reportedTexts.contains(device->ValueText)) {
            m_reportedTexts.insert(device->ValueText);
            kelvo::reportValueTextError({ SectionName, device->SectionName, device->ValueText, result.error });
        }
    }
}

} // namespace kelvo
