/*
 * Turns a loaded lab work into JSON: header texts and both selection indices, then one object per
 * chapter from chapterToJson. That function writes the fields every chapter has, including CanOpen
 * as the access rule gives it at that moment, then switches on kind() to add the fields of its
 * class. Experiment chapters nest arrays of device and variant objects. Names come from the key
 * table where a descriptor key exists; run-time state such as Passed, AttemptCount or
 * CurrentVariant uses literal names.
 */
#include "labwork/LabWorkJson.h"

#include "labwork/ExperimentChapter.h"
#include "labwork/InfoChapter.h"
#include "labwork/LabWork.h"
#include "labwork/LabWorkKeys.h"
#include "labwork/TaskChapter.h"

#include <QJsonArray>

namespace kelvo {

namespace {

// Each byte goes out unsigned: a byte 0xC8 becomes 200 rather than the -56 a plain char could
// give.
QJsonArray identifiers(const QByteArray &bytes)
{
    QJsonArray list;
    for (const char b : bytes)
        list.append(int(quint8(b)));
    return list;
}

void addInformation(QJsonObject &json, const TInfoChapter &chapter)
{
    // Only the document's name is written, not its content.
    json.insert(keys::information::Document.name, chapter.Document);
}

void addExamination(QJsonObject &json, const TTaskChapter &chapter)
{
    // Answers, AttemptCount and RightCount have no descriptor key, so they are named by literals.
    json.insert(QStringLiteral("Answers"), QJsonArray::fromStringList(chapter.Answers));
    json.insert(keys::examination::Questions.name, chapter.Questions);
    json.insert(keys::examination::Heading.name, chapter.Heading);
    json.insert(keys::examination::Attempts.name, chapter.Attempts);
    json.insert(keys::examination::MessageStyle.name, chapter.MessageStyle);
    json.insert(QStringLiteral("AttemptCount"), chapter.AttemptCount);
    json.insert(QStringLiteral("RightCount"), chapter.RightCount);
}

// Fields every device has come first; the Value key of the passive table is written for every
// device, not only passive ones.
QJsonObject deviceToJson(const TSchemaDevice &device)
{
    QJsonObject json;
    json.insert(keys::device::Class.name, deviceClassName(device.kind()));
    json.insert(QStringLiteral("SectionName"), device.SectionName);
    json.insert(keys::device::Title.name, device.Title);
    json.insert(keys::device::Unit.name, device.Unit);
    json.insert(keys::passive::Value.name, device.Value);
    json.insert(keys::device::Left.name, device.Left);
    json.insert(keys::device::Top.name, device.Top);
    json.insert(keys::device::Width.name, device.Width);
    json.insert(keys::device::Height.name, device.Height);
    // The static casts rely on kind() naming the object's class; a kind not listed in the switch
    // adds no further fields.
    switch (device.kind()) {
    case DeviceKind::Measurement:
        json.insert(QStringLiteral("ValueText"), static_cast<const TMeasurementDevice &>(device).ValueText);
        break;
    case DeviceKind::Passive: {
        const auto &passive = static_cast<const TPassiveDevice &>(device);
        json.insert(keys::passive::Identifier.name, passive.Identifier);
        json.insert(keys::passive::Min.name, passive.Min);
        json.insert(keys::passive::Max.name, passive.Max);
        json.insert(keys::passive::Ajustable.name, passive.Ajustable);
        break;
    }
    case DeviceKind::Area:
        json.insert(keys::area::Hint.name, static_cast<const TAreaDevice &>(device).Hint);
        break;
    }
    return json;
}

QJsonObject variantToJson(const TSchemeVariant &variant)
{
    QJsonObject json;
    json.insert(QStringLiteral("SectionName"), variant.SectionName);
    json.insert(keys::variant::Title.name, variant.Title);
    json.insert(keys::variant::ImageFile.name, variant.ImageFile);
    // The variant's value lines are written as a plain array of strings.
    json.insert(QStringLiteral("Values"), QJsonArray::fromStringList(variant.Values));
    return json;
}

void addExperiment(QJsonObject &json, const TExperimentChapter &chapter)
{
    json.insert(keys::experiment::SchemaFile.name, chapter.SchemaFile);
    json.insert(QStringLiteral("SchemaTitle"), chapter.SchemaTitle);
    json.insert(keys::schema::ImageFile.name, chapter.ImageFile);
    // The linked chapter's identifier is written as a number.
    json.insert(keys::experiment::LinkedChapter.name, int(chapter.LinkedChapter));
    json.insert(keys::schema::StartFrom.name, chapter.StartFrom);
    json.insert(QStringLiteral("CurrentVariant"), chapter.CurrentVariant);
    QJsonArray devices;
    // Devices and variants keep their list order.
    for (int i = 0; i < chapter.Devices.Count(); ++i)
        devices.append(deviceToJson(*chapter.Devices.Device(i)));
    json.insert(QStringLiteral("Devices"), devices);
    QJsonArray variants;
    for (int i = 0; i < chapter.Variants.Count(); ++i)
        variants.append(variantToJson(*chapter.Variants.Variant(i)));
    json.insert(QStringLiteral("Variants"), variants);
}

} // namespace

QJsonObject chapterToJson(const TLabWork &labWork, int index)
{
    // The chapter is dereferenced without a range check, so index must name an existing chapter.
    const TChapter *chapter = labWork.Chapters().Items(index);
    QJsonObject json;
    json.insert(QStringLiteral("Class"), chapterClassName(chapter->kind()));
    json.insert(QStringLiteral("SectionName"), chapter->SectionName);
    json.insert(keys::chapter::Title.name, chapter->Title);
    json.insert(keys::chapter::Identifier.name, int(chapter->Identifier));
    json.insert(keys::chapter::RequiredChapters.name, identifiers(chapter->RequiredChapters));
    json.insert(QStringLiteral("Passed"), chapter->Passed);
    // CanOpen depends on the Passed flags of the other chapters at the moment of the dump.
    json.insert(QStringLiteral("CanOpen"), labWork.CanOpen(index));
    // The casts rely on kind() matching the object's class; a kind outside the switch gets only
    // the common fields.
    switch (chapter->kind()) {
    case ChapterKind::Info:
        addInformation(json, static_cast<const TInfoChapter &>(*chapter));
        break;
    case ChapterKind::Task:
        addExamination(json, static_cast<const TTaskChapter &>(*chapter));
        break;
    case ChapterKind::Experiment:
        addExperiment(json, static_cast<const TExperimentChapter &>(*chapter));
        break;
    }
    return json;
}

QJsonObject labWorkToJson(const TLabWork &labWork)
{
    QJsonObject json;
    json.insert(keys::header::Title.name, labWork.Title);
    json.insert(keys::header::Author.name, labWork.Author);
    json.insert(keys::header::Description.name, labWork.Description);
    json.insert(QStringLiteral("CurrentIndex"), labWork.CurrentIndex);
    json.insert(QStringLiteral("ReturnIndex"), labWork.ReturnIndex);
    QJsonArray chapters;
    // Each chapter gets its index rather than its object, so chapterToJson can ask the lab work
    // for CanOpen.
    for (int i = 0; i < labWork.Chapters().Count(); ++i)
        chapters.append(chapterToJson(labWork, i));
    json.insert(QStringLiteral("Chapters"), chapters);
    return json;
}

} // namespace kelvo
