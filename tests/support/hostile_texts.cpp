/*
 * Supplies texts with control, invisible and quoting characters, and checks how a document's
 * barcode scan deals with some of them. checkHostileScans sends each case through scanBarcode,
 * then compares three things: the result flag, what the prompt was told and the lines stored in
 * the database. It removes the stored lines after each case.
 */
#include "hostile_texts.h"

#include "core/db/db.h"

#include <gtest/gtest.h>

namespace kavtest {

namespace {

// A text with the NULs the literal holds (its terminating one aside).
template <size_t N> QString t(const char16_t (&s)[N])
{
    // The length comes from the array size, because a search for the end would stop at the first
    // NUL. For u"\0A" N is 3 with the terminator, which leaves a text of 2 characters.
    return QString::fromUtf16(s, qsizetype(N - 1));
}

} // namespace

const std::vector<HostileText>& hostileTexts()
{
    // Built once at the first call; the reference handed out stays valid until the program ends.
    static const std::vector<HostileText> v = {
        { "a tab", t(u"制表\t符") },
        { "a line break", t(u"换行\n第二行") },
        { "CR LF", t(u"回车\r\n换行") },
        { "C0 controls", t(u"\u0001\u0002\u001f控制") },
        { "DEL", t(u"删除\u007f") },
        { "an escape sequence", t(u"\u001b[31m红色") },
        { "zero-width space", t(u"零宽\u200b空格") },
        { "right-to-left override", t(u"反向\u202e文字") },
        { "line separator", t(u"行\u2028分隔") },
        { "byte order mark", t(u"\ufeff字节序") },
        { "emoji", t(u"表情😀") },
        { "combining accent", t(u"e\u0301组合") },
        { "blanks around", t(u"  前后空格　") },
        { "quotes", t(u"'; drop table qmv_log; --\"") },
        { "wildcards", t(u"%_通配*?[") },
        { "backslashes", t(u"\\反斜杠\\") },
        { "NUL alone", t(u"\0") },
        { "NUL then a letter", t(u"\0A") },
        { "two NULs", t(u"\0\0") },
        { "NUL inside a barcode", t(u"6901234567890\0junk") },
        { "NUL at the end", t(u"尾部\0") },
    };
    return v;
}

bool holdsNul(const QString& text)
{
    return text.contains(QChar(u'\0'));
}

void checkHostileScans(kav::DocumentService& doc, kav::Db& db, const QString& date, const QString& warehouse,
    const QString& party, const QString& barcode, const QString& goods)
{
    const QString notFound = doc.kind().barcodeNotFound;
    const QString lines = doc.kind().lineTable;
    // The barcode followed by a NUL and "junk" tells a refusal from a cut: a scan that stopped at
    // the NUL would find `goods` and add it. The last two cases put the control characters outside
    // the code, where they must not matter.
    const struct {
        QString scanned;
        const char* outcome; // "nothing", "not found" or "added"
    } cases[] = {
        { t(u"\0"), "nothing" },
        { t(u"\0\0"), "nothing" },
        { t(u"\t\0\r\n"), "nothing" },
        { t(u"\0A"), "not found" },
        { barcode + t(u"\0junk"), "not found" },
        { t(u"\0") + barcode, "added" },
        { barcode + t(u"\r\n\0"), "added" },
    };
    for (const auto& c : cases) {
        // Writes each NUL as a visible \0, so that a failure message shows which case it belongs
        // to.
        SCOPED_TRACE(QString(c.scanned).replace(QChar(u'\0'), QStringLiteral("\\0")).toStdString());
        // A new prompt for each case, so its log holds the messages of this scan only.
        kav::ScriptedPrompt prompt;
        const QString n = doc.newNumber(date);
        const auto r = doc.scanBarcode(prompt, n, date, c.scanned, warehouse, {}, party);
        // Looks under the number the scan returned, not under the `n` passed in.
        const kav::Rows got = db.rows(QStringLiteral("select g_sn from %1 where gl_djh=?").arg(lines), { r.djh });
        const QString outcome = QString::fromLatin1(c.outcome);
        if (outcome == QLatin1String("added")) {
            EXPECT_TRUE(r.added) << prompt.last().toStdString();
            // Ends the whole function on failure, since the next check reads row 0.
            ASSERT_EQ(got.size(), 1);
            EXPECT_EQ(got.text(0, 0), goods);
        } else {
            EXPECT_FALSE(r.added);
            EXPECT_EQ(got.size(), 0);
            if (outcome == QLatin1String("nothing"))
                EXPECT_TRUE(prompt.log.empty()) << prompt.last().toStdString();
            else
                EXPECT_EQ(prompt.last(), notFound);
        }
        db.exec(QStringLiteral("delete from %1 where gl_djh=?").arg(lines), { r.djh });
    }
    // Counts over the whole table, so it also catches a line stored under a number other than
    // r.djh, which the deletes above would have left. The table must hold no such line before the
    // call.
    EXPECT_EQ(db.value(QStringLiteral("select count(*) from %1 where g_sn='00000000'").arg(lines)), "0");
}

} // namespace kavtest
