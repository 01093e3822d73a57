#pragma once

// The temporary folder a benchmark generates its practice in, removed on
// every way out: a normal return, and the signals that end a run early
// (Ctrl-C, kill, a crash). A folder the user named is never removed.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::bench {

namespace detail {
// Set once, before the handlers are installed; read only by them.
inline char g_removeOnSignal[4096] = {};

inline void removeAndEnd(int signalNumber)
{
    if (g_removeOnSignal[0] != '\0') {
        // Only calls that are safe in a signal handler.
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl("/bin/rm", "rm", "-rf", "--", g_removeOnSignal, static_cast<char *>(nullptr));
            ::_exit(127);
        }
        if (pid > 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    }
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}
} // namespace detail

// The folder to use: `kept` (from the environment) when set, else a new
// temporary one that goes when this object does or a signal ends the run.
class BenchFolder {
public:
    explicit BenchFolder(const char *kept, const QString &pattern)
    {
        if (kept && *kept) {
            path_ = QString::fromLocal8Bit(kept);
            return;
        }
        temp_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + pattern);
        path_ = temp_->path();
        const QByteArray native = QFile::encodeName(path_);
        if (size_t(native.size()) < sizeof detail::g_removeOnSignal) {
            std::memcpy(detail::g_removeOnSignal, native.constData(), size_t(native.size()) + 1);
            for (int s : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGPIPE })
                ::signal(s, detail::removeAndEnd);
        }
    }
    ~BenchFolder() { detail::g_removeOnSignal[0] = '\0'; }
    BenchFolder(const BenchFolder &) = delete;
    BenchFolder &operator=(const BenchFolder &) = delete;

    QString path() const { return path_; }
    bool valid() const { return !temp_ || temp_->isValid(); }

private:
    std::unique_ptr<QTemporaryDir> temp_;
    QString path_;
};

} // namespace corvane::bench
