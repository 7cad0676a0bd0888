#include "desktop/CWorkDlg.h"

#include "desktop/CStaticMenu.h"
#include "desktop/QtText.h"
#include "desktop/Resources.h"
#include "desktop/SharedLook.h"
#include "desktop/WindowPlacementQt.h"
#include "report/CrawlCompletion.h"
#include "store/PathText.h"
#include "store/WindowPlacement.h"
#include "store/WorkspaceLock.h"
#include "ui/CrawlWindowColumns.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QTableView>

#include <algorithm>
#include <thread>

namespace corvane {

namespace {

// The crawl publishes about ten snapshots a second; the window takes each soon after it comes.
constexpr int kRefreshIntervalMs = 100;

// The sizes the buttons' pictures have, for a resource folder that lacks them.
constexpr QSize kSmallButtonSize(36, 36);
constexpr QSize kCloseButtonSize(170, 36);

// The statistics image and the worker image of the shared image list.
constexpr int kStatisticsImage = 0;
constexpr int kWorkerImage = 1;

// Analysis, save and reports, on the crawl thread once every record is checked.
CrawlController::CompletionHook CompleteOnCrawlThread(WebsiteSettings& website, const ApplicationState& application)
{
    const bool german = application.configuration.language == UiLanguage::German;
    std::u16string programFolder = TextFromPath(application.paths.programFolder);
    return [&website, german, programFolder = std::move(programFolder),
            workspaceFolder = application.paths.workspaceFolder](PageTable& table) {
        // A command-line set or delete either ends before the crawl's date is written or waits for it.
        // Without the lock the completion still runs: the crawl's result is worth more than the order.
        WorkspaceLock editLock;
        WorkspaceLock::LockForEdit(workspaceFolder, editLock);
        CompleteCrawl(table, website, german, programFolder);
    };
}

QStringList Headers(const std::u16string& first, const std::u16string& second)
{
    return {ToQString(first), ToQString(second)};
}

}  // namespace

CWorkDlg::CWorkDlg(WebsiteSettings& website, const ApplicationState& application, QWidget* owner)
    : QDialog(owner), configFile_(application.paths.configFile),
      model_(website, CompleteOnCrawlThread(website, application)),
      statisticsModel_(
          model_.View().StatisticsRows(),
          Headers(model_.View().Texts().statisticsLabelHeader, model_.View().Texts().statisticsValueHeader),
          kStatisticsImage, Qt::AlignRight),
      workerModel_(model_.View().WorkerRows(),
                   Headers(model_.View().Texts().workerNumberHeader, model_.View().Texts().workerActivityHeader),
                   kWorkerImage, Qt::AlignLeft)
{
    const CrawlWindowTexts& texts = model_.View().Texts();
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowIcon(ProgramIcon());

    start_ = MakeButton(kStart, 152, 151, 150, kSmallButtonSize);
    stop_ = MakeButton(kStop, 149, 148, 147, kSmallButtonSize);
    reset_ = MakeButton(kReset, 158, 157, 156, kSmallButtonSize);
    close_ = MakeButton(kClose, 164, 163, 162, kCloseButtonSize);
    start_->SetTip(ToQString(texts.startTooltip));
    stop_->SetTip(ToQString(texts.stopTooltip));
    reset_->SetTip(ToQString(texts.resetTooltip));
    close_->SetCaption(ToQString(texts.closeCaption), CaptionStyle::CrawlClose);
    setWindowTitle(ToQString(texts.title));

    workers_ = new QTableView(this);
    workers_->setObjectName(QStringLiteral("workers"));
    SetUpCrawlList(*workers_);
    workers_->setModel(&workerModel_);
    const WorkerColumnWidths widths = ReadWorkerColumnWidths(configFile_);
    workers_->horizontalHeader()->resizeSection(0, widths.number);
    workers_->horizontalHeader()->resizeSection(1, widths.activity);

    statistics_ = new QTableView(this);
    statistics_->setObjectName(QStringLiteral("statistics"));
    SetUpCrawlList(*statistics_);
    statistics_->setModel(&statisticsModel_);
    // Both columns are three Start buttons wide; a label that needs more in the list's font gets it and
    // the list grows with it, so that no label is cut short.
    const int statisticsColumn = 3 * start_->width() + 2;
    QHeaderView& statisticsColumns = *statistics_->horizontalHeader();
    statistics_->resizeColumnToContents(0);
    statisticsColumns.resizeSection(0, std::max(statisticsColumn, statisticsColumns.sectionSize(0)));
    statisticsColumns.resizeSection(1, statisticsColumn);
    statisticsWidth_ = statisticsColumns.length() + 2 * statistics_->frameWidth();

    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    // A flat bar. The bar repaints at once at every new value, and styles such as Fusion draw it with
    // gradients and stripes that cost a millisecond or more, rasterised on Qt's painting threads, which
    // the window then waits for while the crawl's threads hold the cores.
    progress_->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid %1; background: palette(base); }"
                                            "QProgressBar::chunk { background: palette(highlight); }")
                                 .arg(kSeparatorColor.name()));
    progress_->setValue(model_.View().Progress());

    outcome_ = new QLabel(this);
    outcome_->setObjectName(QStringLiteral("outcome"));
    outcome_->setAlignment(Qt::AlignCenter);
    QFont outcomeFont = Fonts().title;
    outcomeFont.setPixelSize(std::max(14, start_->height() * 2 / 5));
    outcome_->setFont(outcomeFont);

    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kMinimumWidth, kMinimumHeight);
    ApplyStoredPlacement(*this, configFile_, kCrawlWindowSection);
    ShowButtons();

    refreshTimer_.setInterval(kRefreshIntervalMs);
    connect(&refreshTimer_, &QTimer::timeout, this, &CWorkDlg::Refresh);
    refreshTimer_.start();
}

CWorkDlg::~CWorkDlg() = default;

bool CWorkDlg::Run(QWidget* owner, WebsiteSettings& website, const ApplicationState& application)
{
    CWorkDlg dialog(website, application, owner);
    dialog.exec();
    // The crawl thread has ended with the window. A large crawl's table takes seconds to free: that
    // happens on a thread of its own, so the main window takes input again at once.
    std::thread([table = std::move(dialog.model_.Controller().Table())]() mutable { table.Clear(); }).detach();
    return dialog.Model().Result() == CrawlWindowResult::Ok;
}

CStaticMenu* CWorkDlg::MakeButton(Command id, int normal, int hover, int disabled, QSize fallback)
{
    auto* button = new CStaticMenu(id, this);
    button->SetShowsDisabledPicture(true);
    button->LoadBitmaps(normal, hover, disabled);
    if (button->sizeHint().isEmpty())
        button->setFixedSize(fallback);
    connect(button, &CStaticMenu::Command, this, &CWorkDlg::OnCommand);
    return button;
}

void CWorkDlg::OnCommand(int id)
{
    switch (id) {
    case kStart: model_.Start(); break;
    case kStop: model_.Stop(); break;
    case kReset: model_.Reset(); break;
    case kClose:
        if (model_.Close()) {
            SaveWindowState();
            accept();
        }
        return;
    }
    // Show the new state at once, so that a second click meets the buttons as they now are.
    Refresh();
}

void CWorkDlg::reject()
{
    if (!model_.Cancel())
        return;
    SaveWindowState();
    QDialog::reject();
}

void CWorkDlg::Refresh()
{
    const CrawlWindowChanges changes = model_.Refresh();
    for (const int row : changes.statisticsRows)
        statisticsModel_.ValueChanged(row);
    for (const int row : changes.workerRows)
        workerModel_.ValueChanged(row);
    if (changes.progress)
        progress_->setValue(model_.View().Progress());
    if (changes.buttons)
        ShowButtons();
    if (changes.outcome)
        ShowOutcome();
}

void CWorkDlg::ShowOutcome()
{
    const CrawlWindowView& view = model_.View();
    // Green as the report's good news; a budget's end in the report's warning colour, since pages are missing.
    const QColor colour = view.EndedAtBudget() ? QColor(0xC0, 0x4A, 0x00) : QColor(0x4F, 0x7A, 0x1B);
    outcome_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(colour.name()));
    outcome_->setText(ToQString(view.Outcome()));
}

void CWorkDlg::ShowButtons()
{
    const CrawlButtons& buttons = model_.View().Buttons();
    start_->setEnabled(buttons.start);
    stop_->setEnabled(buttons.stop);
    reset_->setEnabled(buttons.reset);
    close_->setEnabled(buttons.close);
    setEnabled(buttons.windowEnabled);
}

void CWorkDlg::SaveWindowState()
{
    StorePlacement(*this, configFile_, kCrawlWindowSection);
    const QHeaderView& columns = *workers_->horizontalHeader();
    SaveWorkerColumnWidths(configFile_, {columns.sectionSize(0), columns.sectionSize(1)});
}

CWorkDlgLayout CWorkDlg::CurrentLayout() const
{
    return LayOutCrawlWindow(size(), start_->size(), close_->size(), progress_->sizeHint().height(), statisticsWidth_);
}

void CWorkDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const CWorkDlgLayout layout = CurrentLayout();
    statistics_->setGeometry(layout.statistics);
    workers_->setGeometry(layout.workers);
    start_->move(layout.start.topLeft());
    stop_->move(layout.stop.topLeft());
    reset_->move(layout.reset.topLeft());
    close_->move(layout.close.topLeft());
    progress_->setGeometry(layout.progress);
    outcome_->setGeometry(layout.outcome);
    update();
}

void CWorkDlg::paintEvent(QPaintEvent*)
{
    const CWorkDlgLayout layout = CurrentLayout();
    QPainter painter(this);
    PaintBarBackground(painter, layout.buttonRow);
    for (const QRect& line : layout.separators)
        PaintSeparator(painter, line);
}

void CWorkDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter has no default button to press here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace corvane
