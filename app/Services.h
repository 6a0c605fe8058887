#pragma once

namespace qk::platform {
class Clock;
class RandomSource;
class MessageBoxes;
class MousePointer;
class ProcessServices;
class TopLevelWindows;
class Desktop;
} // namespace qk::platform

namespace qk::net {
class HttpTransport;
}

namespace qk {

// The outside world as the program sees it. main() wires the real systems; tests wire doubles.
struct Services {
    platform::Clock& clock;
    platform::RandomSource& random;
    platform::MessageBoxes& boxes;
    platform::MousePointer& pointer;
    platform::ProcessServices& process;
    platform::TopLevelWindows& windows;
    platform::Desktop& desktop;
    net::HttpTransport& http;
};

} // namespace qk
