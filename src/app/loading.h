#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace kav {

// The splash window: three texts on a one-second timer, closing on the third tick.
class TF_Loading : public QDialog {
    Q_OBJECT
public:
    explicit TF_Loading(QWidget* parent = nullptr, int intervalMs = 1000);

    QLabel* lMsg = nullptr;
    QTimer* Timer1 = nullptr;
    int step() const { return step_; }

    void FormActivate();
    void Timer1Timer();
    // The compatibility registry value has no counterpart here.
    static void setRegDEP() {}

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    int step_ = 0;
    bool activated_ = false;
    bool leftOnce_ = false;
};

}  // namespace kav
