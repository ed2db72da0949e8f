#pragma once

#include "masterdata/sets/log_view.h"
#include "widgets/modal_dialog.h"

class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace kav {

class DataGrid;

// "查看日志": the operation log by date range and keyword.
class TF_ViewLog : public ModalDialog {
    Q_OBJECT
public:
    TF_ViewLog(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QDateEdit* tdate11 = nullptr;
    QDateEdit* tdate12 = nullptr;
    QToolButton* btnDate = nullptr;
    QMenu* dateMenu = nullptr;
    QPushButton* btnSearch1 = nullptr;
    QLineEdit* tname = nullptr;
    DataGrid* grid = nullptr;
    QPushButton* btn_Dele = nullptr;
    QPushButton* btnExit = nullptr;

    void btnSearch1Click();
    void btn_DeleClick();
    // A period of the date menu: sets both dates and searches.
    void choosePeriod(LogPeriod period);

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;

private:
    LogView logic_;
};

} // namespace kav
