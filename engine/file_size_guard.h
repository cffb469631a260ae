// While it lives, a write past the file-size limit (ulimit -f) fails with EFBIG like any other failed
// write, instead of the kernel's SIGXFSZ killing the game in the middle of it. The signal is held back
// for this thread and, if one came, taken off again before the old mask returns.
#pragma once
#include <signal.h>

namespace engine {

class FileSizeGuard {
public:
    FileSizeGuard() {
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &only, &m_Old);
    }
    ~FileSizeGuard() {
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, SIGXFSZ);
        timespec none{};
        while (sigtimedwait(&only, nullptr, &none) == SIGXFSZ) {
        }
        pthread_sigmask(SIG_SETMASK, &m_Old, nullptr);
    }
    FileSizeGuard(const FileSizeGuard&) = delete;
    FileSizeGuard& operator=(const FileSizeGuard&) = delete;

private:
    sigset_t m_Old{};
};

}  // namespace engine
