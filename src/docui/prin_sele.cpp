/*
 * Offers up to three radio buttons for a print template variant and passes a click to
 * PrintTemplateChoice. The constructor builds only the widgets; FormActivate makes the choice
 * object from session_.dlg.prinSeleKind, so that slot must be set before the dialog is activated.
 */
#include "docui/prin_sele.h"

#include "core/session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kav {

TF_PrinSele::TF_PrinSele(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
{
    setObjectName(QStringLiteral("TF_PrinSele"));
    // F5 and Esc close it; Enter does not move the focus.
    setEnterMovesFocus(false);
    setWindowTitle(QStringLiteral("选择打印单据样式"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label(QStringLiteral("请选择需要的单据样式：")));
    for (int i = 0; i < 3; ++i) {
        rb[i] = new QRadioButton(this);
        // choice_ is null until FormActivate has run; i is captured by value because the loop is
        // over when a click comes.
        connect(rb[i], &QRadioButton::clicked, this, [this, i] {
            if (choice_)
                choice_->choose(i);
        });
        lay->addWidget(rb[i]);
    }
    auto* buttons = buttonRow({ button(QStringLiteral("确定(F5)"), [this] { accept(); }),
        button(QStringLiteral("退出(Esc)"), [this] { reject(); }) });
    lay->addLayout(buttons);
}

TF_PrinSele::~TF_PrinSele() = default;

void TF_PrinSele::FormActivate()
{
    choice_ = std::make_unique<PrintTemplateChoice>(session_, session_.dlg.prinSeleKind);
    const QStringList captions = choice_->captions();
    for (int i = 0; i < 3; ++i) {
        rb[i]->setVisible(i < captions.size());
        rb[i]->setText(i < captions.size() ? captions[i] : QString());
    }
    // setChecked does not emit clicked, so showing the current variant does not choose it again.
    // An index outside the captions checks nothing.
    const int current = choice_->current();
    if (current >= 0 && current < captions.size())
        rb[current]->setChecked(true);
}

} // namespace kav
