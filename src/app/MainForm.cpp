#include "app/MainForm.h"

#include "app/MyBitBtn.h"
#include "app/StartupUnpacking.h"
#include "labwork/ModelMessages.h"
#include "platform/LabFolder.h"
#include "platform/Random.h"
#include "platform/RuntimeErrors.h"
#include "platform/TextFormat.h"
#include "text/Localization.h"
#include "ui/AccessibleControls.h"
#include "ui/ClickLabel.h"
#include "ui/GuardedCall.h"
#include "ui/HtmlPage.h"
#include "ui/LabPage.h"
#include "ui/WidgetLook.h"
#include "viewer/HtmlViewer.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvo {

namespace {

// The menu page as laid out: the box of buttons keeps its place relative to the page's centre.
constexpr QSize DesignClient(793, 601);
constexpr QRect DesignBox(69, 51, 633, 473);

} // namespace

TMainForm::TMainForm(const QStringList &arguments, std::unique_ptr<kelvo::StartupUnpacking> unpacking)
{
    kelvo::tellAsWindow(staticMetaObject);
    setWindowTitle(Texts::ApplicationTitle);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
        | Qt::WindowCloseButtonHint);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    resize(DesignClient);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    // The pages lie over each other (see keepHtmlPageUnder). Set before they are added: switched
    // afterwards, the layout would show and lay out each page at once, well before the window.
    static_cast<QStackedLayout *>(m_pages->layout())->setStackingMode(QStackedLayout::StackAll);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    createMenuPage();
    createHtmlPage();
    createLabPage();
    keepHtmlPageUnder();
    setUpKeyboard();

    FormCreate(arguments, std::move(unpacking));
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

void TMainForm::FormCreate(const QStringList &arguments, std::unique_ptr<kelvo::StartupUnpacking> unpacking)
{
    // Maximised: where no window manager does it, the window takes the screen's free area.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);

    SeedRandomFromClock();

    // Loading reports an experiment's missing start variant in a plain message box; the
    // headless forms keep printing it.
    const auto restore = qScopeGuard([previous = setActivationErrorHandler([this](const QString &text) {
        QMessageBox box(QMessageBox::NoIcon, Texts::ApplicationTitle, text, QMessageBox::Ok, this);
        box.exec();
    })] { setActivationErrorHandler(previous); });
    m_loaded = unpacking ? loadUnpacked(unpacking->take()) : loadLabWork(chooseStartPath(arguments));
    if (!m_loaded.labWork) {
        showStartupError(m_loaded.errorMessage);
        return;
    }
    m_viewer->setLabFolder(m_loaded.labWork->Folder().root());

    m_copyrightsLabel->setText(Texts::CopyrightPrefix + m_loaded.labWork->Author);
    BuildMenuButtons();
    orderMenuTabStops();
    m_pages->setCurrentWidget(m_menuPage);
}

void TMainForm::FormShow()
{
    setWindowTitle(Texts::ApplicationTitle);
}

void TMainForm::FormDestroy()
{
    releaseLabWork(m_loaded);
}

void TMainForm::showStartupError(const QString &message)
{
    m_startupFailed = true;
    QMessageBox box(QMessageBox::Critical, Texts::ErrorCaption, message, QMessageBox::Ok, this);
    box.exec();
}

void TMainForm::ShowErrorReport(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, Texts::ApplicationTitle, errorReportText(message), QMessageBox::Ok, this);
    box.exec();
}

void TMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TMainForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The window stays maximised: a window manager may map it restored although the state was
    // asked for before, or restore it later.
    if (event->type() == QEvent::WindowStateChange && isVisible())
        QTimer::singleShot(0, this, &TMainForm::keepMaximised);
}

void TMainForm::keepMaximised()
{
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeMenuBox();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_menuPage && event->type() == QEvent::Show)
        tsMenuShow();
    if (watched == m_menuBackground && event->type() == QEvent::Resize)
        placeMenuBox();
    return QWidget::eventFilter(watched, event);
}

void TMainForm::createMenuPage()
{
    m_menuPage = new QWidget;
    m_menuPage->setObjectName(QStringLiteral("tsMenu"));
    m_menuPage->installEventFilter(this);
    m_pages->addWidget(m_menuPage);

    m_menuBackground
        = makePanel(m_menuPage, QRect(QPoint(0, 0), DesignClient), Bevel::None, colour(Colour::PageBackground));
    m_menuBackground->setObjectName(QStringLiteral("panBackground"));
    m_menuBackground->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_menuBackground->installEventFilter(this);
    auto *pageLayout = new QVBoxLayout(m_menuPage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(m_menuBackground);

    m_backgroundTitleLabel = new QLabel(Texts::MenuTitle, m_menuBackground);
    m_backgroundTitleLabel->setObjectName(QStringLiteral("lblBackgroundTitle"));
    m_backgroundTitleLabel->setFont(pixelFont(QStringLiteral("Arial"), 37, true, true));
    setColours(m_backgroundTitleLabel, QColor(), colour(Colour::MenuLogo));
    m_backgroundTitleLabel->move(8, 5);
    m_backgroundTitleLabel->adjustSize();

    m_menuBox = makePanel(m_menuBackground, DesignBox, Bevel::Raised);
    m_menuBox->setObjectName(QStringLiteral("panBox"));

    m_titleLabel = new QLabel(m_menuBox);
    m_titleLabel->setObjectName(QStringLiteral("panTitle"));
    m_titleLabel->setGeometry(8, 8, 617, 73);
    m_titleLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(pixelFont(QStringLiteral("Arial"), 24, true));
    setColours(m_titleLabel, colour(Colour::TitleBar), colour(Colour::TitleText));

    // Before the panel exists: its interface is made once, when a screen reader first asks.
    kelvo::tellAsButton(ClickLabel::staticMetaObject);
    m_copyrightsLabel = new ClickLabel(m_menuBox);
    m_copyrightsLabel->setObjectName(QStringLiteral("panCopyrights"));
    m_copyrightsLabel->setFocusPolicy(Qt::StrongFocus);
    m_copyrightsLabel->setFocusFrameMargin(2);
    m_copyrightsLabel->setGeometry(8, 432, 617, 33);
    m_copyrightsLabel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_copyrightsLabel->setAlignment(Qt::AlignCenter);
    m_copyrightsLabel->setTextFormat(Qt::PlainText);
    m_copyrightsLabel->setFont(pixelFont(QStringLiteral("Arial"), 12));
    m_copyrightsLabel->setCursor(Qt::PointingHandCursor);
    m_copyrightsLabel->setAccessibleDescription(Texts::CopyrightsPanelDescription);
    connect(m_copyrightsLabel, &ClickLabel::clicked, this, [this] { guarded([this] { panCopyrightsClick(); }); });
    connect(m_copyrightsLabel, &ClickLabel::activated, this, [this] { guarded([this] { panCopyrightsClick(); }); });
}

void TMainForm::placeMenuBox()
{
    const QSize design = DesignClient - QSize(2, 2); // inside the background's border
    const QSize now = m_menuBackground->size();
    m_menuBox->move(
        DesignBox.left() + (now.width() - design.width()) / 2, DesignBox.top() + (now.height() - design.height()) / 2);
}

void TMainForm::createHtmlPage()
{
    m_htmlPage = new THtmlPage;
    m_htmlPage->setObjectName(QStringLiteral("tsHTML"));
    m_pages->addWidget(m_htmlPage);
    m_viewer = m_htmlPage->Viewer;
    connect(m_viewer, &THtmlViewer::formSubmitted, this,
        [this](const FormSubmission &submission) { guarded([&] { ViewFormSubmit(submission); }); });
    connect(
        m_htmlPage, &THtmlPage::menuRequested, this, [this] { guarded([this] { leaveDocument(Leaving::ToMenu); }); });
    connect(m_htmlPage, &THtmlPage::backRequested, this, [this] { guarded([this] { leaveDocument(Leaving::Back); }); });
    connect(m_viewer, &THtmlViewer::documentFailed, this, &TMainForm::ViewerDocumentFailed, Qt::QueuedConnection);
    connect(m_viewer, &THtmlViewer::formUnreadable, this, [this](const QString &, const QString &message) {
        ShowErrorReport(format(Texts::FormUnreadable, { message }));
    });
}

void TMainForm::createLabPage()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("tsLabScroll"));
    scroll->setFrameStyle(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_labView = scroll;
    m_pages->addWidget(m_labView);
}

TLabPage *TMainForm::labPage()
{
    if (m_labPage)
        return m_labPage;
    m_labPage = new TLabPage;
    m_labPage->setObjectName(QStringLiteral("tsLab"));
    // On a screen smaller than the bench was laid out for, the bench scrolls instead of being cut.
    m_labPage->setMinimumSize(DesignClient);
    m_labPage->setLabWork(LabWork());
    static_cast<QScrollArea *>(m_labView)->setWidget(m_labPage);
    m_labPage->show();
    connect(m_labPage, &TLabPage::menuRequested, this, [this] { guarded([this] { btStopClick(); }); });
    connect(
        m_labPage, &TLabPage::openCurrentChapterRequested, this, [this] { guarded([this] { OpenCurrentChapter(); }); });
    connect(m_labPage, &TLabPage::errorRaised, this, &TMainForm::ShowErrorReport);
    return m_labPage;
}

void TMainForm::warmUpViewer()
{
    m_viewer->warmUp();
}

void TMainForm::addMenuPageActions(const QList<QAction *> &actions)
{
    for (QAction *action : actions) {
        action->setParent(m_menuPage);
        m_menuPage->addAction(action);
    }
    m_menuPage->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TMainForm::keepHtmlPageUnder()
{
    // A web view that is hidden and shown again makes the engine draw it afresh; kept on screen
    // under the other pages (the stacked layout lays them over each other), it only loads the
    // next document.
    // Opaque, the page on top spares the one below its paints.
    m_menuPage->setAutoFillBackground(true);
    m_labView->setAutoFillBackground(true);
    connect(m_pages, &QStackedWidget::currentChanged, this, &TMainForm::coverPages);
    coverPages();
}

void TMainForm::coverPages()
{
    QWidget *current = m_pages->currentWidget();
    for (int i = 0; i < m_pages->count(); ++i) {
        QWidget *page = m_pages->widget(i);
        if (page != current && page != m_htmlPage)
            page->hide();
    }
    m_htmlPage->setCovered(current != m_htmlPage);
}

void TMainForm::guarded(const std::function<void()> &handler)
{
    // The one default error report: what a handler raises is shown, and the program goes on.
    callGuarded(handler, [this](const QString &message) { ShowErrorReport(message); });
}

} // namespace kelvo
