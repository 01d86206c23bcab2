#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

namespace kelvo {

// A form of the document, submitted: what the viewer reports of it. The form's other attributes
// (target, encoding type, method) play no role and are not read.
struct FormSubmission
{
    QString action; // the form's action attribute as written; empty when absent
    QStringList lines; // name=value for each control that submits, in document order, not URL-encoded
};

} // namespace kelvo

Q_DECLARE_METATYPE(kelvo::FormSubmission)
