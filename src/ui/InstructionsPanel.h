#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QPlainTextEdit;

namespace kelvo {

// The laboratory page's instructions: a captioned panel with a read-only text.
class InstructionsPanel final : public QFrame
{
    Q_OBJECT

public:
    // Laid out in `parent` (the page's background) as the page was designed.
    explicit InstructionsPanel(QWidget *parent);
    Q_DISABLE_COPY_MOVE(InstructionsPanel)

    void showText(const QString &text);

private:
    // Each widget carries its name of the layout as its object name ("mHint").
    QLabel *m_captionLabel = nullptr;
    QFrame *m_textBevel = nullptr;
    QPlainTextEdit *m_textEdit = nullptr;
};

} // namespace kelvo
