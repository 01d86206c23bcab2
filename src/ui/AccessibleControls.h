#pragma once

#include <QMetaObject>
#include <QString>

class QWidget;

namespace kelvo {

class TSchemaDevice;

// What a screen reader is told of the program's own controls where Qt's own interfaces say too
// little: a variant button is a toggle that is on for the current variant, a device whose value a
// click sets is a button, a meter is read as a label, the value dialog's slider and up-down tell
// the device's value, the schema picture is a picture, the HTML page kept under another page is
// not there, and neither is the web engine's offscreen render window.

// Installs the interfaces once; later calls do nothing. Installed before a screen reader first
// asks for the application, the program's windows are told without the offscreen one.
void installAccessibleControls();
// Widgets of the class (a panel that reports a click through its clicked() signal) are told as
// buttons named by their text, whose press action sends that signal.
void tellAsButton(const QMetaObject &widgetClass);
// Widgets of the class are told as the application's window (a frame), not as a bare panel.
void tellAsWindow(const QMetaObject &widgetClass);
// The panel (a strip of hint text) is told as one static text: the first text it shows, its own
// or its labels', is its name and the others its description; its labels are not told apart.
// To be called before the panel is first told.
void tellAsText(QWidget *panel);
// A device as a screen reader names it: its title, or its section when it has none of its own.
QString spokenTitle(const TSchemaDevice &device);

} // namespace kelvo
