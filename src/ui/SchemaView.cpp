/*
 * Builds and runs the laboratory schema. The constructor lays out a captioned panel with a sunken
 * frame whose client area, the work field, holds the picture control and a hidden description
 * strip of two lines. build() loads the chapter's picture through the cache, centres it, and makes
 * a control per device at the device's coordinates offset by the picture's corner, plus the
 * variant buttons; each control's Tag is its device's index in m_chapter. Handlers wired to the
 * controls run inside guarded(). Pointer moves over the picture or the bare work field hide the
 * strip; moves over an area or a failed measurement show it, and CurrentShape or CurrentFailure
 * records which.
 */
#include "ui/SchemaView.h"

#include "labwork/ExperimentChapter.h"
#include "labwork/KindCast.h"
#include "pictures/PictureLimits.h"
#include "platform/TextFormat.h"
#include "text/Localization.h"
#include "ui/AccessibleControls.h"
#include "ui/Anchors.h"
#include "ui/CaptionBar.h"
#include "ui/DescriptionStrip.h"
#include "ui/DeviceControls.h"
#include "ui/DeviceDlg.h"
#include "ui/GuardedCall.h"
#include "ui/SchemaImage.h"
#include "ui/VariantButton.h"
#include "ui/WidgetLook.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace kelvo {

namespace {

constexpr Qt::Edges AllEdges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

// Every variant button is 70 by 60; its caption must fit 70 - 2 * 4 = 62 pixels.
constexpr int VariantButtonWidth = 70;
constexpr int VariantButtonHeight = 60;
constexpr int VariantCaptionMargin = 4;

// A device's coordinate plus the picture's offset, held to the coordinates a widget can take
// (a schema file may give any 32-bit number).
int placeOnField(qint32 coordinate, int offset)
{
    // The sum is taken in 64 bits so it cannot overflow: a coordinate of 2147483647 plus an offset
    // of 10 gives 2147483657, which is held to QWIDGETSIZE_MAX.
    return int(std::clamp(qint64(coordinate) + offset, qint64(-QWIDGETSIZE_MAX), qint64(QWIDGETSIZE_MAX)));
}

int sizeOnField(qint32 length)
{
    // A negative length becomes 0, so the control is made with an empty size.
    return qBound(0, length, QWIDGETSIZE_MAX);
}

QLabel *makeDescriptionLine(QWidget *parent, int top, const QFont &font, const QString &name)
{
    auto *line = new QLabel(parent);
    line->setObjectName(name);
    line->setGeometry(6, top, 639, 23);
    // Plain text, so characters in a hint are never read as markup.
    line->setTextFormat(Qt::PlainText);
    line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    line->setFont(font);
    // Anchored to the left, top and right, so the line widens with the strip.
    anchor(line, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    return line;
}

} // namespace

SchemaView::SchemaView(QWidget *parent)
    : QFrame(parent)
    // Room for the picture shown and one more of the largest size: switching back and forth
    // between two variants decodes nothing again.
    , m_pictures(2 * kelvo::pictures::MaxPicturePixels)
{
    setObjectName(QStringLiteral("panSchema"));
    setGeometry(6, 9, 761, 394);
    stylePanel(this, Bevel::Raised);
    anchor(this, AllEdges);
    m_captionLabel
        = makeCaptionBar(this, QRect(7, 8, 747, 20), Texts::SchemaCaption, QStringLiteral("lbSchemaCaption"));

    m_workFieldFrame = new QFrame(this);
    m_workFieldFrame->setObjectName(QStringLiteral("panWorkfieldFrame"));
    m_workFieldFrame->setGeometry(8, 32, 745, 354);
    m_workFieldFrame->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    anchor(m_workFieldFrame, AllEdges);

    const int border = m_workFieldFrame->frameWidth();
    m_workField = new QWidget(m_workFieldFrame);
    m_workField->setObjectName(QStringLiteral("panWorkfield"));
    // The work field fills the frame less its frame width on each side.
    m_workField->setGeometry(m_workFieldFrame->rect().adjusted(border, border, -border, -border));
    kelvo::setColours(m_workField, colour(Colour::WorkField));
    // Tracking delivers move events without a button held, and the filter turns them into
    // imgSchemaMouseMove.
    m_workField->setMouseTracking(true);
    m_workField->installEventFilter(this);
    anchor(m_workField, AllEdges);

    m_schemaImage = new TSchemaImage(m_workField);
    m_schemaImage->setObjectName(QStringLiteral("imgSchema"));
    m_schemaImage->setMouseTracking(true);
    m_schemaImage->installEventFilter(this);

    m_descriptionStrip = new TDescriptionStrip(m_workField);
    m_descriptionStrip->setObjectName(QStringLiteral("panDescription"));
    m_descriptionStrip->setGeometry(6, 290, 655, 51);
    m_descriptionStrip->setFont(pixelFont(QStringLiteral("Tahoma"), 19, true));
    kelvo::setColours(m_descriptionStrip, colour(Colour::DescriptionStrip), colour(Colour::DescriptionText));
    // Hidden until a hint or a failed measurement is shown.
    m_descriptionStrip->hide();
    kelvo::tellAsText(m_descriptionStrip);
    anchor(m_descriptionStrip, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
    // The upper line, bold 19 pixels at top 4, takes a hint's headline or the failure title; the
    // lower line, 13 pixels at top 26, takes the rest.
    m_upperLine = makeDescriptionLine(
        m_descriptionStrip, 4, pixelFont(QStringLiteral("Tahoma"), 19, true), QStringLiteral("lbDescr1"));
    m_lowerLine = makeDescriptionLine(
        m_descriptionStrip, 26, pixelFont(QStringLiteral("Tahoma"), 13), QStringLiteral("lbDescr2"));
}

SchemaView::~SchemaView()
{
    // QWidget's destructor deletes the controls after this part of the view is gone; the focus
    // leaving one of them then must not reach the view's handlers.
    const QList<QWidget *> controls = findChildren<QWidget *>();
    for (QWidget *control : controls)
        control->disconnect(this);
}

void SchemaView::setDeviceDialog(TDeviceDlg *dialog)
{
    m_dialog = dialog;
}

void SchemaView::clear()
{
    CurrentShape = nullptr;
    clearBuild();
    m_chapter = nullptr;
    m_pictures.clear();
}

TDeviceDlg *SchemaView::deviceDialog()
{
    // A dialog given through setDeviceDialog wins; otherwise one is made once, as a child of the
    // view, and kept.
    if (m_dialog)
        return m_dialog;
    if (!m_ownDialog)
        m_ownDialog = new TDeviceDlg(this);
    return m_ownDialog;
}

void SchemaView::guarded(const std::function<void()> &handler)
{
    // A handler that raises an error has its message sent out as errorRaised instead of leaving
    // the event handler.
    callGuarded(handler, [this](const QString &message) { Q_EMIT errorRaised(message); });
}

void SchemaView::clearBuild()
{
    // Reset first, as it may point at an edit deleted below; CurrentShape is left to the callers,
    // which reset it themselves.
    CurrentFailure = nullptr;
    for (QWidget *&control : DeviceControls) {
        delete control;
        control = nullptr;
    }
    DeviceControls.clear();
    for (TVariantButton *button : VariantButtons)
        delete button;
    VariantButtons.clear();
    CurrentVariantButton = nullptr;
}

bool SchemaView::build(TExperimentChapter *chapter)
{
    // Both are reset even when there is no chapter, so the hint area is forgotten either way.
    CurrentShape = nullptr;
    CurrentFailure = nullptr;
    if (!chapter)
        return false;
    // The old controls go before the picture loads, so a picture that fails leaves no build
    // behind.
    clearBuild();
    m_chapter = chapter;

    // A picture that cannot be loaded stops the build here, with the last picture still shown.
    m_schemaImage->setPicture(m_pictures.load(chapter->Folder, chapter->ImageFile));

    // Centred on the work field's outer size, as the picture control is placed in its client area.
    const QSize outer = m_workFieldFrame->size();
    // Example: a frame of 745 by 354 and a picture of 600 by 300 give left (745 - 600) / 2 = 72
    // (the half pixel is dropped) and top 27; a picture wider than the frame gets a negative left.
    const int left = (outer.width() - m_schemaImage->width()) / 2;
    const int top = (outer.height() - m_schemaImage->height()) / 2;
    m_schemaImage->move(left, top);

    const std::vector<QWidget *> edits = buildDeviceControls(*chapter, QPoint(left, top));
    buildVariantButtons(*chapter);

    // Edits, the strip and buttons stand above the picture, the labels and the frames, in the
    // order they were made.
    m_descriptionStrip->raise();
    for (QWidget *edit : edits)
        edit->raise();
    for (TVariantButton *button : VariantButtons)
        button->raise();
    return true;
}

std::vector<QWidget *> SchemaView::buildDeviceControls(const TExperimentChapter &chapter, QPoint picture)
{
    const int count = chapter.Devices.Count();
    // One entry per device, all null to begin with, so entry i always belongs to device i even
    // when a device gets no control.
    DeviceControls.assign(size_t(count), nullptr);
    std::vector<QWidget *> edits;
    for (int i = 0; i < count; ++i) {
        const TSchemaDevice *device = chapter.Devices.Device(i);
        const QPoint at(placeOnField(device->Left, picture.x()), placeOnField(device->Top, picture.y()));
        QWidget *control = makeDeviceControl(*device, i, at);
        // A device of no known kind gets no control; its entry stays null.
        if (!control)
            continue;
        control->setObjectName(QStringLiteral("Device%1").arg(i));
        if (qobject_cast<TDevEdit *>(control))
            edits.push_back(control);
        control->show();
        DeviceControls[size_t(i)] = control;
    }
    return edits;
}

QWidget *SchemaView::makeDeviceControl(const TSchemaDevice &device, int index, QPoint at)
{
    // The first kind that matches decides the control: passive devices get a label, measurements
    // an edit, areas a shape.
    if (kindCast<const TPassiveDevice>(&device)) {
        auto *label = new TDevLabel(m_workField);
        label->ApplyProperties();
        label->move(at);
        // Read back by setDeviceValue to find the device again.
        label->Tag = index;
        connect(label, &TDevLabel::clicked, this, [this, label] { guarded([this, label] { DeviceClick(label); }); });
        connectDeviceKeys(label, true);
        return label;
    }
    if (kindCast<const TMeasurementDevice>(&device)) {
        auto *edit = new TDevEdit(m_workField);
        edit->ApplyProperties();
        edit->move(at);
        // The width comes from the device; the height stays as ApplyProperties left it.
        edit->resize(sizeOnField(device.Width), edit->height());
        edit->Tag = index;
        connect(
            edit, &TDevEdit::mouseMoved, this, [this](TDevEdit *sender) { guarded([&] { MeasurementMove(sender); }); });
        connectDeviceKeys(edit, true);
        return edit;
    }
    if (const auto *area = kindCast<const TAreaDevice>(&device)) {
        auto *shape = new TDevShape(m_workField);
        shape->ApplyProperties();
        shape->setGeometry(at.x(), at.y(), sizeOnField(device.Width), sizeOnField(device.Height));
        shape->Hint = area->Hint;
        shape->Tag = index;
        connect(shape, &TDevShape::mouseMoved, this,
            [this](TDevShape *sender, Qt::KeyboardModifiers modifiers, QPoint position) {
                guarded([&] { DeviceMove(sender, modifiers, position); });
            });
        // Reachable by Tab only with a hint other than a bare "|" and a non-empty size: "Lamp" or
        // "Lamp|" is reachable, "|" or an area of width 0 is not.
        connectDeviceKeys(shape, !shape->Hint.isEmpty() && shape->Hint != u"|" && !shape->size().isEmpty());
        return shape;
    }
    return nullptr;
}

void SchemaView::buildVariantButtons(const TExperimentChapter &chapter)
{
    const int variants = chapter.Variants.Count();
    // A single variant has nothing to switch to, so none gets a button.
    if (variants < 2)
        return;
    const QSize client = m_workField->size();
    for (int i = 0; i < variants; ++i) {
        const TSchemeVariant *variant = chapter.Variants.Variant(i);
        auto *button = new TVariantButton(variant->Title, variant->SectionName, m_workField);
        button->setObjectName(QStringLiteral("VariantButton%1").arg(i));
        // The lit button is the one whose section name is the chapter's current variant.
        const bool current = variant->SectionName == chapter.CurrentVariant;
        setVariantLook(button, current);
        if (current)
            CurrentVariantButton = button;
        // Buttons stack upward with 1-pixel gaps, 6 pixels from the right edge: with 3 variants
        // and client height H, button 2 sits at H - 66 and ends at H - 6, button 0 at H - 188.
        button->setGeometry(client.width() - 76, client.height() - 5 + (i - variants) * (VariantButtonHeight + 1),
            VariantButtonWidth, VariantButtonHeight);
        kelvo::anchor(button, Qt::RightEdge | Qt::BottomEdge);
        connect(
            button, &QPushButton::clicked, this, [this, button] { guarded([this, button] { VariantClick(button); }); });
        button->show();
        VariantButtons.push_back(button);
    }
}

void SchemaView::setVariantLook(TVariantButton *button, bool current)
{
    QFont font = kelvo::pointFont(QStringLiteral("Tahoma"), 10);
    font.setBold(current);
    // A caption the substitute font draws wider than the button gets a smaller size, not lost letters.
    button->setFont(kelvo::fittingFont(font, button->text(), VariantButtonWidth - 2 * VariantCaptionMargin));
    // A lit glyph for the current variant, an unlit one for the rest.
    button->setGlyph(current ? QStringLiteral("GREEN_ON") : QStringLiteral("GREEN_OFF"));
    markCurrentVariant(button, current);
}

void SchemaView::UpdateDeviceTexts()
{
    if (!m_chapter)
        return;
    // Bounded by both lists, so index i never leaves either of them.
    const int count = qMin(m_chapter->Devices.Count(), int(DeviceControls.size()));
    for (int i = 0; i < count; ++i) {
        const TSchemaDevice *device = m_chapter->Devices.Device(i);
        QWidget *control = DeviceControls[size_t(i)];
        if (kindCast<const TPassiveDevice>(device)) {
            // The cast also skips a null entry or a control of another kind.
            if (auto *label = qobject_cast<TDevLabel *>(control))
                label->setCaption(kelvo::format(Texts::PassiveDeviceText, { device->Value, device->Unit }));
        } else if (const auto *measurement = kindCast<const TMeasurementDevice>(device)) {
            if (auto *edit = qobject_cast<TDevEdit *>(control))
                showMeasurement(edit, *measurement);
        }
    }
    // A failure the strip shows goes away once that measurement has a value again.
    if (CurrentFailure && CurrentFailure->Failure.isEmpty()) {
        CurrentFailure = nullptr;
        HideDescription();
    }
    // Run after the texts change, since the accessible names include the texts shown.
    describeControls();
}

void SchemaView::showMeasurement(TDevEdit *edit, const TMeasurementDevice &device)
{
    // A value text that no longer evaluates shows no number at all: the last one would be stale.
    if (device.ValueError.isEmpty()) {
        edit->Failure.clear();
        edit->setText(kelvo::format(Texts::MeasurementDeviceText, { device.Value, device.Unit }));
    } else {
        // The edit keeps the failure text, which MeasurementMove later puts in the strip's lower
        // line.
        edit->Failure = kelvo::format(Texts::MeasurementFailedLine2, { device.ValueText, device.ValueError });
        edit->setText(Texts::MeasurementFailedText);
    }
}

void SchemaView::MeasurementMove(TDevEdit *Sender)
{
    // Nothing to do for an edit with a value, or when the strip already shows this edit's failure.
    if (!Sender || Sender->Failure.isEmpty() || CurrentFailure == Sender)
        return;
    // The area's outline is hidden, but CurrentShape still names it.
    if (CurrentShape)
        CurrentShape->HideIt();
    m_upperLine->setText(Texts::MeasurementFailedLine1);
    m_lowerLine->setText(Sender->Failure);
    // The strip's own text is emptied, so only the two lines show.
    m_descriptionStrip->clear();
    m_descriptionStrip->show();
    CurrentFailure = Sender;
}

void SchemaView::DeviceClick(TDevLabel *Sender)
{
    // The dialog opens at the pointer's position on the screen.
    setDeviceValue(Sender, QCursor::pos());
}

void SchemaView::setDeviceValue(TDevLabel *Sender, QPoint at)
{
    if (!m_chapter || !Sender)
        return;
    // The cast gives null when the tagged device is no longer a passive one; nothing happens then.
    auto *device = kindCast<TPassiveDevice>(m_chapter->Devices.Device(Sender->Tag));
    if (!device)
        return;
    if (!device->Ajustable) {
        // A fixed device only beeps.
        QApplication::beep();
        return;
    }
    TDeviceDlg *dialog = deviceDialog();
    dialog->SetInstructions(kelvo::format(Texts::DeviceInstructions, { device->Title }));
    // A cancelled dialog leaves the value untouched.
    if (!dialog->Execute(at.x(), at.y(), *device))
        return;
    device->Value = dialog->Value;
    // Recalculated before the texts update, so the labels and edits show the new readings.
    m_chapter->Recalculate();
    UpdateDeviceTexts();
}

void SchemaView::VariantClick(TVariantButton *Sender)
{
    // A variant the chapter refuses to activate changes nothing, the button looks included.
    if (!m_chapter || !Sender || !m_chapter->ActivateVariant(Sender->SectionName))
        return;
    if (CurrentVariantButton)
        setVariantLook(CurrentVariantButton, false);
    setVariantLook(Sender, true);
    // Taken before the picture loads, so that a picture that fails leaves the lit button known.
    CurrentVariantButton = Sender;
    // The picture keeps its top-left corner; the controls stay where they are.
    m_schemaImage->setPicture(m_pictures.load(m_chapter->Folder, m_chapter->ImageFile));
    // The new variant's values are recalculated and shown like a value change.
    m_chapter->Recalculate();
    UpdateDeviceTexts();
}

void SchemaView::DeviceMove(TDevShape *Sender, Qt::KeyboardModifiers, QPoint)
{
    if (!Sender)
        return;
    // Moving within the same area keeps its outline lit; moving to another hides the old one.
    if (CurrentShape && CurrentShape != Sender)
        CurrentShape->HideIt();
    const QString &hint = Sender->Hint;
    // Split at the first bar: "Resistor|R1 = 10 ohm" gives the headline "Resistor" and the line
    // "R1 = 10 ohm"; "Lamp" gives only a headline; "|x" gives an empty headline and the line "x".
    const qsizetype bar = hint.indexOf(u'|');
    if (bar < 0)
        ShowDescription(hint, QString(), Sender);
    else
        ShowDescription(hint.left(bar), hint.mid(bar + 1), Sender);
}

void SchemaView::ShowDescription(const QString &Line1, const QString &Line2, TDevShape *Shape)
{
    // An empty hint, or a lone "|", changes neither the strip nor CurrentShape.
    if (Line1.isEmpty() && Line2.isEmpty())
        return;
    if (!Line2.isEmpty()) {
        m_upperLine->setText(Line1);
        m_lowerLine->setText(Line2);
        m_descriptionStrip->clear();
    } else {
        // With no second line, the headline goes in the strip's own text and both lines are
        // emptied.
        m_upperLine->clear();
        m_lowerLine->clear();
        m_descriptionStrip->setText(Line1);
    }
    m_descriptionStrip->show();
    Shape->ShowIt();
    CurrentShape = Shape;
    // The strip now shows a hint, not a failure.
    CurrentFailure = nullptr;
}

void SchemaView::imgSchemaMouseMove(Qt::KeyboardModifiers, QPoint)
{
    // A move over the picture or the bare work field hides both the outline and the strip.
    if (CurrentShape)
        CurrentShape->HideIt();
    HideDescription();
}

void SchemaView::HideDescription()
{
    CurrentFailure = nullptr;
    m_descriptionStrip->hide();
}

bool SchemaView::eventFilter(QObject *watched, QEvent *event)
{
    // Only moves on the picture and the work field are watched; moves over device controls go to
    // those controls.
    if (event->type() == QEvent::MouseMove && (watched == m_schemaImage || watched == m_workField)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        imgSchemaMouseMove(mouse->modifiers(), mouse->position().toPoint());
    }
    // The event is never swallowed here, so the watched widget still gets it.
    return QFrame::eventFilter(watched, event);
}

} // namespace kelvo
