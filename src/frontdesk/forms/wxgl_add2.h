#pragma once

#include "frontdesk/wxgl_editor.h"
#include "widgets/modal_dialog.h"

class QComboBox;
class QDateEdit;

namespace kav {

class PartyPanel;

// "修改维修单": the header of a repair order, added or modified.
class TF_Wxgl_Add2 : public ModalDialog {
    Q_OBJECT
public:
    // An empty `number` adds an order; otherwise that open order is modified.
    TF_Wxgl_Add2(Session& session, QWidget* parent, Prompt* prompt, const QString& number);

    QLabel* gldjh = nullptr;
    QDateEdit* dateCg = nullptr;
    QLineEdit* tkhname = nullptr;
    QPushButton* btnSeleGhs = nullptr;
    QLineEdit* tlxr = nullptr;
    QLineEdit* ttele = nullptr;
    QLineEdit* taddress = nullptr;
    QComboBox* comSpmc = nullptr;
    QLineEdit* tggxh = nullptr;
    QComboBox* comGzms = nullptr;
    QComboBox* comBxlx = nullptr;
    QComboBox* comWxlx = nullptr;
    QComboBox* ComGdlx = nullptr;
    QLineEdit* tbxqx = nullptr;
    QLineEdit* twxcs = nullptr;
    QLineEdit* tgmrq = nullptr;
    QLineEdit* tcppz = nullptr;
    QComboBox* comSjfj = nullptr;
    QComboBox* comWxqk = nullptr;
    QComboBox* comWxry = nullptr;
    QLineEdit* twxrdh = nullptr;
    QLineEdit* tbxdh = nullptr;
    QComboBox* comCk = nullptr;
    QComboBox* comUser = nullptr;
    QLabel* lry = nullptr;
    QLabel* lYhzh = nullptr;
    QComboBox* comYhzh = nullptr;
    QLineEdit* tpjfy = nullptr;
    QLineEdit* tgsje = nullptr;
    QLineEdit* twxfy = nullptr;
    QLineEdit* tclmc = nullptr;
    QLineEdit* tclje = nullptr;
    QLineEdit* thjfy = nullptr;
    QLineEdit* tsfje = nullptr;
    QComboBox* comZt = nullptr;
    QComboBox* comJszt = nullptr;
    QLineEdit* tjsrq = nullptr;
    QLineEdit* tnote = nullptr;
    PartyPanel* RzPanelKh = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

    void btnOKClick();
    // The number of the order saved last ("" while nothing is saved).
    QString savedNumber() const { return saved_; }

protected:
    void FormActivate() override;
    void saveKey() override;
    void escapeKey() override;

private:
    void showFields(const RepairOrderFields& f);
    void showBeginnings();
    RepairOrderFields gather() const;
    // Refills the clerks and selects `current`; when it is not listed, the
    // item `fallback` (-1: none).
    void fillClerks(const QString& current, int fallback = 0);
    void feesChanged();
    void dateChanged();

    RepairOrderEditor logic_;
    QString number_;
    RepairOrderFields fields_;
    QString saved_;
    bool loading_ = false;
};

} // namespace kav
