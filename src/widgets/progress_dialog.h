#pragma once

#include "core/progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kav {

// A modal progress window for long work; the work reports through Progress
// and the window repaints as it advances. A cancellable one has a "取消"
// button (Esc too): the work learns of it at its next step.
class ProgressDialog : public QDialog, public Progress {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr, bool cancellable = false);

    void begin(const QString& text, int total) override;
    void advance(int done) override;
    void end() override;
    bool cancelled() override { return cancelled_; }

    QString text() const;
    int value() const;
    int maximum() const;
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void reject() override;

private:
    QLabel* label_;
    QProgressBar* bar_;
    QPushButton* cancel_ = nullptr;
    bool cancelled_ = false;
};

} // namespace kav
