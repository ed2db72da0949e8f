#include "widgets/memo_box.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace kav {

void limitMemo(QPlainTextEdit* box, int chars)
{
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, chars] {
        const int over = int(box->toPlainText().size()) - chars;
        if (over <= 0)
            return;
        // What was just typed or pasted ends at the cursor: that part is
        // taken out again, so the text before and after it stays.
        QTextCursor c = box->textCursor();
        const int end = c.position() >= over ? c.position() : int(box->toPlainText().size());
        c.setPosition(end - over);
        c.setPosition(end, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        box->setTextCursor(c);
    });
}

} // namespace kav
