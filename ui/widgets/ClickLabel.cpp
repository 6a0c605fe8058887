#include "ui/widgets/ClickLabel.h"

#include "ui/widgets/FocusRing.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

namespace qk::ui {

namespace {

// What screen readers see of a click label: a push button or link that can be pressed, or, for a
// companion caption, plain text.
class ClickLabelAccessible final : public QAccessibleWidget {
public:
    explicit ClickLabelAccessible(ClickLabel* label)
        : QAccessibleWidget(label, roleOf(label->kind()))
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return label()->spokenName();
        if (t == QAccessible::Description && label()->accessibleDescription().isEmpty())
            return label()->toolTip();
        return QAccessibleWidget::text(t);
    }

    QAccessible::Role role() const override { return roleOf(label()->kind()); }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (label()->kind() == ClickLabel::Kind::Link)
            state.linked = true;
        return state;
    }

    QStringList actionNames() const override
    {
        if (label()->kind() == ClickLabel::Kind::Companion)
            return QAccessibleWidget::actionNames();
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction())
            return {QStringLiteral("Space"), QStringLiteral("Enter")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && label()->kind() != ClickLabel::Kind::Companion && label()->isEnabled())
            label()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    static QAccessible::Role roleOf(ClickLabel::Kind kind)
    {
        switch (kind) {
        case ClickLabel::Kind::Button:
            return QAccessible::Button;
        case ClickLabel::Kind::Link:
            return QAccessible::Link;
        case ClickLabel::Kind::Companion:
            break;
        }
        return QAccessible::StaticText;
    }

    ClickLabel* label() const { return static_cast<ClickLabel*>(widget()); }
};

QAccessibleInterface* clickLabelAccessible(const QString&, QObject* object)
{
    if (auto* label = qobject_cast<ClickLabel*>(object))
        return new ClickLabelAccessible(label);
    return nullptr;
}

void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(clickLabelAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

bool activates(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

ClickLabel::ClickLabel(QWidget* parent)
    : QLabel(parent)
{
    installAccessibleFactory();
    // Tab only: a mouse click leaves the focus where the student was typing, as before.
    setFocusPolicy(Qt::TabFocus);
}

ClickLabel::Kind ClickLabel::kind() const
{
    if (m_kind)
        return *m_kind;
    return text().isEmpty() ? Kind::Button : Kind::Link;
}

void ClickLabel::setKind(Kind kind)
{
    m_kind = kind;
    setFocusPolicy(kind == Kind::Companion ? Qt::NoFocus : Qt::TabFocus);
}

void ClickLabel::makeCompanionOf(QWidget* control)
{
    setKind(Kind::Companion);
    if (control->accessibleName().isEmpty())
        control->setAccessibleName(spokenName());
}

QString ClickLabel::spokenName() const
{
    if (!accessibleName().isEmpty())
        return accessibleName();
    if (textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()))) {
        QTextDocument document;
        document.setHtml(text());
        return document.toPlainText().simplified();
    }
    return text().simplified();
}

QColor ClickLabel::focusRingOuter()
{
    return focusRingDark();
}

void ClickLabel::click()
{
    emit mouseDown(Qt::LeftButton);
    emit mouseUp(Qt::LeftButton);
    emit clicked();
}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Qt delivers the second press of a double-click as a press as well, before the double-click.
    if (event->flags().testFlag(Qt::MouseEventCreatedDoubleClick)) {
        m_inDoubleClick = true;
        m_leftPressed = false;
        return;
    }
    // A new press starts afresh, even if the release that ended a double-click never came here (the
    // pointer grab lost to a dialog, or the window left with the button held).
    m_inDoubleClick = false;
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    emit mouseDown(event->button());
}

// Not passed on to mousePressEvent, as QWidget would: it is no new press.
void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    m_inDoubleClick = true;
    m_leftPressed = false;
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool click = event->button() == Qt::LeftButton && m_leftPressed && !m_inDoubleClick &&
                       rect().contains(event->position().toPoint());
    m_inDoubleClick = false;
    if (event->button() == Qt::LeftButton)
        m_leftPressed = false;
    // A handler of mouseUp may hide or move the widget; the click was decided before it ran.
    emit mouseUp(event->button());
    if (click)
        emit clicked();
}

// As with a push button: Space clicks on its release (so the pressed picture shows while it is
// held), Enter at once. A held key's repeats click nothing more.
void ClickLabel::keyPressEvent(QKeyEvent* event)
{
    if (kind() == Kind::Companion || !activates(event) ||
        (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_Space) {
        m_spaceDown = true;
        emit mouseDown(Qt::LeftButton);
        return;
    }
    click();
}

void ClickLabel::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space || !m_spaceDown || event->isAutoRepeat()) {
        QLabel::keyReleaseEvent(event);
        return;
    }
    event->accept();
    m_spaceDown = false;
    emit mouseUp(Qt::LeftButton);
    emit clicked();
}

// Space held while the focus leaves (a window opened by a timer) is no click: the picture comes up.
void ClickLabel::focusOutEvent(QFocusEvent* event)
{
    if (m_spaceDown) {
        m_spaceDown = false;
        emit mouseUp(Qt::LeftButton);
    }
    QLabel::focusOutEvent(event);
    update();
}

void ClickLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // The ring follows the shape that takes clicks: a picture's opaque part, else the rectangle.
    QPainter painter(this);
    paintFocusRing(painter, mask().isEmpty() ? QRegion(rect()) : mask());
}

} // namespace qk::ui
