/*
 * Turns the page script's calls into Qt signals. Submitted values become a FormSubmission;
 * failures and back requests pass on unchanged.
 */
#include "engine/FormBridge.h"

namespace kelvo {

TFormBridge::TFormBridge(QObject *parent)
    : QObject(parent)
{
}

QString TFormBridge::channelName()
{
    return QStringLiteral("kelvoForms");
}

void TFormBridge::submit(const QString &action, const QVariantList &lines)
{
    FormSubmission submission { action, {} };
    submission.lines.reserve(lines.size());
    // Each value is converted with QVariant::toString, so a value without a string form becomes an
    // empty line.
    for (const QVariant &line : lines)
        submission.lines.append(line.toString());
    Q_EMIT submitted(submission);
}

void TFormBridge::unreadable(const QString &action, const QString &message)
{
    Q_EMIT failed(action, message);
}

void TFormBridge::back()
{
    Q_EMIT backRequested();
}

} // namespace kelvo
