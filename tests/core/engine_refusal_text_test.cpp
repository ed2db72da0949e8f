// What the operator reads when a text too long for its column reaches the
// application's handler: not the engine's English but a Chinese sentence
// naming the column and what it holds. Other messages are shown as before.
#include "core/exception_text.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineRefusalText, ADatabaseRefusalIsShownInChinese)
{
    const struct {
        const char* message;
        QString shown;
    } cases[] = {
        { "value too long for column qmv_wxd.wx_spmc of type nvarchar (64)",
            kav::kTextTooLong.arg(QStringLiteral("wx_spmc"), QStringLiteral("qmv_wxd"), QStringLiteral("64")) },
        { "ERROR:  value too long for type character varying(32)",
            kav::kTextTooLongNoColumn.arg(QStringLiteral("32")) },
        { "该单据已经不存在！", QStringLiteral("该单据已经不存在！") },
    };
    for (const auto& c : cases) {
        const QString message = QString::fromUtf8(c.message);
        SCOPED_TRACE(c.message);
        const kav::ExceptionOutcome out = kav::describeException(message);
        EXPECT_EQ(out.text, c.shown);
        EXPECT_FALSE(out.quit);
    }
}

} // namespace
