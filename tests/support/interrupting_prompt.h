#pragma once

#include "core/prompt.h"
#include "core/session.h"

#include <functional>
#include <memory>

namespace kavtest {

// A prompt that lets something else happen while the operator reads a
// question (once, at the next question, or at the `at`-th one from when
// `meanwhile` is set).
class InterruptingPrompt : public kav::ScriptedPrompt {
public:
    std::function<void()> meanwhile;
    int at = 1;
    bool ask(const QString& text) override
    {
        interrupt();
        return ScriptedPrompt::ask(text);
    }
    bool askInMessageBox(const QString& text) override
    {
        interrupt();
        return ScriptedPrompt::askInMessageBox(text);
    }

private:
    void interrupt()
    {
        if (meanwhile && --at <= 0) {
            at = 1;
            auto step = std::move(meanwhile);
            meanwhile = nullptr;
            step();
        }
    }
};

// A second copy of the program on the account set of the program folder `dir`.
inline std::unique_ptr<kav::Session> otherCopy(const QString& dir, kav::Session& like)
{
    auto other = std::make_unique<kav::Session>(dir);
    // A server account set is reached by its location, a file by its name.
    other->dm().connectDb(like.db().isServer() ? like.db().path() : QStringLiteral("qmv.mdb"));
    other->settings = like.settings;
    other->login = like.login;
    return other;
}

} // namespace kavtest
