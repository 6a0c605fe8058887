#pragma once

#include <QMainWindow>

namespace qk::ui {

class FrmMain final : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmMain(QWidget* parent = nullptr);
};

} // namespace qk::ui
