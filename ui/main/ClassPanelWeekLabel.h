#pragma once

#include <QLabel>

namespace qk::ui {

// The week label of a grid row. A title longer than the row ends in "…" instead of being cut off
// mid-character, and hovering it shows the whole title. text() stays the whole title.
class WeekLabel final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The text as drawn: the title, or its beginning and "…" when it does not fit.
    QString shownText() const;
    bool isCut() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qk::ui
