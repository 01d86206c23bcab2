/*
 * Builds schema devices from one section of a schema file. The base constructor reads title,
 * position, size and unit, and each kind's constructor then reads its own keys from the same
 * section. Value starts at 0, and only a passive device reads it from the file.
 */
#include "labwork/SchemaDevice.h"

#include "labwork/LabWorkKeys.h"
#include "platform/IniFile.h"

namespace kelvo {

TSchemaDevice::TSchemaDevice(const TIniFile &schema, const QString &sectionName)
    : SectionName(sectionName)
{
    namespace keys = kelvo::keys::device;
    Title = kelvo::readKey(schema, SectionName, keys::Title);
    Left = kelvo::readKey(schema, SectionName, keys::Left);
    Top = kelvo::readKey(schema, SectionName, keys::Top);
    Width = kelvo::readKey(schema, SectionName, keys::Width);
    Height = kelvo::readKey(schema, SectionName, keys::Height);
    Unit = kelvo::readKey(schema, SectionName, keys::Unit);
    Value = 0;
}

TSchemaDevice::~TSchemaDevice() = default;

QString deviceClassName(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::Measurement:
        return QStringLiteral("TMeasurementDevice");
    case DeviceKind::Passive:
        return QStringLiteral("TPassiveDevice");
    case DeviceKind::Area:
        return QStringLiteral("TAreaDevice");
    }
    // Every kind returns inside the switch, so this return is there only for compilers that want a
    // value on every path.
    Q_UNREACHABLE();
    return {};
}

TMeasurementDevice::TMeasurementDevice(const TIniFile &schema, const QString &sectionName)
    : TSchemaDevice(schema, sectionName)
{
}

TPassiveDevice::TPassiveDevice(const TIniFile &schema, const QString &sectionName)
    : TSchemaDevice(schema, sectionName)
{
    namespace keys = kelvo::keys::passive;
    // Read first, because it decides whether Min and Max are read at all.
    Ajustable = kelvo::readKey(schema, SectionName, keys::Ajustable);
    Identifier = kelvo::readKey(schema, SectionName, keys::Identifier);
    // Replaces the 0 that the base constructor set.
    Value = kelvo::readKey(schema, SectionName, keys::Value);
    // A device that is not adjustable keeps Min and Max at 0, whatever its section holds.
    if (Ajustable) {
        Max = kelvo::readKey(schema, SectionName, keys::Max);
        Min = kelvo::readKey(schema, SectionName, keys::Min);
    }
}

TAreaDevice::TAreaDevice(const TIniFile &schema, const QString &sectionName)
    : TSchemaDevice(schema, sectionName)
{
    Hint = kelvo::readKey(schema, SectionName, kelvo::keys::area::Hint);
}

} // namespace kelvo
