#pragma once

#include <QString>

namespace kav {

// How long work tells the operator how far it has come. The logic reports
// through this; the window shows a modal progress dialog, tests pass nothing.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void begin(const QString& text, int total) = 0;
    virtual void advance(int done) = 0;
    virtual void end() = 0;
};

} // namespace kav
