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

// Ends the progress (when there is one) as the work leaves its scope:
// finished, failed or cancelled.
class ProgressEnd {
public:
    explicit ProgressEnd(Progress* progress)
        : progress_(progress)
    { }
    ~ProgressEnd()
    {
        if (progress_)
            progress_->end();
    }
    ProgressEnd(const ProgressEnd&) = delete;
    ProgressEnd& operator=(const ProgressEnd&) = delete;

private:
    Progress* progress_;
};

// The step of a loop over `total` items at which it reports: about every
// two-hundredth, since a repaint for every row of a long sheet would cost
// more than the rows' own work.
inline int progressStep(int total)
{
    return total > 200 ? total / 200 : 1;
}

// At every `step`th item of a loop: how far it came, and a stop when the
// operator cancelled.
inline void reportProgress(Progress* progress, int done, int step)
{
    if (!progress || done % step != 0)
        return;
    progress->advance(done);
    checkCancelled(progress);
}

} // namespace kav
