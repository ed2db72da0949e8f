// A finished file takes its name only while no file holds it, else the next
// free name; a file already there is never replaced, whoever finishes at the
// same moment.
#include "core/free_name.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <latch>
#include <thread>
#include <vector>

namespace {

// ASSERT_TRUE needs a function returning void and leaves only this helper, not the calling test.
// The file is closed when f goes out of scope, so the bytes are on hand for the next reader.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Gives a marker text for a file that cannot be opened, so that a missing file is not mistaken for
// an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(FreeName, AnExistingNameIsNeverReplacedAndTheNextFreeOneIsTaken)
{
    // A name also counts as taken when a companion of it exists: with "-wal" listed, a leftover
    // "X.DAT-wal" sends the copy to "X(2).DAT". The number goes before the last dot unless end
    // names a longer suffix, which is how "s.损坏.DAT" becomes "s(2).损坏.DAT".
    struct Case {
        const char* what;
        QString wanted;
        QStringList existing; // each holds its own name as bytes
        QStringList companions;
        QString takes;
        QString end = {}; // the suffix the number goes before
    };
    const QString dat = QString::fromUtf8("帐套一24_03_07_14_05_09.DAT");
    const QString dat2 = QString::fromUtf8("帐套一24_03_07_14_05_09(2).DAT");
    const QString dat3 = QString::fromUtf8("帐套一24_03_07_14_05_09(3).DAT");
    const Case cases[] = {
        { "a free name", dat, {}, {}, dat },
        { "the name taken", dat, { dat }, {}, dat2 },
        { "the name and its second taken", dat, { dat, dat2 }, {}, dat3 },
        { "a gap: the first free one", dat, { dat, dat3 }, {}, dat2 },
        { "a journal left beside the name", dat, { dat + "-wal" }, { "-wal", "-shm", "-journal" }, dat2 },
        { "a journal of another name only", dat, { dat2 + "-journal" }, { "-wal", "-shm", "-journal" }, dat },
        { "a name without a suffix", "copy", { "copy" }, {}, "copy(2)" },
        { "a name of several dots", "a.b.xlsx", { "a.b.xlsx" }, {}, "a.b(2).xlsx" },
        { "a suffix of two dots kept whole", "s.损坏.DAT", { "s.损坏.DAT" }, {}, "s(2).损坏.DAT", ".损坏.DAT" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so names taken by an earlier one cannot shift the numbers.
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        for (const QString& e : c.existing)
            writeFile(dir.filePath(e), e.toUtf8());
        const QString from = dir.filePath(".unfinished");
        writeFile(from, "the new copy");
        QString why;
        const QString took = kav::claimFreeName(from, dir.filePath(c.wanted), c.companions, &why, c.end);
        EXPECT_EQ(took, dir.filePath(c.takes)) << why.toStdString();
        EXPECT_EQ(readFile(took), "the new copy");
        // The file is moved, not copied: nothing may stay under the unfinished name.
        EXPECT_FALSE(QFile::exists(from));
        // Each existing file was filled with its own name, so a replaced or swapped one shows at
        // once.
        for (const QString& e : c.existing)
            EXPECT_EQ(readFile(dir.filePath(e)), e.toUtf8()) << e.toStdString();
    }
}

TEST(FreeName, AFileThatIsGoneTakesNoNameAndSaysWhy)
{
    QTemporaryDir tmp;
    QString why;
    // Failure is an empty result with the reason in why, and the wanted name must not be left
    // behind as an empty file.
    EXPECT_EQ(kav::claimFreeName(QDir(tmp.path()).filePath("none"), QDir(tmp.path()).filePath("a.DAT"), {}, &why), "");
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(tmp.path()).filePath("a.DAT")));
}

// Writers finishing at the same moment each get a name of their own, and
// every file keeps what its writer wrote.
TEST(FreeName, WritersFinishingAtOnceTakeOneNameEach)
{
    constexpr int kWriters = 8;
    constexpr int kRounds = 25;
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const QString wanted = dir.filePath(QStringLiteral("round%1.DAT").arg(round));
        // Sized before the threads start, so each writes to its own element and the vector never
        // moves under them.
        std::vector<QString> took(kWriters);
        // Holds the threads until the last has arrived, so that they ask for the same name as
        // nearly together as possible.
        std::latch go(kWriters);
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w) {
            // The same unfinished names serve every round, which works because a successful claim
            // has moved the earlier file away.
            const QString from = dir.filePath(QStringLiteral(".w%1.unfinished").arg(w));
            writeFile(from, QByteArray::number(w));
            // w and from are copied into the thread, since both change or end with the loop step;
            // the rest is shared by reference and outlives the joins.
            writers.emplace_back([&, w, from] {
                go.arrive_and_wait();
                took[size_t(w)] = kav::claimFreeName(from, wanted);
            });
        }
        // The results may be read only after the joins.
        for (auto& t : writers)
            t.join();
        QStringList names;
        for (int w = 0; w < kWriters; ++w) {
            names << took[size_t(w)];
            EXPECT_EQ(readFile(took[size_t(w)]), QByteArray::number(w)) << took[size_t(w)].toStdString();
        }
        names.removeDuplicates();
        EXPECT_EQ(names.size(), kWriters);
        EXPECT_TRUE(names.contains(wanted));
        // With eight writers the names must be the wanted one and numbers 2 to 8 without a gap, so
        // a writer that loses a race goes on to the next number and skips none.
        for (int n = 2; n <= kWriters; ++n)
            EXPECT_TRUE(names.contains(kav::nthFreeName(wanted, n))) << n;
    }
}
