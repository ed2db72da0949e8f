#include "masterdata/sets/forms/bqjl.h"
#include "widgets/search_text_validator.h"

#include <QComboBox>
#include <QDateTime>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kav {

namespace {

// A small button of the font tools, its letter written in the style it
// applies; tool buttons are as wide as their letter needs.
QToolButton* styleButton(const QString& letter, void (QFont::*apply)(bool), QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(letter);
    QFont f = b->font();
    (f.*apply)(true);
    b->setFont(f);
    return b;
}

// The selection, or what is typed next at the caret.
void mergeFormat(QTextEdit* edit, const QTextCharFormat& f)
{
    edit->mergeCurrentCharFormat(f);
}

} // namespace

TF_Bqjl::TF_Bqjl(Session& session, QWidget* parent, Prompt* prompt)
    : ModalDialog(session, parent, prompt)
    , logic_(session)
{
    setWindowTitle(QStringLiteral("便签记录"));
    bqNote = new QTextEdit;
    bqNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnClock = button(QStringLiteral("时间"), [this] { btnClockClick(); });
    fontName = new QFontComboBox;
    fontSize = new QSpinBox;
    fontSize->setRange(8, 36);
    btnBold = styleButton(QStringLiteral("B"), &QFont::setBold, this);
    btnItalic = styleButton(QStringLiteral("I"), &QFont::setItalic, this);
    btnUnderline = styleButton(QStringLiteral("U"), &QFont::setUnderline, this);
    connect(btnBold, &QToolButton::clicked, this, &TF_Bqjl::toggleBold);
    connect(btnItalic, &QToolButton::clicked, this, &TF_Bqjl::toggleItalic);
    connect(btnUnderline, &QToolButton::clicked, this, &TF_Bqjl::toggleUnderline);
    fontColor = new QComboBox;
    const std::pair<const char*, Qt::GlobalColor> colours[] = { { "黑色", Qt::black }, { "红色", Qt::red },
        { "绿色", Qt::darkGreen }, { "蓝色", Qt::blue }, { "黄色", Qt::darkYellow }, { "灰色", Qt::gray } };
    for (const auto& [name, colour] : colours)
        fontColor->addItem(QString::fromUtf8(name), QColor(colour));
    tword = new QLineEdit;
    // The notepad is free text and its find box a search box: both swallow
    // the characters that upset a search.
    refuseSearchCharsInMemo(bqNote);
    refuseSearchChars(tword);
    btnFind = button(QStringLiteral("查找(F5)"), [this] { btnFindClick(); });

    connect(fontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        QTextCharFormat fmt;
        fmt.setFontFamilies({ f.family() });
        mergeFormat(bqNote, fmt);
    });
    connect(fontSize, &QSpinBox::valueChanged, this, [this](int size) {
        QTextCharFormat fmt;
        fmt.setFontPointSize(size);
        mergeFormat(bqNote, fmt);
    });
    connect(fontColor, &QComboBox::activated, this, [this](int i) {
        QTextCharFormat fmt;
        fmt.setForeground(fontColor->itemData(i).value<QColor>());
        mergeFormat(bqNote, fmt);
    });

    auto* tools = new QHBoxLayout;
    tools->addWidget(btnClock);
    tools->addWidget(new QLabel(QStringLiteral("字体")));
    tools->addWidget(fontName);
    tools->addWidget(new QLabel(QStringLiteral("大小")));
    tools->addWidget(fontSize);
    for (QToolButton* b : { btnBold, btnItalic, btnUnderline })
        tools->addWidget(b);
    tools->addWidget(fontColor);
    tools->addStretch();
    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("请输入要查找的文字信息：")));
    find->addWidget(tword, 1);
    find->addWidget(btnFind);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(find);
    layout->addWidget(bqNote, 1);
    // Its keys are F5 (find) and Esc: Enter in the find box moves no focus
    // (in the memo it starts a new line).
    setEnterMovesFocus(false);
    resize(720, 520);
}

// Runs when the window is shown, not again when it comes back from another
// program or from a window it did not open modally: that would throw away
// the text typed and not yet stored, and the text to find.
void TF_Bqjl::FormActivate()
{
    if (!loaded_) {
        const QString stored = logic_.load();
        if (Qt::mightBeRichText(stored))
            bqNote->setHtml(stored);
        else
            bqNote->setPlainText(stored);
        loaded_ = true;
    }
    const QSignalBlocker blockSize(fontSize);
    const QSignalBlocker blockFont(fontName);
    fontSize->setValue(12);
    fontName->setCurrentFont(QFont(QStringLiteral("宋体")));
    QTextCharFormat black;
    black.setForeground(QColor(Qt::black));
    bqNote->mergeCurrentCharFormat(black);
    tword->clear();
    bqNote->document()->setModified(false);
}

void TF_Bqjl::btnClockClick()
{
    bqNote->textCursor().insertText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

void TF_Bqjl::toggleBold()
{
    QTextCharFormat f;
    f.setFontWeight(bqNote->currentCharFormat().fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    mergeFormat(bqNote, f);
}

void TF_Bqjl::toggleItalic()
{
    QTextCharFormat f;
    f.setFontItalic(!bqNote->currentCharFormat().fontItalic());
    mergeFormat(bqNote, f);
}

void TF_Bqjl::toggleUnderline()
{
    QTextCharFormat f;
    f.setFontUnderline(!bqNote->currentCharFormat().fontUnderline());
    mergeFormat(bqNote, f);
}

void TF_Bqjl::btnFindClick()
{
    const int at = Notepad::find(bqNote->toPlainText(), tword->text());
    if (at < 0)
        return;
    QTextCursor c = bqNote->textCursor();
    c.setPosition(at);
    c.setPosition(at + 1, QTextCursor::KeepAnchor);
    bqNote->setTextCursor(c);
    bqNote->setFocus();
}

void TF_Bqjl::done(int r)
{
    // Only a changed memo is written.
    if (bqNote->document()->isModified()) {
        logic_.save(bqNote->toPlainText().isEmpty() ? QString() : bqNote->toHtml());
        bqNote->document()->setModified(false);
    }
    ModalDialog::done(r);
}

} // namespace kav
