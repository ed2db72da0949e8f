#pragma once

#include "stock/reminders.h"
#include "widgets/modal_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kav {

class DataGrid;
class PartyPanel;

// "今日事件提醒": goods below their minimum stock and customers who owe. The
// stock panel's window and the one shown after login share it.
class RemindersForm : public ModalDialog {
    Q_OBJECT
public:
    RemindersForm(Session& session, QWidget* parent, Prompt* prompt, bool atLogin);

    QTabWidget* pcMain = nullptr;
    // "商品库存量报警"
    QLineEdit* tkey = nullptr;
    QComboBox* comCk = nullptr;
    DataGrid* gridKc = nullptr;
    // "我方收款提醒"
    QWidget* tabKh = nullptr;
    QLineEdit* tKhName = nullptr;
    QCheckBox* chkAll = nullptr; // 查询全部客户
    DataGrid* gridKh = nullptr;
    PartyPanel* khList = nullptr;
    QLabel* lFoot = nullptr;

    void alarmQuery();
    void receivableQuery();
    void btnExportClick();
    void btnPrinClick();

protected:
    void FormActivate() override;
    bool extraKey(QKeyEvent* e) override;

private:
    QWidget* buildAlarmTab();
    QWidget* buildReceivableTab();
    void fillWarehouses();
    void showFoot();

    Reminders logic_;
    bool atLogin_;
    bool filling_ = false;
    QString stockCount_;
    QString receivableCount_;
};

// The reminders opened from the stock panel.
class TF_Kcbj : public RemindersForm {
    Q_OBJECT
public:
    TF_Kcbj(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr)
        : RemindersForm(session, parent, prompt, false)
    {
        setObjectName(QStringLiteral("TF_Kcbj"));
    }
};

// The reminders shown after login.
class TF_Sjtx : public RemindersForm {
    Q_OBJECT
public:
    TF_Sjtx(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr)
        : RemindersForm(session, parent, prompt, true)
    {
        setObjectName(QStringLiteral("TF_Sjtx"));
    }
};

} // namespace kav
