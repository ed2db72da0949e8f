#pragma once

#include "accounts/party_statement.h"
#include "widgets/modal_dialog.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QRadioButton;
class QStackedWidget;

namespace kav {

class DataGrid;
class PartyPanel;
class PeriodBar;

// "应收款管理" (TF_Yskgl) and "应付款管理" (TF_Yfkgl): the running accounts of
// the customers or suppliers as 单据表, 汇总表 and 明细表, with the collection
// or payment of one trading document, the balance recomputation, printing
// and export.
class PartyStatementForm : public ModalDialog {
    Q_OBJECT
public:
    PartyStatementForm(
        Session& session, const StatementKind& kind, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    PeriodBar* bar = nullptr;
    QLineEdit* tParty = nullptr;
    QToolButton* btnGhsSele = nullptr;
    QComboBox* comUser = nullptr;
    QLineEdit* tKey = nullptr;
    QRadioButton* rDjb = nullptr;
    QRadioButton* rHzb = nullptr;
    QRadioButton* rMxb = nullptr;
    QCheckBox* chkAll = nullptr;
    QCheckBox* chkZero = nullptr;
    QStackedWidget* views = nullptr;
    DataGrid* gridDoc = nullptr; // Q_Ysk
    DataGrid* gridSum = nullptr; // Q_Yskhz
    DataGrid* gridDetail = nullptr; // Q_Jhsp2
    PartyPanel* picker = nullptr;
    QPushButton* btn_ChaKan = nullptr;
    QPushButton* btn_Cxjs = nullptr;
    QPushButton* btn_Fukuan = nullptr;
    QPushButton* btn_Prin = nullptr;
    QPushButton* btn_Export = nullptr;
    QPushButton* btn_Exit = nullptr;
    QMenu* popup = nullptr;
    QAction* btnRSk = nullptr;
    QAction* btnLayout = nullptr;

    PartyStatement& logic() { return logic_; }
    DataGrid* currentGrid() const;
    QString party() const;

    void btnSearch1Click();
    void btn_ChaKanClick();
    void btn_CxjsClick();
    void btn_FukuanClick();
    void btn_PrinClick();

protected:
    void activationLayout() override;
    void FormActivate() override;
    void saveKey() override;
    void escapeKey() override;
    bool extraKey(QKeyEvent* e) override;

private:
    // The three lists' columns by the settings of the moment.
    void layOutGrids();
    PartyStatement::Filter filter() const;
    void chooseView();

    PartyStatement logic_;
    SqlQuery query_;
};

// "重新计算应收款" (TF_Yskgl_Js) / "重新计算应付款" (TF_Yfkgl_Js): the party
// (or all of them) and the start date of the replay; openMode is "1" after a
// recomputation.
class StatementRecompute : public ModalDialog {
    Q_OBJECT
public:
    StatementRecompute(Session& session, PartyStatement& logic, const QString& party, const QString& partyName,
        const QDate& from, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QLabel* ghsname = nullptr;
    QLabel* ksrq = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

    void btnSaveClick();

protected:
    void saveKey() override { btnSaveClick(); }

private:
    PartyStatement& logic_;
    QString party_;
    QString partyName_;
    QDate from_;
};

} // namespace kav
