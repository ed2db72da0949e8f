// Typing over a figure the program filled into a number box, as an operator
// does: entered by Tab (the whole text selected), or by a click (the caret at
// the end) and then Ctrl+A, or at the end; key by key, real key events. The
// box takes what the keys make within its decimals and length and refuses
// the rest, whatever it held before.
#include "widgets/number_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <ostream>
#include <string>

namespace {

enum class Entry {
    Tab, // the Tab key from the box before: the whole text selected
    CtrlA, // the focus given (a click at the end), then Ctrl+A
    AtTheEnd, // the focus given, the caret after the last character
};

struct Case {
    const char* name;
    const char* filled;
    Entry entry;
    const char* keys; // '<' a Backspace, 'v' Ctrl+V of "1.239"
    const char* held;
};

const Case kCases[] = {
    { "a fee typed over the filled 0.00 after Ctrl+A", "0.00", Entry::CtrlA, "80", "80" },
    { "a fee typed over the filled 0.00 entered by Tab", "0.00", Entry::Tab, "80", "80" },
    { "a third decimal after Ctrl+A", "0.00", Entry::CtrlA, "12.345", "12.34" },
    { "a third decimal and the last digit mended", "0.00", Entry::Tab, "12.349<6", "12.36" },
    { "a key after the full decimals at the end", "0.00", Entry::AtTheEnd, "8", "0.00" },
    { "a Backspace at the end, then the digit", "0.00", Entry::AtTheEnd, "<8", "0.08" },
    { "an eighth character", "0.00", Entry::CtrlA, "12345678", "1234567" },
    { "a paste of a third decimal over the whole text", "5.00", Entry::CtrlA, "v", "5.00" },
    { "a filled figure of more decimals stays until it is typed over", "3.333", Entry::AtTheEnd, "", "3.333" },
    { "a filled figure of more decimals shortened", "3.333", Entry::AtTheEnd, "<", "3.33" },
    { "a filled figure of more decimals typed over", "3.333", Entry::CtrlA, "4.444", "4.44" },
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class NumberBoxTypingTest : public ::testing::TestWithParam<Case> { };

TEST_P(NumberBoxTypingTest, TypingOverAFilledFigureTakesTheKeysWithinTheBoxsDecimalsAndLength)
{
    const Case& c = GetParam();
    QWidget window;
    auto* before = new QLineEdit(&window);
    QLineEdit* box = kav::newCurrencyBox(7, 2, &window);
    auto* lay = new QVBoxLayout(&window);
    lay->addWidget(before);
    lay->addWidget(box);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setText(QString::fromUtf8(c.filled));
    if (c.entry == Entry::Tab) {
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
    } else {
        box->setFocus();
    }
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());
    ASSERT_EQ(box->text(), QString::fromUtf8(c.filled)) << "the box shows its figure as it is while typed into";
    if (c.entry == Entry::CtrlA)
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("1.239"));
    for (const char k : std::string(c.keys)) {
        if (k == '<')
            QTest::keyClick(box, Qt::Key_Backspace);
        else if (k == 'v')
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClick(box, k);
    }
    EXPECT_EQ(kav::numberBoxText(box), QString::fromUtf8(c.held));
    before->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(kav::numberBoxValue(box), QString::fromUtf8(c.held).toDouble());
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberBoxTypingTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

} // namespace
