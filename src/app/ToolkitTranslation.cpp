/*
 * Installs Qt's own Russian translations for a Russian locale, returning whether they were loaded
 * and installed.
 */
#include "app/ToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kelvo {

bool installToolkitTranslation(const QLocale &locale)
{
    if (locale.language() != QLocale::Russian)
        return false;
    // Parented to the application instance, which must already exist. It is deleted again if
    // loading or installing fails.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace kelvo
