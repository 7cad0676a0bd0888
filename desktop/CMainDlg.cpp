/*
 * Runs the program's main window: a bar of page buttons over a web view that shows the program's
 * pages. Open does the local start-up steps and, only when they let the program proceed, sets up
 * resources, Qt's translation, placement, title, the view and the buttons, shows the first page
 * and starts the network check for updates. Links clicked in the view and button commands both go
 * to the command dispatcher, which acts through the shell on this window. The layout is done by
 * hand from the buttons' sizes, and closing stores the placement.
 */
#include "desktop/CMainDlg.h"

#include "desktop/CStaticMenu.h"
#include "desktop/PageView.h"
#include "desktop/QtShell.h"
#include "desktop/QtText.h"
#include "desktop/Resources.h"
#include "desktop/SharedLook.h"
#include "desktop/StartUpNetwork.h"
#include "desktop/WindowPlacementQt.h"
#include "store/LanguageTexts.h"
#include "store/PathText.h"
#include "store/WindowPlacement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPainter>
#include <QShortcut>
#include <QTranslator>
#include <QUrl>

namespace corvane {
namespace {

// The window's size before a placement applies, as the original dialog resource had it.
constexpr QSize kDefaultSize{1024, 720};

// One bar button: its bitmap numbers for the normal, hover and disabled looks, and its caption.
struct PageButtonSpec {
    PageButtonId id;
    int normal;
    int hover;
    int disabled;
    int caption;  // language text; 0 for the small buttons
};

// In the order of the bar: the three wide buttons from the left, then print and help at the right.
constexpr std::array<PageButtonSpec, 5> kPageButtons{{
    {kWebsiteListButton, 136, 135, 137, 10},
    {kReportListButton, 160, 159, 161, 12},
    {kAboutButton, 139, 138, 140, 11},
    {kPrintButton, 167, 168, 0, 0},
    {kHelpButton, 132, 133, 0, 0},
}};

}  // namespace

// The shell comes first, as the dispatcher made at the end of the constructor takes it.
CMainDlg::CMainDlg() : shell_(std::make_unique<QtShell>(*this))
{
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kDefaultSize);
    // Escape is the dialog's cancel command, which closes the program's window. A shortcut, as the web view
    // keeps the key presses it gets, Escape too, from the window.
    auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(cancel, &QShortcut::activated, this, &QWidget::close);
    dispatcher_ = std::make_unique<CommandDispatcher>(*shell_, session_);
}

CMainDlg::~CMainDlg() = default;

StartUpResult CMainDlg::Open(const StartUpOptions& options)
{
    // When the local steps say not to proceed, nothing of the window is set up and their result
    // goes back as it is.
    const StartUpResult started = StartUpLocalSteps(options, *shell_, session_.application);
    if (!started.proceed)
        return started;
    const ApplicationPaths& paths = session_.application.paths;
    SetResourceFolder(paths.ResourceFolder());
    session_.languageDisplayName = std::u16string(LanguageDisplayName(session_.application.configuration.language));

    InstallQtTranslation();
    setWindowIcon(ProgramIcon());
    RestorePlacement();
    setWindowTitle(ToQString(MainWindowTitle(session_.application.configuration.language)));
    view_ = new PageView(
        paths.ResourceFolder(),
        [this](const QUrl& url) {
            emit LinkDispatched(url);
            // The signal is emitted before the dispatcher acts; the dispatcher gets the URL's
            // fully encoded text.
            dispatcher_->Dispatch(FromQString(url.toString(QUrl::FullyEncoded)));
        },
        this);
    CreateButtons();
    show();
    dispatcher_->ShowWebsiteListPage();

    // The update answer comes back through OnUpdateAnswer, which stores it and then may offer the
    // update.
    network_ = std::make_unique<StartUpNetwork>(session_.application,
                                                [this](const UpdateInfo& info) { OnUpdateAnswer(info); });
    return started;
}

void CMainDlg::InstallQtTranslation()
{
    // Qt's own texts (Yes and No of the message boxes, the file and print dialogs) in the language of the
    // program; English needs none.
    if (session_.application.configuration.language != UiLanguage::German)
        return;
    // Kept as a member, because an installed translator must live as long as it is installed.
    qtTexts_ = std::make_unique<QTranslator>();
    // A failed load leaves the translator uninstalled and Qt's texts in their built-in language.
    if (qtTexts_->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts_.get());
}

void CMainDlg::OnUpdateAnswer(const UpdateInfo& info)
{
    session_.application.updateInfo = info;
    OfferUpdateAtStartUp(session_.application, *shell_);
}

void CMainDlg::CreateButtons()
{
    for (std::size_t i = 0; i < kPageButtons.size(); ++i) {
        const PageButtonSpec& spec = kPageButtons[i];
        auto* button = new CStaticMenu(spec.id, this);
        button->LoadBitmaps(spec.normal, spec.hover, spec.disabled);
        // Only the three wide buttons get captions and show their disabled picture; print and help
        // have disabled bitmap 0.
        if (spec.caption != 0) {
            button->SetShowsDisabledPicture(true);
            button->SetCaption(Text(spec.caption), CaptionStyle::PageButton);
        }
        connect(button, &CStaticMenu::Command, this, &CMainDlg::OnCommand);
        buttons_[i] = button;
    }
    LayOut();
}

CStaticMenu& CMainDlg::Button(PageButtonId id)
{
    for (std::size_t i = 0; i < kPageButtons.size(); ++i)
        if (kPageButtons[i].id == id)
            return *buttons_[i];
    // An id outside the table gives the first button.
    return *buttons_[0];
}

void CMainDlg::OnCommand(int id)
{
    switch (id) {
    case kWebsiteListButton: dispatcher_->ShowWebsiteListPage(); break;
    case kReportListButton: dispatcher_->ShowReportListPage(); break;
    case kAboutButton: dispatcher_->ShowAboutPage(); break;
    case kPrintButton: view_->PrintWithDialog(); break;
    case kHelpButton: OpenHelp(); break;
    default: break;
    }
}

void CMainDlg::OpenHelp()
{
    // The help file's name comes from the language file: only a file inside the program folder opens.
    const std::filesystem::path help = PathFromText(LanguageText(25)).lexically_normal();
    // Normalised first, so that e.g. docs/../../help.html becomes ../help.html and is refused by
    // its first part; empty and absolute names are refused too.
    if (help.empty() || help.is_absolute() || *help.begin() == "..")
        return;
    shell_->OpenFile(session_.application.paths.programFolder / help);
}

void CMainDlg::ShowHtml(std::u16string_view html)
{
    view_->ShowHtml(html);
}

void CMainDlg::SetPageButtons(const PageButtons& shown)
{
    Button(kWebsiteListButton).setEnabled(shown.websiteList);
    Button(kReportListButton).setEnabled(shown.reportList);
    Button(kAboutButton).setEnabled(shown.about);
}

void CMainDlg::BringToFront()
{
    // Clears only the minimised state and keeps the others, e.g. maximised, before showing and
    // raising.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

int CMainDlg::BarHeight() const
{
    // Zero until CreateButtons has run, which also keeps paintEvent from painting a bar.
    return buttons_[0] ? buttons_[0]->height() : 0;
}

void CMainDlg::resizeEvent(QResizeEvent*)
{
    LayOut();
}

void CMainDlg::LayOut()
{
    // Resize events can arrive before Open creates the buttons; nothing is laid out then.
    if (!buttons_[0])
        return;
    const QSize wide = buttons_[0]->size();
    const int small = Button(kHelpButton).width();
    Button(kWebsiteListButton).move(0, 0);
    // Wide buttons sit side by side with a one-pixel gap for a separator, e.g. 200-pixel buttons
    // at 0, 201 and 402; help sits at the right edge, print one small width and one pixel left of
    // it.
    Button(kReportListButton).move(wide.width() + 1, 0);
    Button(kAboutButton).move(2 * wide.width() + 2, 0);
    Button(kHelpButton).move(width() - small, 0);
    Button(kPrintButton).move(width() - 2 * small - 1, 0);
    if (view_)
        view_->setGeometry(0, wide.height() + 1, width(), std::max(0, height() - wide.height() - 1));
    // Repaints the bar, since the separators move with the buttons.
    update();
}

void CMainDlg::paintEvent(QPaintEvent*)
{
    const int bar = BarHeight();
    if (bar == 0)
        return;
    QPainter painter(this);
    PaintBarBackground(painter, QRect(0, 0, width(), bar));
    PaintSeparator(painter, QRect(0, bar, width(), 1));
    for (const PageButtonId id : {kWebsiteListButton, kReportListButton, kAboutButton}) {
        const QRect button = Button(id).geometry();
        // A one-pixel separator right of each wide button, in the gap LayOut left.
        PaintSeparator(painter, QRect(button.right() + 1, 0, 1, bar));
    }
    for (const PageButtonId id : {kPrintButton, kHelpButton}) {
        const QRect button = Button(id).geometry();
        // A one-pixel separator left of print and of help.
        PaintSeparator(painter, QRect(button.left() - 1, 0, 1, bar));
    }
}

void CMainDlg::RestorePlacement()
{
    ApplyStoredPlacement(*this, session_.application.paths.configFile, kMainWindowSection);
}

void CMainDlg::SavePlacement()
{
    StorePlacement(*this, session_.application.paths.configFile, kMainWindowSection);
}

void CMainDlg::closeEvent(QCloseEvent* event)
{
    // Every close stores the placement; the event is always accepted, so closing is never refused
    // here.
    SavePlacement();
    event->accept();
}

}  // namespace corvane
