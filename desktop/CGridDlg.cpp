/*
 * Runs the grid window: a toolbar, an information line and a table view over a GridModel, with
 * every change of the rows done by a background job. The first show starts Load, which reads the
 * crawl result into the page table and builds the rows. Toolbar toggles, the search, links views
 * and the verdict filter change the model's query and call Refill; a header click sorts the
 * current rows. Each job disables the window until its completion step has put the new rows into
 * the model and emitted Idle. Closing stores placement and column widths and clears the table in
 * one more job before the dialog ends.
 */
#include "desktop/CGridDlg.h"

#include "desktop/CGridSearch.h"
#include "desktop/GridCellDelegate.h"
#include "desktop/GridExportShell.h"
#include "desktop/GridTableModel.h"
#include "desktop/GridToolbar.h"
#include "desktop/QtText.h"
#include "desktop/Resources.h"
#include "desktop/SharedLook.h"
#include "desktop/WindowPlacementQt.h"
#include "store/CrawlResultFile.h"
#include "store/SitemapExport.h"
#include "store/WindowPlacement.h"
#include "ui/GridColumnWidths.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QTableView>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <utility>

namespace corvane {
namespace {

// Pixels between the toolbar, the information line and the table; the bar background painted
// behind them shows through.
constexpr int kGap = 1;
// Size of the icons in the table; the row height is at least two pixels more.
constexpr int kIconSize = 16;

// The verdict filter's choices in menu order, with their texts; the first shows every verdict.
constexpr std::pair<std::optional<LinkVerdict>, int> kVerdictChoices[] = {
    {std::nullopt, 963},        {LinkVerdict::Ok, 953},         {LinkVerdict::Redirect, 954},
    {LinkVerdict::Broken, 955}, {LinkVerdict::Unverified, 956}, {LinkVerdict::Excluded, 952},
};

}  // namespace

CGridDlg::CGridDlg(QWidget* owner, const WebsiteSettings& website, const ApplicationState& application,
                   PageTable& table)
    : QDialog(owner), website_(website), application_(application), table_(table),
      model_(GridTextsFromLanguage(), website.NAME, website.SKIPEXTERNAL),
      exportShell_(std::make_unique<GridExportShell>(this))
{
    // Adds minimise, maximise and close buttons to the dialog's title bar, as the grid is a
    // resizable window.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowIcon(ProgramIcon());
    setWindowTitle(ToQString(model_.WindowTitle()));

    toolbar_ = new GridToolbar(this);
    connect(toolbar_, &GridToolbar::Command, this, &CGridDlg::OnCommand);

    information_ = new QLabel(this);
    information_->setObjectName(QStringLiteral("information"));
    information_->setAlignment(Qt::AlignCenter);
    information_->setFont(Fonts().text);
    information_->setStyleSheet(QStringLiteral("QLabel { color: rgb(64, 64, 64); background: rgb(211, 211, 211); }"));
    // Six pixels over the text height give the line a fixed height, which LayOut uses to place the
    // table.
    information_->setFixedHeight(QFontMetrics(Fonts().text).height() + 6);

    SetUpTable();
    // Fifteen buttons of 62 pixels are wider than the shared minimum width; the window never hides one.
    setMinimumSize(std::max(kMinimumWidth, toolbar_->sizeHint().width()), kMinimumHeight);
    // Starts at the minimum size; a stored placement, where there is one, then overrides it.
    resize(minimumSize());
    ApplyStoredPlacement(*this, application_.paths.configFile, kGridWindowSection);
    // The toolbar's button width goes into reading the widths, so this must follow the toolbar's
    // creation.
    RestoreColumnWidths();
    // The header shows the model's starting sort before any rows arrive.
    ShowSortState();
}

CGridDlg::~CGridDlg() = default;

void CGridDlg::Run(QWidget* owner, const WebsiteSettings& website, const ApplicationState& application,
                   PageTable& table)
{
    CGridDlg window(owner, website, application, table);
    window.exec();
}

void CGridDlg::SetExportShell(std::unique_ptr<CsvExportShell> shell)
{
    exportShell_ = std::move(shell);
}

void CGridDlg::SetUpTable()
{
    // The table model reads model_, so the view and the window share one set of rows.
    tableModel_ = new GridTableModel(model_, this);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("rows"));
    view_->setModel(tableModel_);
    view_->setFont(Fonts().small);
    view_->setShowGrid(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Read-only: a double-click opens the row's URI instead of editing a cell.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->setItemDelegate(new GridCellDelegate(view_));
    view_->setIconSize({kIconSize, kIconSize});
    view_->setContextMenuPolicy(Qt::CustomContextMenu);

    // Rows of one fixed height: the vertical header then never measures a row, however many there are.
    QHeaderView* rows = view_->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    // The larger of icon plus two and small font plus four, e.g. a 13-pixel font gives max(18, 17)
    // = 18.
    rows->setDefaultSectionSize(std::max(kIconSize + 2, QFontMetrics(Fonts().small).height() + 4));

    QHeaderView* header = view_->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);

    // Clicks go to SortBy, not to the view's own sorting; the header only shows the indicator that
    // ShowSortState sets.
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) { SortBy(ColumnAt(section)); });
    connect(view_, &QWidget::customContextMenuRequested, this, &CGridDlg::ShowContextMenu);
    connect(view_, &QAbstractItemView::doubleClicked, this, [this] { OpenRowUri(); });
}

void CGridDlg::LayOut()
{
    // Placed by hand, not by a layout: bar at the top, then the information line, then the table
    // filling the rest, each a kGap apart.
    const int barHeight = toolbar_->ButtonSize().height();
    toolbar_->setGeometry(0, 0, width(), barHeight);
    const int informationTop = barHeight + kGap;
    information_->setGeometry(0, informationTop, width(), information_->height());
    const int tableTop = informationTop + information_->height() + kGap;
    // Clamped at zero for a window shorter than the bar and the information line.
    view_->setGeometry(0, tableTop, width(), std::max(0, height() - tableTop));
}

void CGridDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayOut();
}

void CGridDlg::paintEvent(QPaintEvent*)
{
    // The gaps between the bar, the information line and the table show the bar's background.
    QPainter painter(this);
    // Painted down to the table's top, which covers both gaps.
    PaintBarBackground(painter, QRect(0, 0, width(), view_->y()));
}

void CGridDlg::RestoreColumnWidths()
{
    ProfileFile config;
    config.Load(application_.paths.configFile);  // missing: the defaults
    const GridColumnWidths widths = ReadGridColumnWidths(config, toolbar_->ButtonSize().width());
    for (int column = 0; column < kGridColumnCount; ++column)
        view_->horizontalHeader()->resizeSection(column, widths[static_cast<std::size_t>(column)]);
}

GridColumnWidths CGridDlg::ColumnWidths() const
{
    GridColumnWidths widths{};
    for (int column = 0; column < kGridColumnCount; ++column)
        widths[static_cast<std::size_t>(column)] = view_->horizontalHeader()->sectionSize(column);
    return widths;
}

void CGridDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Load runs on the first show only; a later show, after minimising for example, does not read
    // the crawl result again.
    if (!loadStarted_) {
        loadStarted_ = true;
        Load();
    }
}

template <typename Work, typename Done>
void CGridDlg::RunInBackground(Work work, Done done)
{
    // Disabled while the job runs, so no click can start a second job or change the rows the job
    // reads.
    setEnabled(false);
    setCursor(Qt::BusyCursor);
    // The completion runs `done` first and only then re-enables the window and emits Idle, so an
    // Idle listener already sees the new rows.
    worker_.Start(std::move(work), [this, done = std::move(done)](auto result) mutable {
        done(std::move(result));
        unsetCursor();
        setEnabled(true);
        view_->setFocus();
        emit Idle();
    });
}

void CGridDlg::Load()
{
    // The query is copied into the job, so later model changes cannot alter what it builds; table
    // and website are referenced and must outlive the job.
    RunInBackground(
        [&table = table_, &website = website_, query = model_.Query()] {
            // A failed load leaves an empty or partly read table, which the grid shows as it is.
            LoadCrawlResult(website, table);
            return BuildGridRows(table, query);
        },
        [this](GridRowSet set) { Adopt(std::move(set)); });
}

void CGridDlg::Refill()
{
    // Refill only reads the table, hence the const reference: it rebuilds rows for the current
    // query without reloading the crawl result.
    RunInBackground([&table = std::as_const(table_), query = model_.Query()] { return BuildGridRows(table, query); },
                    [this](GridRowSet set) { Adopt(std::move(set)); });
}

void CGridDlg::Adopt(GridRowSet set)
{
    if (!set.viewFound)
        return;  // a links view of a URI that no page has changes nothing
    tableModel_->Replace([&set](GridModel& grid) { grid.Adopt(std::move(set)); });
    // The information line is rebuilt after the rows change, as it describes the new set.
    information_->setText(ToQString(model_.InformationLine()));
}

void CGridDlg::SortBy(GridColumn column)
{
    // Ignored while a job runs, since that job may be reading the rows this sort would replace.
    if (Busy())
        return;
    // AfterClick gives the next sort state for this column; the model keeps its old state until
    // the sorted rows are adopted.
    const GridSortState next = model_.SortState().AfterClick(column);
    const PageRecord* selected = nullptr;
    // The selection is remembered by its record, not its row number, because the sort moves it.
    if (const std::optional<std::size_t> row = FirstSelectedRow())
        selected = model_.Rows()[*row];
    RunInBackground(
        [&rows = model_.Rows(), next] {
            // The job sorts a copy of the row pointers; the model's own rows stay untouched until
            // the completion adopts the copy.
            std::vector<const PageRecord*> sorted = rows;
            SortGridRows(sorted, next.column, next.direction);
            return sorted;
        },
        [this, next, selected](std::vector<const PageRecord*> sorted) {
            tableModel_->Replace([&](GridModel& grid) { grid.AdoptSorted(std::move(sorted), next); });
            ShowSortState();
            // The row that was selected stays selected where the sort moved it.
            const std::vector<const PageRecord*>& rows = model_.Rows();
            // A null `selected` means nothing was selected, and no row is selected afterwards.
            if (const auto it = std::find(rows.begin(), rows.end(), selected); selected && it != rows.end())
                SelectRow(static_cast<std::size_t>(it - rows.begin()));
        });
}

void CGridDlg::ShowSortState()
{
    const GridSortState& state = model_.SortState();
    view_->horizontalHeader()->setSortIndicator(static_cast<int>(state.column),
                                                state.direction == SortDirection::Ascending ? Qt::AscendingOrder
                                                                                            : Qt::DescendingOrder);
}

void CGridDlg::OnCommand(int id)
{
    // Toggle buttons set the filter from their on state and refill; any other id is a plain
    // command.
    if (const std::optional<GridToggle> toggle = ToggleOfButton(id)) {
        model_.SetToggle(*toggle, toolbar_->Button(id)->IsOn());
        Refill();
        return;
    }
    switch (id) {
    case kGridSearch: Search(); break;
    case kGridLinksIn: ShowLinks(LinksDirection::In); break;
    case kGridLinksOut: ShowLinks(LinksDirection::Out); break;
    case kGridCloseSearch:
        model_.CloseSearch();
        Refill();
        break;
    case kGridReset:
        model_.Reset();
        // After Reset, the toolbar's toggles are set to match the model's cleared filter.
        toolbar_->ShowFilter(model_.Filter());
        Refill();
        break;
    // The URI list and CSV exports take the rows as currently filtered and sorted; the sitemap
    // takes the whole table.
    case kGridUriList: ExportUriList(*exportShell_, model_.Rows()); break;
    case kGridCsv:
        ExportCsv(*exportShell_, application_.paths.configFile, application_.configuration.language, model_.Rows());
        break;
    case kGridSitemap: ExportSitemap(*exportShell_, website_, table_); break;
    default: break;
    }
}

void CGridDlg::ShowContextMenu(const QPoint& position)
{
    QMenu menu(this);
    // Each action gets an object name, so it can be found by name.
    const auto add = [&menu](int text, const char* name) {
        QAction* action = menu.addAction(Text(text));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    QAction* copy = add(650, "copy uri");
    menu.addSeparator();
    QAction* open = add(651, "open uri");
    menu.addSeparator();
    QAction* linksIn = add(652, "linkin");
    QAction* linksOut = add(653, "linkout");
    QAction* search = add(654, "search");
    menu.addSeparator();
    QAction* closeSearch = add(655, "close search");
    menu.addSeparator();
    QMenu* verdicts = menu.addMenu(Text(957));
    verdicts->menuAction()->setObjectName(QStringLiteral("verdict"));
    const std::optional<LinkVerdict> shown = model_.Query().filter.verdict;
    // Each verdict choice is checkable, the one equal to the current filter is checked, and its
    // data holds the verdict as a number, -1 for all verdicts.
    for (const auto& [verdict, text] : kVerdictChoices) {
        QAction* action = verdicts->addAction(Text(text));
        action->setCheckable(true);
        action->setChecked(verdict == shown);
        action->setData(verdict ? static_cast<int>(*verdict) : -1);
    }

    QAction* chosen = menu.exec(view_->viewport()->mapToGlobal(position));
    // Verdict actions are known by their parent, the submenu; a null `chosen` means the menu was
    // dismissed and nothing happens.
    if (chosen && chosen->parent() == verdicts) {
        const int verdict = chosen->data().toInt();
        // -1 turns back into no verdict filter, any other number into its verdict.
        model_.SetVerdictFilter(verdict < 0 ? std::nullopt : std::optional(static_cast<LinkVerdict>(verdict)));
        Refill();
    } else if (chosen == copy)
        CopyRowUri();
    else if (chosen == open)
        OpenRowUri();
    else if (chosen == linksIn)
        ShowLinks(LinksDirection::In);
    else if (chosen == linksOut)
        ShowLinks(LinksDirection::Out);
    else if (chosen == search)
        Search();
    else if (chosen == closeSearch)
        OnCommand(kGridCloseSearch);
}

std::optional<std::size_t> CGridDlg::FirstSelectedRow() const
{
    // From the selection's ranges, not its rows: a selection of a million rows is still one range.
    std::optional<std::size_t> first;
    for (const QItemSelectionRange& range : view_->selectionModel()->selection()) {
        const auto top = static_cast<std::size_t>(range.top());
        // The smallest top wins, e.g. ranges starting at rows 40 and 7 give 7; no selection leaves
        // nullopt.
        if (!first || top < *first)
            first = top;
    }
    return first;
}

void CGridDlg::SelectRow(std::size_t row)
{
    const QModelIndex index = tableModel_->index(static_cast<int>(row), 0);
    // ClearAndSelect with Rows makes this the only selected row and the current one.
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

void CGridDlg::CopyRowUri()
{
    // The optional row goes to the model as it is, and the model decides what no selection gives;
    // only a URI it returns is copied.
    if (const std::optional<std::u16string> uri = model_.RowUri(FirstSelectedRow()))
        QGuiApplication::clipboard()->setText(ToQString(*uri));
}

void CGridDlg::OpenRowUri()
{
    // As in CopyRowUri, the model decides from the optional row whether there is a URI to open.
    if (const std::optional<std::u16string> uri = model_.UriToOpen(FirstSelectedRow()))
        QDesktopServices::openUrl(QUrl(ToQString(*uri)));
}

void CGridDlg::ShowLinks(LinksDirection direction)
{
    // A message means no links view was set up; it is shown and the rows stay as they were.
    if (const std::optional<GridMessage> message = model_.ShowLinksOfRow(direction, FirstSelectedRow())) {
        QMessageBox::information(this, ToQString(message->caption), ToQString(message->text));
        return;
    }
    Refill();
}

void CGridDlg::Search()
{
    // The search dialog starts from the current search texts; Cancel changes nothing.
    if (std::optional<GridSearchTexts> texts = CGridSearch::Run(this, model_.Filter().search)) {
        model_.SetSearchTexts(std::move(*texts));
        Refill();
    }
}

void CGridDlg::done(int result)
{
    // A second call, from the completion below, lets the close really happen.
    if (closed_) {
        QDialog::done(result);
        return;
    }
    if (Busy())
        return;  // the window is disabled; a close box pressed meanwhile waits for nothing
    // The placement is stored before the rows are cleared, while the window still has its size.
    StorePlacement(*this, application_.paths.configFile, kGridWindowSection);
    // The grid's rows point at records in the table, so the model's rows are cleared before the
    // job clears the table.
    tableModel_->Replace([](GridModel& grid) { grid.Clear(); });
    // Column widths are read here, on this thread, and handed to the job by value.
    RunInBackground(
        [&table = table_, configFile = application_.paths.configFile, widths = ColumnWidths()] {
            // Nineteen keys, each an atomic rewrite of config.ini, and a million records to release: both
            // take longer than a frame.
            WriteGridColumnWidths(configFile, widths);
            table.Clear();
            return true;
        },
        [this, result](bool) {
            // Set before QDialog::done, so any later call to done closes directly.
            closed_ = true;
            QDialog::done(result);
        });
}

}  // namespace corvane
