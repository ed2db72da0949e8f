#pragma once

#include <QString>
#include <QStringList>

#include <deque>

namespace kav {

// How the logic talks to the operator. The Qt implementation shows message
// boxes ("系统提示" for messages, "信息提醒" for questions); tests use
// ScriptedPrompt, which records every text and answers as told.
class Prompt {
public:
    enum class Answer { Yes, No, Cancel };
    virtual ~Prompt() = default;
    virtual void info(const QString& text) = 0;
    virtual void warn(const QString& text) = 0;
    virtual bool ask(const QString& text) = 0; // yes / no
    virtual Answer askYesNoCancel(const QString& text) = 0; // yes / no / cancel
    // A yes / no question in the box captioned "系统提示" (a few master-data
    // lists ask their delete question there).
    virtual bool askInMessageBox(const QString& text) { return ask(text); }
};

class ScriptedPrompt : public Prompt {
public:
    struct Entry {
        QString kind; // "info", "warn", "ask", "ask3", "askmsg" (a question captioned "系统提示")
        QString text;
    };

    void info(const QString& text) override { log.push_back({ QStringLiteral("info"), text }); }
    void warn(const QString& text) override { log.push_back({ QStringLiteral("warn"), text }); }
    bool ask(const QString& text) override
    {
        log.push_back({ QStringLiteral("ask"), text });
        return next() == Answer::Yes;
    }
    Answer askYesNoCancel(const QString& text) override
    {
        log.push_back({ QStringLiteral("ask3"), text });
        return next();
    }
    bool askInMessageBox(const QString& text) override
    {
        log.push_back({ QStringLiteral("askmsg"), text });
        return next() == Answer::Yes;
    }

    // Answers given to questions in order; when they run out, defaultAnswer.
    ScriptedPrompt& answer(Answer a)
    {
        answers.push_back(a);
        return *this;
    }
    ScriptedPrompt& yes() { return answer(Answer::Yes); }
    ScriptedPrompt& no() { return answer(Answer::No); }

    QStringList texts() const
    {
        QStringList out;
        for (const auto& e : log)
            out << e.text;
        return out;
    }
    QString last() const { return log.empty() ? QString() : log.back().text; }
    bool said(const QString& text) const
    {
        for (const auto& e : log)
            if (e.text == text)
                return true;
        return false;
    }
    void clear() { log.clear(); }

    std::deque<Answer> answers;
    Answer defaultAnswer = Answer::Yes;
    std::vector<Entry> log;

private:
    Answer next()
    {
        if (answers.empty())
            return defaultAnswer;
        Answer a = answers.front();
        answers.pop_front();
        return a;
    }
};

} // namespace kav
