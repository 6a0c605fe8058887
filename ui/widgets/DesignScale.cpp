#include "ui/widgets/DesignScale.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRectF>
#include <QVariant>
#include <QWidget>
#include <cmath>
#include <vector>

namespace qk::ui {

namespace {
constexpr const char* kScale = "qkDesignScale";
// What a widget is at factor 1, and what this helper last gave it: a value that differs from the
// last one given was set by other code at the factor then in force.
constexpr const char* kDesignRect = "qkDesignRect";
constexpr const char* kPlacedRect = "qkPlacedRect";
constexpr const char* kDesignPoints = "qkDesignPoints";
constexpr const char* kPlacedPoints = "qkPlacedPoints";

// Widgets that place their own parts (a drop-down's editor, a list's viewport) keep doing so.
bool placesItsOwnParts(const QWidget* widget)
{
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractScrollArea*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QLineEdit*>(widget);
}

void collect(QWidget* parent, std::vector<QWidget*>& out)
{
    if (placesItsOwnParts(parent))
        return;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow())
            continue;
        out.push_back(widget);
        collect(widget, out);
    }
}

// Place and size are taken apart: the window's rules move a panel at every resize but never change
// its size, which then stays the design's own instead of a rounded-off scaled one.
QRectF designRectOf(const QWidget* widget, double previous)
{
    const QRect now = widget->geometry();
    QRectF design(now.x() / previous, now.y() / previous, now.width() / previous, now.height() / previous);
    const QVariant placed = widget->property(kPlacedRect);
    if (!placed.isValid())
        return design;
    const QRectF known = widget->property(kDesignRect).toRectF();
    if (placed.toRect().topLeft() == now.topLeft())
        design.moveTopLeft(known.topLeft());
    if (placed.toRect().size() == now.size())
        design.setSize(known.size());
    return design;
}

double designPointsOf(const QWidget* widget, double previous)
{
    const double now = widget->font().pointSizeF();
    const QVariant placed = widget->property(kPlacedPoints);
    if (placed.isValid() && placed.toDouble() == now)
        return widget->property(kDesignPoints).toDouble();
    return now / previous;
}

int scaled(double value, double factor)
{
    return static_cast<int>(std::lround(value * factor));
}
} // namespace

double designScaleOf(const QWidget* widget)
{
    for (const QWidget* w = widget ? widget->parentWidget() : nullptr; w != nullptr; w = w->parentWidget()) {
        const QVariant factor = w->property(kScale);
        if (factor.isValid())
            return factor.toDouble();
        if (w->isWindow())
            break;
    }
    return 1.0;
}

QPixmap atDesignScale(const QWidget* widget, const QPixmap& picture)
{
    const double factor = designScaleOf(widget);
    if (picture.isNull() || factor == 1.0)
        return picture;
    QPixmap shown = picture;
    shown.setDevicePixelRatio(picture.devicePixelRatio() / factor);
    return shown;
}

void setDesignScale(QWidget* root, double factor)
{
    const QVariant current = root->property(kScale);
    const double previous = current.isValid() ? current.toDouble() : 1.0;
    if (previous == factor) {
        // A design that has never been scaled is left exactly as its windows made it.
        root->setProperty(kScale, factor);
        return;
    }

    std::vector<QWidget*> widgets;
    collect(root, widgets);
    // Everything is read before anything changes: a font a child inherits is its size at the
    // previous factor only until its parent's font is changed.
    struct Design {
        QRectF rect;
        double points;
    };
    std::vector<Design> designs;
    designs.reserve(widgets.size());
    for (const QWidget* widget : widgets)
        designs.push_back({designRectOf(widget, previous), designPointsOf(widget, previous)});

    root->setProperty(kScale, factor);
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        QWidget* widget = widgets[i];
        const Design& design = designs[i];
        if (design.points > 0) {
            // Set on every widget, inherited or not, so that a parent's change never scales a
            // child twice.
            QFont font = widget->font();
            font.setPointSizeF(design.points * factor);
            widget->setFont(font);
            widget->setProperty(kDesignPoints, design.points);
            widget->setProperty(kPlacedPoints, widget->font().pointSizeF());
        }
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->pixmap().isNull()) {
            QPixmap picture = label->pixmap();
            picture.setDevicePixelRatio(picture.devicePixelRatio() * previous / factor);
            label->setPixmap(picture);
        }
        widget->setGeometry(scaled(design.rect.x(), factor), scaled(design.rect.y(), factor),
                            scaled(design.rect.width(), factor), scaled(design.rect.height(), factor));
        widget->setProperty(kDesignRect, design.rect);
        widget->setProperty(kPlacedRect, widget->geometry());
        widget->update();
    }
}

} // namespace qk::ui
