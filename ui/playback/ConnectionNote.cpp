/*
 * Builds a dark rounded note with a centred, wrapping text and a retry button whose click is
 * passed on as retryRequested. showTrying and showLost both go through place. place sets the text
 * and the accessible name and shows the button only for a lost connection. It then sizes the note
 * against its parent window, positions it, raises it and announces it.
 */
#include "ui/playback/ConnectionNote.h"

#include "ui/playback/ReconnectPolicy.h"
#include "ui/widgets/Announce.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qk::ui {

ConnectionNote::ConnectionNote(QWidget* over)
    : QWidget(over)
{
    setObjectName(QStringLiteral("connectionNote"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#connectionNote { background: rgba(0, 0, 0, 200); border-radius: 8px; }"
                                 "QLabel { color: white; font-size: 18pt; padding: 8px; }"
                                 "QPushButton { font-size: 16pt; padding: 6px 24px; }"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("connectionText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_retry = new QPushButton(QStringLiteral(u"重試 (Enter)"), this);
    m_retry->setObjectName(QStringLiteral("connectionRetry"));
    m_retry->setAccessibleName(QStringLiteral(u"重試"));
    m_retry->setAccessibleDescription(QStringLiteral(u"從記下的位置重新連線播放，也可以按 Enter 或 R"));
    // The window holds the keyboard; Enter and R reach the retry through it.
    m_retry->setFocusPolicy(Qt::NoFocus);
    m_retry->setCursor(Qt::PointingHandCursor);
    connect(m_retry, &QPushButton::clicked, this, &ConnectionNote::retryRequested);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->addWidget(m_text);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    // Stays hidden until one of the show steps places it.
    hide();
}

void ConnectionNote::showTrying(int number)
{
    place(ReconnectPolicy::tryingText(number), false);
}

void ConnectionNote::showLost(const QString& text)
{
    place(text, true);
}

bool ConnectionNote::offersRetry() const
{
    // The button is visible only after showLost, so this holds only while a lost-connection note
    // is on screen.
    return isVisible() && m_retry->isVisible();
}

void ConnectionNote::place(const QString& text, bool retry)
{
    m_text->setText(text);
    setAccessibleName(text);
    m_retry->setVisible(retry);
    // The note needs its parent: both its width and its position come from the parent's size.
    const QWidget* window = parentWidget();
    // Never narrower than 200 pixels. For a 1000-pixel window the note may be up to 800 wide, and
    // adjustSize wraps the text within that.
    setMaximumWidth(qMax(200, window->width() * 4 / 5));
    adjustSize();
    // Above the middle, where the loading note does not cover it.
    move((window->width() - width()) / 2, qMax(0, window->height() / 4 - height() / 2));
    show();
    // Put above the player's picture and any sibling widget created after the note.
    raise();
    // A lost connection waits for the student; a new try is news that can wait its turn.
    announce(this, text, retry ? Politeness::Assertive : Politeness::Polite);
}

} // namespace qk::ui
