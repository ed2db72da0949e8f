#pragma once

#include "accounts/account_docs.h"
#include "widgets/modal_dialog.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace kav {

class DataGrid;
class PartyPanel;
class PeriodBar;

// The list window of one kind of account document: "应收款登记" (TF_Yskdj),
// "应付款登记" (TF_Yfkdj), "收款登记" (TF_Ysksk) and "付款登记" (TF_Yfkfk).
// The period and party filters, the party picker below the party box, adding
// and changing through the editor, approval of one or all, un-approval,
// deletion, printing and export.
class AccountDocList : public ModalDialog {
    Q_OBJECT
public:
    AccountDocList(Session& session, const AccountDocKind& kind, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    PeriodBar* bar = nullptr;
    QLineEdit* tParty = nullptr; // tKhName1 (payables: tkey)
    QToolButton* btnGhsSele = nullptr;
    QLineEdit* tKey = nullptr; // tkey (payables: tkey2)
    DataGrid* cxGrid1View = nullptr;
    PartyPanel* picker = nullptr;
    QPushButton* btn_Add = nullptr;
    QPushButton* btn_Modi = nullptr;
    QPushButton* btn_Dele = nullptr;
    QPushButton* btn_Check = nullptr;
    QPushButton* btn_ChaKan = nullptr;
    QPushButton* btn_Prin = nullptr;
    QPushButton* btn_Export = nullptr;
    QPushButton* btn_Exit = nullptr;
    QMenu* popup = nullptr;
    QAction* btnRAdd = nullptr;
    QAction* btnRModi = nullptr;
    QAction* btnRDele = nullptr;
    QAction* btnRCheck = nullptr;

    AccountDocs& logic() { return logic_; }
    // The party picked (curKhSn / curGhsSn).
    QString party() const;
    AccountDocs::Filter filter() const;

    void btnSearch1Click();
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btn_CheckClick();
    void btnRCheckClick();
    void btn_ChaKanClick();
    void btn_PrinClick();
    // Takes the picker's current party.
    void btnKhOKClick();
    void prinDj(const QString& number);

protected:
    void activationLayout() override;
    void FormActivate() override;
    void saveKey() override;
    void escapeKey() override;
    bool extraKey(QKeyEvent* e) override;

private:
    // The list's columns in the formats of the settings of the moment.
    void layOutGrid();
    void setParty(const QString& code);
    void preparePopup();
    QString current() const;
    // The current row as the list shows it.
    ShownRow currentShown() const;
    // Re-reads the list and stands on `number` again.
    void reread(const QString& number);

    AccountDocs logic_;
};

} // namespace kav
