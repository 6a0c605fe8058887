#include "ui/Forms.h"

#include "ui/playback/FrmWater.h"

namespace qk::ui {

Forms::~Forms()
{
    unloadWater();
}

FrmWater& Forms::water()
{
    if (m_water.isNull())
        m_water = new FrmWater();
    return *m_water;
}

void Forms::unloadWater()
{
    delete m_water.data();
}

} // namespace qk::ui
