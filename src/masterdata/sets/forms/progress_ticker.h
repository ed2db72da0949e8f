#pragma once

#include "core/prompt.h"

#include <QObject>

class QProgressBar;
class QTimer;

namespace kav {

// The activity bar of the backup and restore dialogs: every 100 ms it moves
// by 20 until it is full. It only shows activity; the copy itself runs at
// once.
class ProgressTicker : public QObject {
    Q_OBJECT
public:
    ProgressTicker(QProgressBar* bar, QObject* parent);

    void start();
    void reset();
    // The work is done: the bar is full and stays so.
    void finish();
    bool running() const;

private:
    void tick();

    QProgressBar* bar_;
    QTimer* timer_;
};

// The prompt the work under a ticking bar tells its outcome through. The
// message boxes are modal, so the bar would go on ticking under them: a
// failure is told over an empty, stopped bar (a full bar would say the copy
// was made), a message of success over a full one.
class TickerPrompt : public Prompt {
public:
    TickerPrompt(ProgressTicker& ticker, Prompt& inner)
        : ticker_(ticker)
        , inner_(inner)
    { }
    void info(const QString& text) override
    {
        ticker_.finish();
        inner_.info(text);
    }
    void warn(const QString& text) override
    {
        ticker_.reset();
        inner_.warn(text);
    }
    bool ask(const QString& text) override { return inner_.ask(text); }
    Answer askYesNoCancel(const QString& text) override { return inner_.askYesNoCancel(text); }
    bool askInMessageBox(const QString& text) override { return inner_.askInMessageBox(text); }

private:
    ProgressTicker& ticker_;
    Prompt& inner_;
};

} // namespace kav
