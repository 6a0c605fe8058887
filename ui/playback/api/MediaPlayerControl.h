#pragma once

#include "ui/playback/api/PlayerApi.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace qk::ui {

class Playback;

// The errors a media player has met since the queue was last cleared, oldest first.
class MediaErrorQueue final {
public:
    struct Item {
        QString errorDescription;
    };
    int errorCount() const { return static_cast<int>(m_items.size()); }
    Item item(int i) const { return Item{m_items.value(i)}; }
    void clearErrorQueue() { m_items.clear(); }
    void add(const QString& description) { m_items.append(description); }

private:
    QStringList m_items;
};

// Transport operations of the player (its "controls" object).
class MediaPlayerControls {
public:
    virtual ~MediaPlayerControls() = default;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // Seconds from the start. A position set before the media can seek is applied once it can.
    virtual void setCurrentPosition(double seconds) = 0;
    virtual double currentPosition() const = 0;
};

// An embedded media player with the operations the Media Player window uses: setting URL opens and
// starts the media, errors collect in a queue and are announced by Error, mouse presses on the
// picture arrive as MouseDown with the button mask 1 left, 2 right, 4 middle.
class QK_PLAYER_API MediaPlayerControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MediaPlayerControl() override = default;

    virtual QWidget* widget() = 0;
    // The student's controls, shared by both players' windows.
    virtual Playback& playback() = 0;
    virtual void setURL(const QString& url) = 0;
    virtual QString URL() const = 0;
    virtual void close() = 0;
    virtual MediaPlayerControls& controls() = 0;
    virtual bool fullScreen() const = 0;
    virtual void setFullScreen(bool on) = 0;
    virtual void setEnabled(bool on) = 0;
    virtual MediaErrorQueue& error() = 0;

signals:
    void StatusChange();
    void Error();
    void MouseDown(int nButton, int nShiftState, double fX, double fY);
    // The first picture of the current media is on screen (for measurements and tests).
    void FirstFrame();
};

} // namespace qk::ui
