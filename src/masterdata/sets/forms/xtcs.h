#pragma once

#include "masterdata/sets/settings_editor.h"
#include "widgets/modal_dialog.h"

#include <QHash>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace kav {

// "系统设置": company data and system parameters. The parameter page is laid
// out from the editor's table of parameters; `controls` holds its control of
// each column (a check box, combo box, line edit or number box).
class TF_Xtcs : public ModalDialog {
    Q_OBJECT
public:
    TF_Xtcs(Session& session, QWidget* parent = nullptr, Prompt* prompt = nullptr);

    QTabWidget* pages = nullptr;
    QLineEdit* tname = nullptr;
    QLineEdit* tjc = nullptr;
    QLineEdit* ttele = nullptr;
    QLineEdit* tlxr = nullptr;
    QLineEdit* taddress = nullptr;
    QLineEdit* tnote = nullptr;
    QHash<QString, QWidget*> controls;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnDefault = nullptr;

    void btnOKClick();
    void btnDefaultClick();
    // Saves; true when stored.
    bool saveValue();

protected:
    void FormActivate() override;
    void saveKey() override { btnOKClick(); }

private:
    QWidget* makeControl(const XtcsParam& p);
    QWidget* makeParamPage();
    void showValues(const XtcsValues& values);
    XtcsValues readValues() const;
    void onBindingClicked(const QString& column);

    SettingsEditor editor_;
    XtcsValues loaded_; // keeps the hidden values for the save
    bool loading_ = false;
};

} // namespace kav
