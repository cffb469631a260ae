// A short buzz of the device, where the platform has a vibration motor: the browser backend installs
// the vibrator on pages that offer one; elsewhere a buzz does nothing.
#pragma once

namespace engine {

class Haptics {
public:
    using Vibrator = void (*)(int milliseconds);

    static void SetVibrator(Vibrator vibrator) { s_Vibrator = vibrator; }
    static bool available() { return s_Vibrator != nullptr; }
    static void Vibrate(int milliseconds) {
        if (s_Vibrator && milliseconds > 0) s_Vibrator(milliseconds);
    }

private:
    static inline Vibrator s_Vibrator = nullptr;
};

}  // namespace engine
