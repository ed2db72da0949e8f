#pragma once

#include "frontdesk/wxgl_lines.h"
#include "widgets/modal_dialog.h"

namespace kav {

// "配件信息-故障维修-商品销售": price, discount, quantity and note of one part,
// with the price, cost and stock checks.
class TF_Wxgl_Sele : public ModalDialog {
    Q_OBJECT
public:
    enum class Target {
        New, // "wxgl_add": a new collected line of the picker
        Staged, // "wxgl_modi": the picker's collected line `id`
        OrderLine, // "wxgl_modish": the order's part line `id`
    };
    TF_Wxgl_Sele(Session& session, QWidget* parent, Prompt* prompt, Target target, const QString& goods,
        const QString& number, qint64 id = 0);

    QLabel* gsn = nullptr;
    QLabel* gname = nullptr;
    QLabel* dwname = nullptr;
    QLabel* colorname = nullptr;
    QLabel* ggname = nullptr;
    QLabel* gsccs = nullptr;
    QLabel* gkc = nullptr;
    QLabel* gbz = nullptr;
    QLineEdit* tgsj = nullptr;
    QLineEdit* tdzl = nullptr;
    QLineEdit* tsl = nullptr;
    QLineEdit* tbz = nullptr;
    QLabel* lzhj = nullptr;
    QLabel* lzje = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }

private:
    RepairPart part() const;
    void recompute();

    Target target_;
    QString goods_, number_, warehouse_, customer_;
    qint64 id_;
    ShownRow line_; // the order's line changed, as read when the dialog opened
    double stock_ = 0;
};

} // namespace kav
