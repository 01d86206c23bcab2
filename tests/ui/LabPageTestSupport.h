#pragma once

#include "common/TestSupport.h"
#include "ui/BitButton.h"
#include "ui/DescriptionStrip.h"
#include "ui/LabPage.h"
#include "ui/SchemaImage.h"
#include "ui/VariantButton.h"

#include <QLabel>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace kelvo::test {

// The laboratory page's widgets, found by their object names.
inline QLabel *labTitleOf(const TLabPage &page)
{
    return widgetNamed<QLabel>(page, QStringLiteral("lbLabTitle"));
}

// The client area of the work field: the parent of the picture and of every control a build makes.
inline QWidget *workFieldOf(const TLabPage &page)
{
    return widgetNamed<QWidget>(page, QStringLiteral("panWorkfield"));
}

inline TSchemaImage *schemaImageOf(const TLabPage &page)
{
    return widgetNamed<TSchemaImage>(page, QStringLiteral("imgSchema"));
}

inline TDescriptionStrip *descriptionStripOf(const TLabPage &page)
{
    return widgetNamed<TDescriptionStrip>(page, QStringLiteral("panDescription"));
}

inline TBitButton *infoButtonOf(const TLabPage &page)
{
    return widgetNamed<TBitButton>(page, QStringLiteral("btInfo"));
}

inline TBitButton *menuButtonOf(const TLabPage &page)
{
    return widgetNamed<TBitButton>(page, QStringLiteral("btStop"));
}

// The control made for the device of that index in the chapter's list; none when it has none.
inline QWidget *deviceControlOf(const TLabPage &page, int index)
{
    return page.findChild<QWidget *>(QStringLiteral("Device%1").arg(index));
}

// The device controls of the last build, in the order of the chapter's devices.
inline std::vector<QWidget *> deviceControlsOf(const TLabPage &page)
{
    static const QRegularExpression name(QStringLiteral("^Device(\\d+)$"));
    const QList<QWidget *> found = page.findChildren<QWidget *>(name);
    std::vector<QWidget *> controls(found.cbegin(), found.cend());
    const auto index = [](const QWidget *control) { return name.match(control->objectName()).captured(1).toInt(); };
    std::sort(controls.begin(), controls.end(),
        [&index](const QWidget *left, const QWidget *right) { return index(left) < index(right); });
    return controls;
}

// The variant buttons in the order of the variants; none when there are fewer than two.
inline std::vector<TVariantButton *> variantButtonsOf(const TLabPage &page)
{
    std::vector<TVariantButton *> buttons;
    while (auto *button = page.findChild<TVariantButton *>(QStringLiteral("VariantButton%1").arg(buttons.size())))
        buttons.push_back(button);
    return buttons;
}

// The variant button lit as the current variant (as a screen reader is told), or none.
inline TVariantButton *currentVariantOf(const TLabPage &page)
{
    const std::vector<TVariantButton *> buttons = variantButtonsOf(page);
    const auto current
        = std::find_if(buttons.cbegin(), buttons.cend(), [](const TVariantButton *button) { return button->Current; });
    return current == buttons.cend() ? nullptr : *current;
}

} // namespace kelvo::test
