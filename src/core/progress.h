#pragma once

#include <QString>

#include <exception>

namespace kav {

// How long work tells the operator how far it has come. The logic reports
// through this; the window shows a modal progress dialog, tests pass nothing.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void begin(const QString& text, int total) = 0;
    virtual void advance(int done) = 0;
    virtual void end() = 0;
    // True once the operator asked to stop. Work that can be stopped asks
    // between its steps and throws ProgressCancelled, so that its
    // transaction rolls back and nothing of it stays.
    virtual bool cancelled() { return false; }
};

// Thrown by work that the operator stopped through its progress window.
class ProgressCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// Stops the work when the operator asked to.
inline void checkCancelled(Progress* progress)
{
    if (progress && progress->cancelled())
        throw ProgressCancelled();
}

} // namespace kav
