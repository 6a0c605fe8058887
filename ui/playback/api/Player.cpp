#include "ui/playback/api/Player.h"

namespace qk::ui {

Player::~Player() = default;

} // namespace qk::ui
