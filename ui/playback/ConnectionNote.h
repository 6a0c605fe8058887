#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace qk::ui {

// The note over a player's picture about the connection to the media server: while the program
// tries the part again, which try it is; once it has given up, what happened, with a retry button
// (the window also takes Enter and R for it). Screen readers hear it each time it changes.
class ConnectionNote final : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionNote(QWidget* over);

    void showTrying(int number);
    void showLost(const QString& text);
    bool offersRetry() const;
    QLabel* text() const { return m_text; }
    QPushButton* retryButton() const { return m_retry; }

signals:
    void retryRequested();

private:
    void place(const QString& text, bool retry);

    QLabel* m_text = nullptr;
    QPushButton* m_retry = nullptr;
};

} // namespace qk::ui
