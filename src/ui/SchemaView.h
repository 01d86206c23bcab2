#pragma once

#include "ui/PictureCache.h"

#include <QFrame>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class QLabel;

namespace kelvo {

class TDescriptionStrip;
class TDevEdit;
class TDevLabel;
class TDevShape;
class TDeviceDlg;
class TExperimentChapter;
class TMeasurementDevice;
class TSchemaDevice;
class TSchemaImage;
class TVariantButton;

// The schema of the laboratory page: a captioned panel with the experiment's picture in the work
// field, a control per device over it, a button per variant and the description strip of hint
// areas. Errors raised in its own event handlers are caught and reported through errorRaised().
class SchemaView final : public QFrame
{
    Q_OBJECT

public:
    // Laid out in `parent` (the page's background) as the page was designed.
    explicit SchemaView(QWidget *parent);
    ~SchemaView() override;
    Q_DISABLE_COPY_MOVE(SchemaView)

    // The value dialog to use; none means one of the view's own, made when first needed.
    void setDeviceDialog(TDeviceDlg *dialog);
    // Forgets the last build and the pictures decoded for it.
    void clear();
    // Builds the picture, the device controls and the variant buttons for the chapter; false,
    // with nothing changed but the hint area forgotten, when there is none. A picture that
    // cannot be loaded raises its error, with the last build gone and the last picture shown.
    bool build(TExperimentChapter *chapter);
    // What the Tab key reaches, in order: the variant buttons, then the devices that take it.
    std::vector<QWidget *> tabStops() const;

    void UpdateDeviceTexts();
    void DeviceClick(TDevLabel *Sender);
    // Enter or Space on a device label: as a click, with the dialog placed at the label.
    void DeviceKeyPress(TDevLabel *Sender);
    void VariantClick(TVariantButton *Sender);
    void DeviceMove(TDevShape *Sender, Qt::KeyboardModifiers Shift, QPoint position);
    void imgSchemaMouseMove(Qt::KeyboardModifiers Shift, QPoint position);
    // The pointer moved over a measurement edit: one that shows no value has the strip say why.
    void MeasurementMove(TDevEdit *Sender);
    void ShowDescription(const QString &Line1, const QString &Line2, TDevShape *Shape);
    void HideDescription();

    // The area whose hint the strip shows or showed last (its outline may be hidden since).
    TDevShape *currentShape() const { return CurrentShape; }

Q_SIGNALS:
    // A runtime error in one of the view's handlers.
    void errorRaised(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDeviceDlg *deviceDialog();
    void clearBuild();
    // The controls of the devices, placed with the picture's top-left corner at `picture`; returns
    // the edits among them.
    std::vector<QWidget *> buildDeviceControls(const TExperimentChapter &chapter, QPoint picture);
    QWidget *makeDeviceControl(const TSchemaDevice &device, int index, QPoint at);
    // One button per variant, when there are two or more.
    void buildVariantButtons(const TExperimentChapter &chapter);
    void setVariantLook(TVariantButton *button, bool current);
    // Tells assistive technology that the button now is (or no longer is) the current variant.
    void markCurrentVariant(TVariantButton *button, bool current);
    // Names the picture and the device controls after what they show, for a screen reader.
    void describeControls();
    void showMeasurement(TDevEdit *edit, const TMeasurementDevice &device);
    void guarded(const std::function<void()> &handler);

    // The keyboard on the schema: what the Tab key reaches and what focus shows.
    void connectDeviceKeys(QWidget *control, bool reachable);
    void shapeFocusChanged(TDevShape *shape, bool focused);
    void measurementFocusChanged(TDevEdit *edit, bool focused);
    // Opens the value dialog for the label's device at the screen point `at`.
    void setDeviceValue(TDevLabel *label, QPoint at);

    // Each widget carries its name of the layout as its object name ("imgSchema"); a device's
    // control is "Device" and the device's index, a variant's button "VariantButton" and the
    // variant's.
    QLabel *m_captionLabel = nullptr;
    // The sunken two-pixel border of the work field; m_workField is its client area, the parent
    // of every control that a build makes, in whose coordinates they are placed.
    QFrame *m_workFieldFrame = nullptr;
    QWidget *m_workField = nullptr;
    TSchemaImage *m_schemaImage = nullptr;
    TDescriptionStrip *m_descriptionStrip = nullptr;
    QLabel *m_upperLine = nullptr;
    QLabel *m_lowerLine = nullptr;

    // One entry per device of the built chapter, in the order of its devices: the control made
    // for it, or none.
    std::vector<QWidget *> DeviceControls;
    std::vector<TVariantButton *> VariantButtons;
    TVariantButton *CurrentVariantButton = nullptr;
    TDevShape *CurrentShape = nullptr;
    TDevEdit *CurrentFailure = nullptr; // the measurement whose failure the strip shows, or none

    // The chapter the controls were built for; their tags are indexes into its devices.
    TExperimentChapter *m_chapter = nullptr;
    TDeviceDlg *m_dialog = nullptr;
    PictureCache m_pictures;
    TDeviceDlg *m_ownDialog = nullptr; // made when the program has no dialog; a child of the view
};

} // namespace kelvo
