#include "masterdata/sets/forms/xtcs.h"

#include "masterdata/forms/form_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kav {

namespace {

using K = XtcsParam::Kind;

// Digits an integer edit takes: one for the decimals, two for the row counts.
int digitsOf(int high)
{
    return QString::number(high).size();
}

} // namespace

TF_Xtcs::TF_Xtcs(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , editor_(session, *prompt_)
{
    setObjectName(QStringLiteral("TF_Xtcs"));
    setWindowTitle(QStringLiteral("系统设置"));

    // The short name keeps what the save keeps of it: 16 characters (typed
    // up to 32, the rest was cut at the save without a word).
    tname = columnEdit(QStringLiteral("qmv_company.c_name"), SettingsEditor::kNameLength);
    tjc = columnEdit(QStringLiteral("qmv_company.c_jc"), SettingsEditor::kJcLength);
    ttele = columnEdit(QStringLiteral("qmv_company.c_tele"), SettingsEditor::kTeleLength);
    tlxr = columnEdit(QStringLiteral("qmv_company.c_lxr"), SettingsEditor::kLxrLength);
    taddress = columnEdit(QStringLiteral("qmv_company.c_address"), SettingsEditor::kAddressEditLength);
    tnote = columnEdit(QStringLiteral("qmv_company.c_note"), SettingsEditor::kNoteLength);
    // The company's texts are free text: they swallow the characters that
    // upset a search (the save cleans them again).
    for (QLineEdit* e : { tname, tjc, ttele, tlxr, taddress, tnote })
        refuseSearchChars(e);
    auto* companyPage = new QWidget;
    auto* company = new QFormLayout(companyPage);
    company->addRow(QStringLiteral("公司全名："), tname);
    company->addRow(QStringLiteral("公司简名："), tjc);
    company->addRow(QStringLiteral("联系电话："), ttele);
    company->addRow(QStringLiteral("联系人："), tlxr);
    company->addRow(QStringLiteral("联系地址："), taddress);
    company->addRow(QStringLiteral("备注："), tnote);

    pages = new QTabWidget(this);
    pages->addTab(companyPage, QStringLiteral("公司信息"));
    pages->addTab(makeParamPage(), QStringLiteral("系统参数"));

    btnDefault = button(QStringLiteral("恢复默认系统设置"), [this] { btnDefaultClick(); });
    btnOK = button(QStringLiteral("确定(F5)"), [this] { btnOKClick(); });
    btnCancel = button(QStringLiteral("取消(Esc)"), [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDefault);
    buttons->addLayout(buttonRow({ btnOK, btnCancel }), 1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pages, 1);
    lay->addLayout(buttons);
    resize(900, 620);
}

QWidget* TF_Xtcs::makeControl(const XtcsParam& p)
{
    switch (p.kind) {
    case K::Flag:
    case K::BindFlag: {
        auto* box = new QCheckBox(p.caption);
        if (p.column == QLatin1String("cs_shtc") || p.column == QLatin1String("cs_cgyh")) {
            const QString column = p.column;
            connect(box, &QCheckBox::clicked, this, [this, column] { onBindingClicked(column); });
        }
        return box;
    }
    case K::Choice: {
        auto* box = new QComboBox;
        box->addItems(p.choices);
        return box;
    }
    case K::Integer: {
        auto* edit = new QLineEdit;
        const int digits = digitsOf(p.high);
        edit->setMaxLength(digits);
        edit->setValidator(new QIntValidator(0, digits == 1 ? 9 : 99, edit));
        edit->setFixedWidth(40);
        return edit;
    }
    case K::Decimal: {
        // The rate and the discount take any value the program's number
        // boxes take: the page tests no range of its own.
        QDoubleSpinBox* box = makeNumberEdit(4);
        box->setToolTip(p.hint);
        return box;
    }
    case K::Text: {
        auto* edit = columnEdit(QStringLiteral("qmv_xtcs.") + p.column, p.high);
        edit->setFixedWidth(60);
        // A text setting (the currency sign) is free text too.
        refuseSearchChars(edit);
        return edit;
    }
    }
    return nullptr;
}

QWidget* TF_Xtcs::makeParamPage()
{
    // One line per parameter, a number that belongs to a check box on the
    // check box's line; the lines fill two columns.
    std::vector<QHBoxLayout*> lines;
    for (const XtcsParam& p : SettingsEditor::params()) {
        QWidget* control = makeControl(p);
        control->setObjectName(p.column);
        controls.insert(p.column, control);
        if (p.hidden) {
            control->setParent(this);
            control->hide();
            continue;
        }
        if (!p.sameLine || lines.empty())
            lines.push_back(new QHBoxLayout);
        QHBoxLayout* line = lines.back();
        if (p.kind != K::Flag && p.kind != K::BindFlag && !p.caption.isEmpty())
            line->addWidget(new QLabel(p.caption));
        line->addWidget(control);
        if (!p.suffix.isEmpty())
            line->addWidget(new QLabel(p.suffix));
        if (!p.hint.isEmpty())
            line->addWidget(new QLabel(QStringLiteral("(") + p.hint + QStringLiteral(")")));
    }
    auto* inner = new QWidget;
    auto* grid = new QGridLayout(inner);
    const int half = int(lines.size() + 1) / 2;
    for (int i = 0; i < int(lines.size()); ++i) {
        lines[size_t(i)]->addStretch();
        grid->addLayout(lines[size_t(i)], i % half, i / half);
    }
    grid->setRowStretch(half, 1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    return scroll;
}

void TF_Xtcs::showValues(const XtcsValues& values)
{
    loaded_ = values;
    for (const XtcsParam& p : SettingsEditor::params()) {
        QWidget* w = controls.value(p.column);
        const QVariant v = values.value(p.column);
        switch (p.kind) {
        case K::Flag:
        case K::BindFlag:
            static_cast<QCheckBox*>(w)->setChecked(v.toBool());
            break;
        case K::Choice:
            static_cast<QComboBox*>(w)->setCurrentIndex(v.toInt());
            break;
        case K::Integer:
            static_cast<QLineEdit*>(w)->setText(QString::number(v.toInt()));
            break;
        case K::Decimal:
            static_cast<QDoubleSpinBox*>(w)->setValue(v.toDouble());
            break;
        case K::Text:
            static_cast<QLineEdit*>(w)->setText(v.toString());
            break;
        }
    }
}

XtcsValues TF_Xtcs::readValues() const
{
    XtcsValues values = loaded_;
    for (const XtcsParam& p : SettingsEditor::params()) {
        if (p.hidden)
            continue;
        const QWidget* w = controls.value(p.column);
        switch (p.kind) {
        case K::Flag:
        case K::BindFlag:
            values.insert(p.column, static_cast<const QCheckBox*>(w)->isChecked());
            break;
        case K::Choice:
            values.insert(p.column, static_cast<const QComboBox*>(w)->currentIndex());
            break;
        case K::Integer:
            values.insert(p.column, static_cast<const QLineEdit*>(w)->text().toInt());
            break;
        case K::Decimal:
            values.insert(p.column, static_cast<const QDoubleSpinBox*>(w)->value());
            break;
        case K::Text:
            values.insert(p.column, static_cast<const QLineEdit*>(w)->text());
            break;
        }
    }
    return values;
}

void TF_Xtcs::onBindingClicked(const QString& column)
{
    if (loading_)
        return;
    XtcsValues values = readValues();
    SettingsEditor::coupleBindings(values, column);
    for (const char* c : { "cs_shtc", "cs_cgyh" })
        static_cast<QCheckBox*>(controls.value(QString::fromUtf8(c)))
            ->setChecked(values.value(QString::fromUtf8(c)).toBool());
}

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: that would throw away
// the settings and company data typed and not yet saved.
void TF_Xtcs::FormActivate()
{
    loading_ = true;
    CompanyFields c;
    XtcsValues values;
    editor_.load(c, values);
    tname->setText(c.name);
    tjc->setText(c.jc);
    ttele->setText(c.tele);
    tlxr->setText(c.lxr);
    taddress->setText(c.address);
    tnote->setText(c.note);
    showValues(values);
    loading_ = false;
}

bool TF_Xtcs::saveValue()
{
    const CompanyFields c { tname->text(), tjc->text(), ttele->text(), tlxr->text(), taddress->text(), tnote->text() };
    XtcsValues values = readValues();
    const bool saved = editor_.save(c, values);
    loading_ = true;
    showValues(values); // the clamped numbers
    loading_ = false;
    return saved;
}

void TF_Xtcs::btnOKClick()
{
    if (saveValue())
        accept();
}

void TF_Xtcs::btnDefaultClick()
{
    XtcsValues values;
    // The whole window is loaded again, as at opening: what was typed and
    // not saved gives way to what is stored, on the company page as well.
    editor_.restoreDefaults(values, [this] {
        FormActivate();
        pages->setCurrentIndex(1);
    });
}

} // namespace kav
