#pragma once

#include "core/prompt.h"

class QWidget;

namespace kav {

// Message boxes: "系统提示" for messages, "信息提醒" for questions.
class QtPrompt : public Prompt {
public:
    explicit QtPrompt(QWidget* parent = nullptr)
        : parent_(parent)
    { }
    void info(const QString& text) override;
    void warn(const QString& text) override;
    bool ask(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;
    bool askInMessageBox(const QString& text) override;

private:
    QWidget* parent_;
};

} // namespace kav
