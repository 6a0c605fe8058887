#pragma once

#include <QColor>
#include <QLabel>

namespace qk::ui {

// The week label of a grid row. A title longer than the row ends in "…" instead of being cut off
// mid-character, and hovering it shows the whole title. text() stays the whole title.
class WeekLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The title's red at a drawn size: the design's pure red where the text is large (18 pt, or
    // 14 pt bold), a darker red below that, where pure red on cream falls short of 4.5:1.
    static QColor colourFor(double pixelSize, bool bold);

    // The text as drawn: the title, or its beginning and "…" when it does not fit.
    QString shownText() const;
    bool isCut() const;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qk::ui
