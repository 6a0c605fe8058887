#pragma once

#include <QPointer>

namespace qk::ui {

class FrmWater;

// The program's secondary windows, created when first used and destroyed when unloaded, so that
// every access after an unload meets a freshly loaded window.
class Forms final {
public:
    Forms() = default;
    ~Forms();
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

    // Loads the watermark window (hidden) when it is not loaded.
    FrmWater& water();
    bool isWaterLoaded() const { return !m_water.isNull(); }
    void unloadWater();

private:
    QPointer<FrmWater> m_water;
};

} // namespace qk::ui
