/*
 * Asks for a short code and stores nothing itself: saving only sets a flag in the session and
 * accepts, and the typed text stays in tjm for the opener to read.
 */
#include "masterdata/partners/forms/ghsgl_jm.h"

#include "core/session.h"
#include "widgets/column_length.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kav {

TF_Ghsgl_Jm::TF_Ghsgl_Jm(Session& session, QWidget* parent, Prompt* prompt)
    : PartnerForm(session, parent, prompt)
{
    setWindowTitle(QStringLiteral("修改简码"));
    lName = new QLabel;
    tjm = new QLineEdit;
    // The dialog serves customers and suppliers alike, so the box is held to both short-code
    // columns.
    holdColumn(tjm, { QStringLiteral("qmv_khxx.kh_jm"), QStringLiteral("qmv_ghsxx.ghs_jm") }, 20);
    refuseSearchChars(tjm);
    btnSave = new QPushButton(QStringLiteral("保存(F5)"));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    auto* form = new QFormLayout;
    form->addRow(lName);
    form->addRow(QStringLiteral("简        码："), tjm);
    auto* buttons = buttonRow({ btnSave, btnExit });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, &TF_Ghsgl_Jm::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Ghsgl_Jm::btnSaveClick()
{
    // Leaving by btnExit does not touch seleSn, so an opener that tests it has to reset it
    // beforehand.
    session_.dlg.seleSn = QStringLiteral("1");
    accept();
}

} // namespace kav
