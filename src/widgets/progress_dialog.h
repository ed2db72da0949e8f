#pragma once

#include "core/progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace kav {

// A modal progress window for long work; the work reports through Progress
// and the window repaints as it advances.
class ProgressDialog : public QDialog, public Progress {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr);

    void begin(const QString& text, int total) override;
    void advance(int done) override;
    void end() override;

    QString text() const;
    int value() const;
    int maximum() const;

private:
    QLabel* label_;
    QProgressBar* bar_;
};

} // namespace kav
