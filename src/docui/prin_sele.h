#pragma once

#include "posting/print/print_template_choice.h"
#include "widgets/modal_dialog.h"

#include <memory>

class QRadioButton;

namespace kav {

// "选择打印单据样式": the template variant of the next sales bill
// (prinSeleKind "spxs") or purchase receipt ("cgjh"). A click on a variant
// takes effect at once; OK, Esc, F5 all just close.
class TF_PrinSele : public ModalDialog {
    Q_OBJECT
public:
    TF_PrinSele(Session& session, QWidget* parent, Prompt* prompt = nullptr);
    ~TF_PrinSele() override;

    QRadioButton* rb[3];

protected:
    void FormActivate() override;
    void saveKey() override { accept(); }

private:
    std::unique_ptr<PrintTemplateChoice> choice_;
};

} // namespace kav
