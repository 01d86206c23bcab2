/*
 * Builds the About dialog as a fixed-size tool window: a tab widget with its tabs on the right
 * edge holds three pages, and an OK button below it accepts the dialog. The pages are built in the
 * constructor. The first page's title, author and description start empty. Fill puts a lab work's
 * texts into them, and ShowAbout then opens the dialog modally on that page, centred on the
 * primary screen. The event filter accepts the dialog on Return, Enter or Escape.
 */
#include "app/AboutDlg.h"

#include "platform/PackageExtractor.h"
#include "platform/TextFormat.h"

#include "text/Localization.h"
#include "ui/BitButton.h"
#include "ui/Glyphs.h"
#include "ui/KeyPreview.h"
#include "ui/WidgetLook.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QtWebEngineCore/qtwebenginecoreversion.h>
#include <QUrl>
#include <QVBoxLayout>

#include <zlib.h>

namespace kelvo {

namespace {

const QString Tahoma = QStringLiteral("Tahoma");

// The pixmap is drawn at the parent's device pixel ratio, so the glyph stays sharp on scaled
// screens. It is centred in a label at a fixed place.
QLabel *pictureLabel(QWidget *parent, const QString &glyph, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(glyphPixmap(glyph, parent->devicePixelRatioF()));
    return label;
}

// A memo that reads as part of the page: no frame, no keyboard focus, an arrow cursor instead of
// the text cursor, and the button colour as its background.
QPlainTextEdit *readOnlyMemo(QWidget *parent, const QRect &geometry)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setGeometry(geometry);
    memo->setReadOnly(true);
    memo->setFrameStyle(QFrame::NoFrame);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->viewport()->setCursor(Qt::ArrowCursor);
    QPalette colours = memo->palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Button));
    memo->setPalette(colours);
    return memo;
}

struct Component
{
    QString name;
    QString authors;
};

// Qt's version is the one loaded at run time (qVersion()), while the web engine's and zlib's come
// from compile-time macros.
QList<Component> components()
{
    return {
        { QStringLiteral("Qt ") + QString::fromLatin1(qVersion()), Texts::AboutQtAuthors },
        { QStringLiteral("Qt WebEngine ") + QStringLiteral(QTWEBENGINECORE_VERSION_STR) + QStringLiteral(", Chromium"),
            Texts::AboutWebEngineAuthors },
        { QStringLiteral("libzip ") + kelvo::archiveLibraryVersion(), Texts::AboutLibzipAuthors },
        { QStringLiteral("zlib ") + QStringLiteral(ZLIB_VERSION), Texts::AboutZlibAuthors },
    };
}

} // namespace

TAboutDlg::TAboutDlg(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(Texts::AboutCaption);
    setFont(pixelFont(Tahoma, 13));
    // The tab widget takes the top 233 pixels of the 267, and the OK button the strip below it.
    setFixedSize(360, 267);

    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(0, 0, 360, 233);
    PageControl1->setTabPosition(QTabWidget::East);
    PageControl1->tabBar()->setFont(pixelFont(Tahoma, 8));
    // All three tabs stand beside the pages at once: no scroll buttons hide one of them.
    PageControl1->setUsesScrollButtons(false);
    PageControl1->addTab(createLabWorkPage(), Texts::AboutLabWorkTab);
    PageControl1->addTab(createProgramPage(), Texts::AboutProgramTab);
    PageControl1->addTab(createComponentsPage(), Texts::AboutComponentsTab);

    auto *okButton = new TBitButton(Texts::OkButton, TBitButton::Layout::GlyphLeft, this);
    okButton->setGlyph(QStringLiteral("TICK"));
    okButton->setSpacing(6);
    BitBtn1 = okButton;
    // Right-aligned under the pages: 258 + 97 = 355, five pixels short of the dialog's 360.
    BitBtn1->setGeometry(258, 233, 97, 30);
    BitBtn1->setFont(pixelFont(Tahoma, 19, true));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    // nameForScreenReaders reads Image1, Image2, Memo1 and mLicenseNote, which exist only after
    // the three page builders above have run.
    installKeyPreview(this, this);
    nameForScreenReaders();
}

void TAboutDlg::nameForScreenReaders()
{
    // The pictures and the memos have no text of their own that says what they are.
    Image1->setAccessibleName(Texts::AboutLabWorkPicture);
    Image2->setAccessibleName(Texts::ProductName);
    Memo1->setAccessibleName(Texts::AboutDescriptionName);
    mLicenseNote->setAccessibleName(Texts::AboutLicenseNoteName);
}

QWidget *TAboutDlg::createLabWorkPage()
{
    auto *page = new QWidget;
    Image1 = pictureLabel(page, QStringLiteral("ABOUT_LABWORK"), QRect(8, 8, 90, 90));

    Label1 = new QLabel(page);
    Label1->setGeometry(104, 8, 225, 89);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(pixelFont(Tahoma, 19, true));

    Bevel1 = new QFrame(page);
    // A two-pixel sunken line between the title block and the author line.
    Bevel1->setGeometry(8, 96, 318, 2);
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    Label2 = new QLabel(page);
    Label2->setGeometry(16, 104, 310, 16);
    Label2->setTextFormat(Qt::PlainText);
    Label2->setFont(pixelFont(Tahoma, 13, true));

    Memo1 = readOnlyMemo(page, QRect(13, 120, 314, 73));
    return page;
}

QWidget *TAboutDlg::createProgramPage()
{
    auto *page = new QWidget;
    Image2 = pictureLabel(page, QStringLiteral("KELVO"), QRect(2, 1, 100, 100));

    Label3 = new QLabel(Texts::ProductName, page);
    Label3->setFont(pixelFont(Tahoma, 64, true, true));
    // No fixed size: adjustSize makes the label as wide as the product name in the 64-pixel font.
    Label3->move(110, 0);
    Label3->adjustSize();

    auto *version = new QLabel(page);
    // The version comes from the build's KELVO_VERSION macro, placed into the localized text.
    version->setText(format(Texts::AboutVersion, { QStringLiteral(KELVO_VERSION) }));
    version->setGeometry(112, 66, 215, 34);

    mLicenseNote = readOnlyMemo(page, QRect(2, 102, 325, 97));
    mLicenseNote->setPlainText(Texts::AboutLicenseNote);

    Button1 = new QPushButton(Texts::AboutLicenseButton, page);
    Button1->setGeometry(149, 201, 182, 23);
    // The dialog's font, smaller where the one drawn for it would cut the caption.
    Button1->setFont(fittingFont(font(), Button1->text(), Button1->width() - 6));
    connect(Button1, &QPushButton::clicked, this, &TAboutDlg::Button1Click);
    return page;
}

QWidget *TAboutDlg::createComponentsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(2);
    auto *heading = new QLabel(Texts::AboutComponentsHeading, page);
    heading->setWordWrap(true);
    heading->setFont(pixelFont(Tahoma, 13, true, false, true));
    layout->addWidget(heading);
    layout->addSpacing(4);
    // Each component gets a bold name, its wrapped authors and three pixels of space before the
    // next. The stretch after the loop keeps them all at the top.
    for (const Component &component : components()) {
        auto *name = new QLabel(component.name, page);
        name->setFont(pixelFont(Tahoma, 13, true));
        auto *authors = new QLabel(component.authors, page);
        authors->setWordWrap(true);
        layout->addWidget(name);
        layout->addWidget(authors);
        layout->addSpacing(3);
    }
    layout->addStretch();
    return page;
}

void TAboutDlg::Fill(const QString &title, const QString &author, const QString &description)
{
    Label1->setText(title);
    // Without an author the second line is blank, rather than showing the prefix alone.
    Label2->setText(author.isEmpty() ? QString() : Texts::AboutAuthorPrefix + author);
    Memo1->setPlainText(description);
}

void TAboutDlg::ShowAbout()
{
    // Each showing starts on the first page, whichever page was left open the last time.
    PageControl1->setCurrentIndex(0);
    // Subtracting the dialog's own centre puts its middle on the screen's middle. With no primary
    // screen the dialog keeps its position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    BitBtn1->setFocus();
    // Blocks until the dialog is accepted or closed.
    exec();
}

void TAboutDlg::Button1Click()
{
    // Whatever the desktop answers is ignored, as the shell's "open" verb is.
    const QString license = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("license.txt"));
    QDesktopServices::openUrl(QUrl::fromLocalFile(license));
}

bool TAboutDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Escape accepts, as Return and Enter do, so no key ever ends the dialog rejected.
        // Returning true keeps the key from the focused widget.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            accept();
            return true;
        }
    }
    // Other events go on to QDialog's handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace kelvo
