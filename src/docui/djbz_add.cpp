/*
 * Edits the text of one remark preset, either new or existing. The flag given to the constructor
 * decides both what FormActivate shows and which id btnSaveClick passes on; any flag other than
 * "1" counts as modify.
 */
#include "docui/djbz_add.h"

#include "widgets/column_length.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_Djbz_Add::TF_Djbz_Add(
    Session& session, QWidget* parent, Prompt* prompt, const QString& btnFlag, qint64 id, const QString& text)
    : ModalDialog(session, parent, prompt)
    , logic_(session, *prompt_)
    , btnFlag_(btnFlag)
    , id_(id)
    , text_(text)
{
    setObjectName(QStringLiteral("TF_Djbz_Add"));
    // The keys are F5 and Esc: Enter does not move the focus.
    setEnterMovesFocus(false);
    tname = new QLineEdit(this);
    holdColumn(tname, { QStringLiteral("qmv_djbz.dj_name") }, RemarkPresets::kMaxLength);
    refuseSearchChars(tname);
    auto* row = new QHBoxLayout;
    row->addWidget(label(QStringLiteral("内容：")));
    row->addWidget(tname, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(row);
    lay->addLayout(buttonRow({ button(QStringLiteral("保存(F5)"), [this] { btnSaveClick(); }),
        button(QStringLiteral("退出(Esc)"), [this] { reject(); }) }));
    resize(420, 110);
}

void TF_Djbz_Add::FormActivate()
{
    const bool add = btnFlag_ == QLatin1String("1");
    setWindowTitle(add ? QStringLiteral("增加常用备注信息") : QStringLiteral("修改常用备注信息"));
    // An add starts empty even if the caller passed a text.
    tname->setText(add ? QString() : text_);
    tname->setFocus();
}

void TF_Djbz_Add::btnSaveClick()
{
    const bool add = btnFlag_ == QLatin1String("1");
    // Id 0 stands for a new preset: flag "1" saves with 0, flag "2" with id 7 saves with 7. If
    // save returns false the dialog stays open with the typed text.
    if (logic_.save(tname->text(), add ? 0 : id_))
        accept();
}

} // namespace kav
