#pragma once

#include "masterdata/partners/forms/partner_form.h"
#include "masterdata/partners/partner_editor.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace kav {

class AreaPicker;
struct PartnerKind;

// The add and modify dialogs of customers and suppliers: one window told its
// kind of party and, for a modify, the code of the party it edits.
class PartnerDialog : public PartnerForm {
    Q_OBJECT
public:
    // An empty `code` adds a party.
    PartnerDialog(Session& session, QWidget* parent, Prompt* prompt, const PartnerKind& kind, const QString& code);

    QLineEdit* tname;
    QComboBox* comType;
    QToolButton* btnType;
    QLineEdit* tZone;
    QToolButton* btnZone;
    QLineEdit* ttele;
    QLineEdit* tlxr;
    QDoubleSpinBox* tje;
    QLineEdit* taddress;
    QPlainTextEdit* tnote;
    QTreeWidget* tvUser = nullptr; // customers only
    QLabel* lCk;
    QComboBox* comCk;
    QCheckBox* chkDefault;
    QCheckBox* chkForbid;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    AreaPicker* zonePicker;

    void btnOKClick();
    void btnTypeClick();
    bool isModify() const { return !code_.isEmpty(); }
    // The code of the party saved ("" until a save succeeded).
    const QString& savedCode() const { return saved_; }

protected:
    void FormActivate() override;
    void saveKey() override;
    void escapeKey() override;
    bool extraKey(QKeyEvent* e) override;

private:
    QString callerForm() const;
    void fillTypes(const QString& select);
    void fillSalesmen();
    PartnerInput input() const;

    const PartnerKind& kind_;
    PartnerEditor editor_;
    QString code_;
    QString saved_;
    PartnerRecord rec_;
    bool amountEnabled_ = true;
    std::vector<StaffItem> staff_;
};

} // namespace kav
