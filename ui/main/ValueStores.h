#pragma once

#include <QString>
#include <QStringList>

namespace qk::ui {

// A value that handlers hand to each other: the pending end record, the address being played, the
// counters. Not a widget: a hidden label's caption is read out to every accessibility client of the
// session, and the end record's digest logs in as the student.
class TextStore final {
public:
    explicit TextStore(QString initial)
        : m_text(std::move(initial))
    {
    }

    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    void clear() { m_text.clear(); }

private:
    QString m_text;
};

// The class identifiers, one per entry of the class list and in its order.
class ListStore final {
public:
    explicit ListStore(QString initial)
        : m_initial(std::move(initial))
    {
    }

    int count() const { return static_cast<int>(m_items.size()); }
    // Empty for an index outside the list, as a list widget answers.
    QString itemText(int index) const { return index >= 0 && index < count() ? m_items.at(index) : QString(); }
    const QStringList& items() const { return m_items; }
    void addItem(const QString& item) { m_items.append(item); }
    void addItems(const QStringList& items) { m_items.append(items); }
    void clear() { m_items.clear(); }
    // What the list holds before it is first filled.
    const QString& currentText() const { return m_initial; }

private:
    QString m_initial;
    QStringList m_items;
};

} // namespace qk::ui
