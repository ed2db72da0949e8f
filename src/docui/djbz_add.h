#pragma once

#include "posting/documents/remark_presets.h"
#include "widgets/modal_dialog.h"

class QLineEdit;

namespace kav {

// "增加常用备注信息" / "修改常用备注信息": one remark preset. Opened by the
// remark dialog with btnFlag "1" (add) or "2" (modify the preset `id`).
class TF_Djbz_Add : public ModalDialog {
    Q_OBJECT
public:
    TF_Djbz_Add(Session& session, QWidget* parent, Prompt* prompt, const QString& btnFlag, qint64 id = 0,
        const QString& text = QString());

    void btnSaveClick();

    QLineEdit* tname;

protected:
    void FormActivate() override;
    void saveKey() override { btnSaveClick(); }

private:
    RemarkPresets logic_;
    QString btnFlag_;
    qint64 id_;
    QString text_;
};

} // namespace kav
