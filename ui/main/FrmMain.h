#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QPixmap>
#include <QString>
#include <memory>

class QLabel;
class QTimer;

namespace qk {
struct AppContext;
struct Edition;
} // namespace qk

namespace qk::ui {

class ClassPanel;
class DiskPanel;
class Forms;
class LoginPanel;
class PictureButton;
class PicturePanel;
class PictureStore;
class StatusStrip;

// Values of the main window that several handlers share; they live as long as the window.
struct MainFields {
    QString mediaHost;
    bool fillingClassList = false;
    int currentPage = 0;
};

// The single main window. It owns the panels (one visible at a time: login, class, disk), the
// status strip and the two buttons at the right edge; the handlers of
// login, class browsing and lessons live in their own classes and work on it through the
// accessors below.
class FrmMain final : public QMainWindow {
    Q_OBJECT
public:
    FrmMain(AppContext& context, Forms& forms, QWidget* parent = nullptr);
    ~FrmMain() override;
    FrmMain(const FrmMain&) = delete;
    FrmMain& operator=(const FrmMain&) = delete;

    // The load step of a normal start: version label, edition, login panel, lesson rows. A failure is shown as ":" and
    // its description; false then means the program must end.
    bool Form_Load(const Edition& edition);
    // The edition step's effect on this window and on the shared state.
    void applyEdition(const Edition& edition);

    // The resize step on the window's current outer geometry.
    void Form_Resize();
    // The resize step for a given outer geometry (in pixels) and the window frame around the
    // client area.
    void resizeStep(const QRect& outer, QMargins frame = {});
    // The edition's skin for an outer size: background surface, panel styles, "L028" buttons.
    void LoadImage(QSize outer);
    // The size of the stretched background (the drawing surface) for a window of this outer size.
    static QSize backgroundSurfaceSize(QSize outer);
    // The most of the box picture a panel shows from its corner, at the design's own size: a smaller
    // design draws the picture smaller too, so this holds at every scale.
    static QSize panelReach();
    // The window's size when it is neither maximised nor minimised.
    static QSize designSize();

    void CreateLessonRows();
    void ClearLessonGrid();

    // Pressed pictures: a press of any mouse button shows the store's current down picture, the
    // release its current up picture.
    void cmdClear_MouseDown();
    void cmdClear_MouseUp();
    void lblGoSee_MouseDown(int index);
    void lblGoSee_MouseUp(int index);
    void lblLogOut_MouseDown();
    void lblLogOut_MouseUp();
    void lblPrevious_MouseDown();
    void lblPrevious_MouseUp();

    AppContext& context() const { return m_context; }
    Forms& forms() const { return m_forms; }
    PictureStore& frmTemp() const { return *m_store; }
    MainFields& fields() { return m_fields; }

    PicturePanel* clientArea() const { return m_client; }
    LoginPanel& picLogin() const { return *m_picLogin; }
    ClassPanel& picClass() const { return *m_picClass; }
    DiskPanel& picDisk() const { return *m_picDisk; }
    StatusStrip& picStatus() const { return *m_picStatus; }
    QWidget* picPlayer() const { return m_picPlayer; }
    QLabel* lblMain() const { return m_lblMain; }
    PictureButton* lblLogOut() const { return m_lblLogOut; }
    PictureButton* lblPrevious() const { return m_lblPrevious; }

    QTimer* Timer2() const { return m_timer2; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildWindowWidgets();
    void wirePressedPictures();
    void backWithKeys();
    void applyResizeRules(const QRect& outer, QMargins frame);

    AppContext& m_context;
    Forms& m_forms;
    std::unique_ptr<PictureStore> m_store;
    MainFields m_fields;

    PicturePanel* m_client = nullptr;
    LoginPanel* m_picLogin = nullptr;
    ClassPanel* m_picClass = nullptr;
    DiskPanel* m_picDisk = nullptr;
    StatusStrip* m_picStatus = nullptr;
    QWidget* m_picPlayer = nullptr;
    QLabel* m_lblMain = nullptr;
    PictureButton* m_lblLogOut = nullptr;
    PictureButton* m_lblPrevious = nullptr;

    QTimer* m_timer2 = nullptr;
};

} // namespace qk::ui
