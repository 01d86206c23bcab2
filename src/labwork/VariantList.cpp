/*
 * Takes from a schema every section whose name begins with "__" and appends one TSchemeVariant per
 * section, in the order ReadSections gives them.
 */
#include "labwork/VariantList.h"

#include "platform/IniFile.h"

namespace kelvo {

bool isVariantSection(const QString &sectionName)
{
    return sectionName.startsWith(QLatin1String("__"));
}

void TVariantList::LoadVariants(const TIniFile &schema)
{
    for (const QString &name : schema.ReadSections()) {
        if (isVariantSection(name))
            Add(std::make_unique<TSchemeVariant>(schema, name));
    }
}

} // namespace kelvo
