/*
 * A non-modal window that runs the standard diagnosis steps and shows each result as a coloured
 * line. Only one window is open at a time: open() reuses the live one held weakly in g_open, whose
 * pointer clears itself when the window deletes itself on close. start() builds a fresh player
 * self-test and diagnosis run. The run's callbacks advance the progress bar, append lines and, at
 * the end, give the verdict and re-enable the again button. The report, made from the lines plus
 * the last day's log, can be copied or saved.
 */
#include "ui/help/FrmDiagnosis.h"

#include "app/AppContext.h"
#include "app/Log.h"
#include "app/ResumeStore.h"
#include "app/WindowsVersion.h"
#include "platform/WaitOffThread.h"
#include "ui/help/HelpLook.h"
#include "ui/help/PlayerSelfTest.h"
#include "ui/help/SaveLocation.h"
#include "ui/widgets/Announce.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace qk::ui {

namespace {

// Set by usePlayers and handed to each window that open() creates; while it is null, no player
// self-test is built and the environment gets none.
PlayerFactory* g_players = nullptr;
QPointer<FrmDiagnosis> g_open;

// Passed lines are green and failed lines red; skipped and noted ones fall through to grey.
QString colourOf(diagnosis::Outcome outcome)
{
    switch (outcome) {
    case diagnosis::Outcome::Passed:
        return QStringLiteral("#1d6b3a");
    case diagnosis::Outcome::Failed:
        return QStringLiteral("#b3261e");
    case diagnosis::Outcome::Skipped:
    case diagnosis::Outcome::Noted:
        break;
    }
    return QStringLiteral("#555555");
}

} // namespace

FrmDiagnosis::FrmDiagnosis(AppContext& context, PlayerFactory* players, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_context(context)
    , m_players(players)
{
    setObjectName(QStringLiteral("frmDiagnosis"));
    setWindowTitle(QStringLiteral("檢查連線與播放"));
    setAccessibleRole(this, QAccessible::Window);
    // Deleted when closed, which also clears g_open, so the next open() builds a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    help::applyWindowLook(this);
    setFont(help::windowsFont(QStringLiteral("微軟正黑體"), 11));

    auto* heading = new QLabel(QStringLiteral("檢查連線與播放"), this);
    heading->setFont(help::windowsFont(QStringLiteral("微軟正黑體"), 15.75));
    heading->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setTextVisible(true);
    m_progress->setFormat(QStringLiteral("%v / %m"));

    m_stage = new QWidget(this);
    m_stage->setObjectName(QStringLiteral("playerStage"));
    m_stage->setFixedSize(192, 108);
    m_stage->setStyleSheet(QStringLiteral("background: black;"));
    m_stage->setAccessibleName(QStringLiteral("播放測試畫面"));

    auto* linesHost = new QWidget;
    m_linesLayout = new QVBoxLayout(linesHost);
    m_linesLayout->setContentsMargins(4, 4, 4, 4);
    m_linesLayout->setSpacing(6);
    // The stretch stays the last item: new lines go in before it and clearLines removes everything
    // else, so the lines pack at the top.
    m_linesLayout->addStretch(1);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(linesHost);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    linesHost->setAutoFillBackground(false);

    m_again = new QPushButton(QStringLiteral("再檢查一次"), this);
    m_copy = new QPushButton(QStringLiteral("複製報告"), this);
    m_save = new QPushButton(QStringLiteral("儲存報告…"), this);
    auto* close = new QPushButton(QStringLiteral("關閉"), this);
    connect(m_again, &QPushButton::clicked, this, &FrmDiagnosis::start);
    connect(m_copy, &QPushButton::clicked, this, &FrmDiagnosis::copyReport);
    connect(m_save, &QPushButton::clicked, this, &FrmDiagnosis::saveReport);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* top = new QHBoxLayout;
    auto* topText = new QVBoxLayout;
    topText->addWidget(heading);
    topText->addWidget(m_status);
    topText->addWidget(m_progress);
    top->addLayout(topText, 1);
    top->addWidget(m_stage, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_again);
    buttons->addStretch(1);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_save);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);

    m_saveLocation = std::make_unique<DialogSaveLocation>();
    // As large as a laptop's free area allows at the system's scale; the lines scroll.
    help::placeWithinScreen(this, QSize(860, 680));
}

FrmDiagnosis::~FrmDiagnosis()
{
    // The run first: a player still under test answers nobody.
    m_run.reset();
    // The self-test's pointer was given to the run's environment, so it is destroyed only after
    // the run.
    m_playerTest.reset();
}

void FrmDiagnosis::usePlayers(PlayerFactory* players)
{
    g_players = players;
}

FrmDiagnosis* FrmDiagnosis::open(AppContext& context)
{
    // QPointer turns null once the window is deleted, so a closed window is never raised.
    if (g_open) {
        g_open->raise();
        g_open->activateWindow();
        return g_open;
    }
    auto* window = new FrmDiagnosis(context, g_players);
    g_open = window;
    window->show();
    window->start();
    return window;
}

void FrmDiagnosis::clearLines()
{
    // Takes items from the front until only the trailing stretch is left, deleting each line's
    // label and its layout item.
    while (m_linesLayout->count() > 1) {
        QLayoutItem* item = m_linesLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
}

void FrmDiagnosis::start()
{
    // The run is dropped before the self-test it was given, and old lines are cleared, so a second
    // start begins empty.
    m_run.reset();
    m_playerTest.reset();
    clearLines();
    if (m_players != nullptr)
        m_playerTest = std::make_unique<PlayerSelfTest>(*m_players, m_stage);
    const QScreen* shown = screen();
    // The scale is that of the screen the window is on, relative to 96 dpi: a ratio of 2 at 96 dpi
    // gives 2.0; off any screen it is 1.
    diagnosis::Environment environment{m_context.services.process,
                                       m_context.services.http,
                                       m_context.services.random,
                                       m_context.state,
                                       [](const std::function<void()>& work) { RunOffThread(work); },
                                       m_playerTest.get(),
                                       QFileInfo(ResumeStore::defaultPath()).absolutePath(),
                                       logging::installed() ? logging::folder() : logging::defaultFolder(),
                                       WindowsVersionName(),
                                       shown ? shown->devicePixelRatio() * shown->logicalDotsPerInch() / 96.0 : 1.0,
                                       {}};
    m_run = std::make_unique<diagnosis::Run>(diagnosis::standardSteps(environment));
    // Steps count on the bar as done over total; onStep sets it to the index of the step now
    // running, and onFinished fills it.
    m_progress->setRange(0, m_run->stepCount());
    m_progress->setValue(0);
    // Disabled until onFinished re-enables it, so a run is not restarted midway by the button.
    m_again->setEnabled(false);
    m_run->onStep = [this](int index, const QString& title) {
        m_progress->setValue(index);
        m_status->setText(QStringLiteral("正在檢查：") + title + QStringLiteral("…"));
    };
    m_run->onLine = [this](const diagnosis::Line& line) { addLine(line); };
    // Emits finished() so waiting code learns the run ended; the verdict comes from allWell over
    // all lines.
    m_run->onFinished = [this] {
        m_progress->setValue(m_run->stepCount());
        m_status->setText(diagnosis::allWell(m_run->lines())
                              ? QStringLiteral("檢查完成：全部正常。")
                              : QStringLiteral("檢查完成：有問題，請依照紅色項目下方的建議處理，或把報告寄給補習班。"));
        m_again->setEnabled(true);
        emit finished();
    };
    m_run->start();
}

void FrmDiagnosis::addLine(const diagnosis::Line& line)
{
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("diagnosisLine"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Title, detail and remedy are HTML-escaped because the label renders rich text; the remedy
    // line is shown only for failures.
    QString html = QStringLiteral("<span style='color:%1; font-weight:bold;'>%2</span> <b>%3</b>：%4")
                       .arg(colourOf(line.outcome), diagnosis::mark(line.outcome), line.title.toHtmlEscaped(),
                            line.detail.toHtmlEscaped());
    if (line.outcome == diagnosis::Outcome::Failed && !line.remedy.isEmpty())
        html += QStringLiteral("<br><span style='color:#b3261e;'>建議：%1</span>").arg(line.remedy.toHtmlEscaped());
    label->setText(html);
    // Screen readers get the same text plain, including any remedy, even for lines that did not
    // fail.
    label->setAccessibleName(diagnosis::mark(line.outcome) + u' ' + line.title + QStringLiteral("：") + line.detail +
                             (line.remedy.isEmpty() ? QString() : QStringLiteral("。建議：") + line.remedy));
    // count() - 1 is the stretch's position, so each line lands just above it, in arrival order.
    m_linesLayout->insertWidget(m_linesLayout->count() - 1, label);
}

bool FrmDiagnosis::isFinished() const
{
    return m_run && m_run->isFinished();
}

const QList<diagnosis::Line>& FrmDiagnosis::lines() const
{
    // Before the first start there is no run, so a static empty list is returned by reference.
    static const QList<diagnosis::Line> none;
    return m_run ? m_run->lines() : none;
}

QString FrmDiagnosis::report() const
{
    return diagnosis::reportText(
        lines(), diagnosis::lastDayLog(logging::installed() ? logging::folder() : logging::defaultFolder()));
}

void FrmDiagnosis::setSaveLocation(std::unique_ptr<SaveLocation> location)
{
    m_saveLocation = std::move(location);
}

void FrmDiagnosis::copyReport()
{
    QApplication::clipboard()->setText(report());
    m_status->setText(QStringLiteral("報告已複製，可以貼到電子郵件或訊息裡寄給補習班。"));
}

void FrmDiagnosis::saveReport()
{
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                                  .filePath(QStringLiteral("連線檢查報告.txt"));
    // An empty result means the person cancelled, and nothing is written.
    const std::optional<QString> path = m_saveLocation->choose(this, suggested);
    if (!path)
        return;
    QSaveFile file(*path);
    // With a byte-order mark, so the system's plain text editor on Windows reads the Chinese right.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + report().toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short
    // write or a failed commit leaves any existing report untouched.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        m_status->setText(QStringLiteral("報告已儲存：") + QDir::toNativeSeparators(*path));
    else
        m_status->setText(QStringLiteral("無法儲存報告：") + file.errorString());
}

} // namespace qk::ui
