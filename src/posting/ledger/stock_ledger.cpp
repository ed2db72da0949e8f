#include "posting/ledger/stock_ledger.h"

#include "core/db/bulk_update.h"
#include "core/db/db.h"
#include "core/large_array.h"
#include "core/progress.h"
#include "core/rounding.h"
#include "core/session.h"
#include "core/text_helpers.h"
#include "posting/kinds/posting_settings.h"
#include "posting/ledger/card_replay.h"
#include "posting/ledger/ledger_number.h"
#include "posting/ledger/still_working.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace kav {

using namespace cardreplay;

namespace {

// Texts as a NOCASE column compares them: ASCII letters without case.
char foldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

int compareNoCase(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char* x = a.data();
    const char* y = b.data();
    for (qsizetype i = 0; i < n; ++i) {
        // Equal bytes are equal folded too: only a difference is folded.
        if (x[i] == y[i])
            continue;
        const unsigned char fx = static_cast<unsigned char>(foldAscii(x[i]));
        const unsigned char fy = static_cast<unsigned char>(foldAscii(y[i]));
        if (fx != fy)
            return fx < fy ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The ledger rows of a replay over many cards, read in one pass. On a local
// account set the pass walks the table, so the rows of a card come in id
// order: a card without back-dated rows then comes in replay order (date,
// then id) and is replayed while its rows come, each row worked on while it
// is at hand. A card whose rows come otherwise (or whose start only the
// database can tell) is replayed after the pass from its rows, sorted. A
// card without a stock row is not replayed and its rows are not kept.
class LedgerPass {
public:
    // What is known of a card at its first row: whether it is replayed, and
    // whether it starts from `s` (false: its start is asked after the pass).
    struct Start {
        bool replayed = false;
        bool known = false;
        CardState s;
        std::pair<double, double> held; // the stock row's kc_cbj, kc_zcb (NaN for NULL)
    };

    static constexpr quint32 kNoRow = 0xffffffffu;
    static constexpr int kDateBytes = 23;
    static constexpr int kKeyBytes = 32;

    // What every row of a card looks at, together: two cache lines.
    struct alignas(64) Card {
        quint64 hash = 0;
        char key[kKeyBytes] = {}; // the grouping key, when it fits here
        quint32 keyAt = 0; // else its place in keys_
        quint32 keyLen = 0;
        CardState s; // the figures after the last row replayed
        qint64 lastId = 0; // the last row replayed while read: its id and date
        quint32 rows = 0; // the rows kept
        char lastDate[kDateBytes] = {};
        quint8 lastDateLen = 0;
        bool replayed = false;
        bool live = false; // replayed while its rows come
        bool first = true; // no row replayed yet
    };

    // What the end of the replay needs of a card.
    struct Names {
        QString goods, warehouse; // as its first row holds them ("" for NULL)
        std::pair<double, double> held; // what its stock row holds
    };

    // `expectedRows` only sizes the storage (an estimate; more or fewer is
    // fine). `startOf(goods, warehouse)` answers a Start for each new card.
    template <typename StartOf>
    void read(Db& db, const QString& sql, const Params& params, qint64 expectedRows, const PostingSettings& ps,
        StartOf&& startOf)
    {
        const StockKindRule* rules = ledgerRuleTable();
        if (expectedRows > 0 && expectedRows < (qint64(1) << 26)) {
            rows_.reserve(size_t(expectedRows));
            rowCard_.reserve(size_t(expectedRows));
            dateText_.reserve(qsizetype(expectedRows) * 20);
            // Only what is written to is ever backed by memory, and a
            // growing array would copy its figures over and over.
            originals_.reserve(size_t(expectedRows) * 5);
        }
        std::vector<char> longKey;
        char shortKey[2 * kKeyBytes];
        db.each(sql, params, [&](const RowView& v) {
            // Goods and warehouse as the card index groups them: without
            // ASCII case, NULL apart from an empty code.
            const QByteArrayView codes[2] = { v.bytes(12), v.bytes(13) };
            const size_t most = size_t(codes[0].size() + codes[1].size() + 4);
            char* const key = most <= sizeof shortKey ? shortKey : (longKey.resize(most), longKey.data());
            char* k = key;
            for (int c : { 0, 1 }) {
                if (codes[c].isEmpty() && v.isNull(12 + c))
                    *k++ = '\x01';
                for (char ch : codes[c])
                    *k++ = foldAscii(ch);
                *k++ = '\x1f';
            }
            // The card's slot and then the card itself are fetched from
            // memory while the row's columns are read: each is asked for
            // first and used a few columns later.
            const QByteArrayView cardKey(key, k - key);
            const quint64 h = hashOf(cardKey);
            if (slots_.empty() || cards_.size() * 2 >= slots_.size())
                grow();
            __builtin_prefetch(slots_.data() + (size_t(h) & (slots_.size() - 1)));
            PassRow row;
            ReplayRow& r = row.r;
            r.id = v.integer(0);
            r.rule = ruleOf(rules, v.bytes(1));
            r.sl = v.number(2);
            r.je = v.number(3);
            r.zcb = v.number(4);
            r.dj = v.number(5);
            for (int c = 0; c < 3; ++c)
                r.stored[c] = v.number(6 + c);
            const Probe found = probe(h, cardKey, v, startOf, size_t(h));
            __builtin_prefetch(cards_.data() + found.at);
            __builtin_prefetch(reinterpret_cast<const char*>(cards_.data() + found.at) + 64);
            for (int c = 3; c < 5; ++c)
                r.stored[c] = v.number(6 + c);
            r.storedNull = v.integer(11) != 0;
            const QByteArrayView date = v.bytes(14);
            const quint32 at = cardOf(found, h, cardKey, v, startOf);
            Card& card = cards_[at];
            if (!card.replayed)
                return;
            row.dateAt = quint32(dateText_.size());
            row.dateLen = quint32(date.size());
            dateText_.append(date.data(), date.size());
            if (card.live) {
                // In replay order while each row comes after the one before
                // (ids only grow within a walk, but a server's rows come in
                // any order).
                const bool inOrder = date.size() <= kDateBytes && (card.rows == 0 || [&] {
                    const int d = compareNoCase(date, QByteArrayView(card.lastDate, card.lastDateLen));
                    return d > 0 || (d == 0 && row.r.id > card.lastId);
                }());
                if (inOrder) {
                    double f[5];
                    if (replayStep(card.s, card.first, row.r, ps, f)) {
                        row.original = quint32(originals_.size() / 5);
                        originals_.insert(originals_.end(), row.r.stored, row.r.stored + 5);
                        std::copy(f, f + 5, row.r.stored);
                        row.r.changed = true;
                        ++changed_;
                    }
                    std::memcpy(card.lastDate, date.data(), size_t(date.size()));
                    card.lastDateLen = quint8(date.size());
                    card.lastId = row.r.id;
                } else {
                    // Replayed after the pass, where what the replay while
                    // read changed is taken back row by row.
                    card.live = false;
                }
            }
            ++card.rows;
            rows_.push_back(row);
            rowCard_.push_back(at);
        });
    }

    std::vector<Card>& cards() { return cards_; }
    const Names& names(size_t card) const { return names_[card]; }

    // The rows of the cards not replayed while read, grouped by card in the
    // order they were read: one pass over the cards of the rows.
    void groupLateCards()
    {
        begin_.assign(cards_.size() + 1, 0);
        quint32 at = 0;
        for (size_t c = 0; c < cards_.size(); ++c) {
            begin_[c] = at;
            if (cards_[c].replayed && !cards_[c].live)
                at += cards_[c].rows;
        }
        begin_[cards_.size()] = at;
        order_.resize(at);
        std::vector<quint32> next(begin_.begin(), begin_.end() - 1);
        for (size_t r = 0; r < rowCard_.size(); ++r) {
            const quint32 c = rowCard_[r];
            if (next[c] < begin_[c + 1])
                order_[next[c]++] = quint32(r);
        }
    }

    // Replays a card that was not replayed while read, from `s`: its rows in
    // replay order (groupLateCards first).
    void replayAfter(quint32 cardAt, CardState s, const PostingSettings& ps)
    {
        Card& card = cards_[cardAt];
        quint32* const from = order_.data() + begin_[cardAt];
        quint32* const to = order_.data() + begin_[cardAt + 1];
        auto before = [this](quint32 a, quint32 b) {
            const int d = compareNoCase(date(a), date(b));
            return d != 0 ? d < 0 : rows_[a].r.id < rows_[b].r.id;
        };
        sortRuns(from, to, before);
        bool first = true;
        for (quint32* i = from; i != to; ++i) {
            PassRow& p = rows_[*i];
            ReplayRow& r = p.r;
            if (p.original != kNoRow) {
                // Replayed while read before the card came out of order:
                // compared again with what the row holds.
                std::copy(originals_.begin() + qsizetype(p.original) * 5,
                    originals_.begin() + qsizetype(p.original) * 5 + 5, r.stored);
                p.original = kNoRow;
                r.changed = false;
                --changed_;
            }
            double f[5];
            if (replayStep(s, first, r, ps, f)) {
                std::copy(f, f + 5, r.stored);
                r.changed = true;
                ++changed_;
            }
        }
        card.s = s;
    }

    // The changed rows in the order they were read (storage order, when the
    // read walked the table).
    void writeChanged(BulkUpdate& writer) const
    {
        if (changed_ == 0)
            return;
        writer.reserve(changed_);
        for (const PassRow& p : rows_)
            if (p.r.changed)
                writer.addStored(p.r.id, p.r.stored);
    }

private:
    struct PassRow {
        ReplayRow r;
        quint32 dateAt = 0, dateLen = 0; // its date in dateText_
        quint32 original = kNoRow; // the figures it held, when replayed while read and changed
    };

    // [from, to) in replay order. The rows come in id order, so a card is
    // mostly in order already, a few back-dated rows apart: its ascending
    // runs are merged, which costs a pass per doubling of the runs instead
    // of a sort.
    template <typename Before> void sortRuns(quint32* from, quint32* to, Before before)
    {
        const size_t n = size_t(to - from);
        runs_.clear();
        runs_.push_back(0);
        for (size_t i = 1; i < n; ++i)
            if (before(from[i], from[i - 1]))
                runs_.push_back(i);
        if (runs_.size() == 1)
            return;
        if (runs_.size() > n / 8) {
            std::sort(from, to, before);
            return;
        }
        runs_.push_back(n);
        while (runs_.size() > 2) {
            size_t kept = 0;
            for (size_t r = 0; r + 1 < runs_.size(); r += 2) {
                if (r + 2 < runs_.size())
                    std::inplace_merge(from + runs_[r], from + runs_[r + 1], from + runs_[r + 2], before);
                runs_[kept++] = runs_[r];
            }
            runs_[kept++] = n;
            runs_.resize(kept);
        }
    }

    static quint64 hashOf(QByteArrayView key)
    {
        quint64 h = 1469598103934665603ull;
        for (char c : key)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return h ^ (h >> 29);
    }

    QByteArrayView keyOf(const Card& c) const
    {
        return QByteArrayView(c.keyLen <= quint32(kKeyBytes) ? c.key : keys_.data() + c.keyAt, c.keyLen);
    }

    // Where the slots lead for `key`, from slot `from` on: a card whose slot
    // carries the key's part of the hash (`sure` false: its key is yet to be
    // compared), else a card made (with the texts of row `v`) in the empty
    // slot reached. Each slot holds that part of the hash beside the card,
    // so a slot of another card is passed over without looking at the card.
    struct Probe {
        size_t slot = 0;
        quint32 at = 0;
        bool sure = false;
    };

    template <typename StartOf> Probe probe(quint64 h, QByteArrayView key, const RowView& v, StartOf& startOf, size_t from)
    {
        const size_t mask = slots_.size() - 1;
        const quint32 tag = quint32(h >> 32);
        for (size_t i = from & mask;; i = (i + 1) & mask) {
            const quint64 slot = slots_[i];
            if (slot == 0)
                return { i, add(i, h, key, v, startOf), true };
            if (quint32(slot >> 32) == tag)
                return { i, quint32(slot) - 1, false };
        }
    }

    // The card of `key`, from where the slots led.
    template <typename StartOf>
    quint32 cardOf(Probe p, quint64 h, QByteArrayView key, const RowView& v, StartOf& startOf)
    {
        while (!p.sure) {
            const Card& c = cards_[p.at];
            if (c.hash == h && keyOf(c) == key)
                return p.at;
            p = probe(h, key, v, startOf, p.slot + 1);
        }
        return p.at;
    }

    template <typename StartOf>
    quint32 add(size_t slot, quint64 h, QByteArrayView key, const RowView& v, StartOf& startOf)
    {
        Card c;
        Names n;
        n.goods = v.text(12);
        n.warehouse = v.text(13);
        c.hash = h;
        c.keyLen = quint32(key.size());
        if (key.size() <= kKeyBytes) {
            std::memcpy(c.key, key.data(), size_t(key.size()));
        } else {
            c.keyAt = quint32(keys_.size());
            keys_.insert(keys_.end(), key.begin(), key.end());
        }
        const Start st = startOf(n.goods, n.warehouse);
        c.replayed = st.replayed;
        c.live = st.replayed && st.known;
        c.s = st.s;
        n.held = st.held;
        cards_.push_back(c);
        names_.push_back(std::move(n));
        slots_[slot] = (quint64(quint32(h >> 32)) << 32) | quint64(cards_.size());
        return quint32(cards_.size() - 1);
    }

    void grow()
    {
        slots_.assign(std::max<size_t>(1024, slots_.size() * 2), 0);
        const size_t mask = slots_.size() - 1;
        for (size_t k = 0; k < cards_.size(); ++k) {
            size_t i = size_t(cards_[k].hash) & mask;
            while (slots_[i] != 0)
                i = (i + 1) & mask;
            slots_[i] = (quint64(quint32(cards_[k].hash >> 32)) << 32) | quint64(k + 1);
        }
    }

    QByteArrayView date(quint32 r) const
    {
        return QByteArrayView(dateText_.constData() + rows_[r].dateAt, rows_[r].dateLen);
    }

    std::vector<Card> cards_;
    std::vector<Names> names_;
    std::vector<char> keys_;
    std::vector<quint64> slots_; // a part of the hash and card + 1, 0 for none
    LargeArray<PassRow> rows_;
    LargeArray<quint32> rowCard_; // the card of each row
    QByteArray dateText_;
    std::vector<quint32> begin_; // where each card's rows start in order_
    std::vector<quint32> order_;
    std::vector<size_t> runs_; // where each ascending run of a card's rows starts
    LargeArray<double> originals_; // five per row replayed while read and changed
    qsizetype changed_ = 0;
};

} // namespace

QString stockReplayReadSql()
{
    return QStringLiteral("select %1,g_sn,ck_sn,gl_kdrq from qmv_goodslist where +gl_kdrq>=?").arg(kReplayColumns);
}

namespace {

// The rows of one card from a date, in replay order; `leaveOut` drops the
// rows of one document.
QString cardReadSql(bool leaveOut)
{
    return QStringLiteral("select %1 from qmv_goodslist where g_sn=? and ck_sn=? and gl_kdrq>=?%2 order by gl_kdrq,id")
        .arg(kReplayColumns, leaveOut ? QStringLiteral(" and gl_djh<>?") : QString());
}

} // namespace

QString stockCardReadSql()
{
    return cardReadSql(false);
}

void replayStockCard(Session& session, const QString& goods, const QString& warehouse, const QString& fromDate,
    const std::optional<QString>& leaveOutDjh)
{
    Db& db = session.db();
    const PostingSettings ps = PostingSettings::from(session);
    // Within the caller's transaction the replay takes no savepoint of its
    // own: under one the engine keeps a copy of every page the replay
    // rewrites, which on a long card costs about as much as the rewrite
    // itself. A replay that fails throws, and its caller's transaction is
    // rolled back whole. Alone it runs in a transaction of its own: rows
    // rewritten one by one, a failure part way would leave the card's later
    // rows with running stock and costs that no longer follow its earlier
    // ones, and the goods' average and stock rows unlike the card's end.
    std::optional<Transaction> own;
    if (!db.inTransaction())
        own.emplace(db);
    CardState s = cardStart(db, goods, warehouse, fromDate);

    const QString sql = cardReadSql(leaveOutDjh.has_value());
    Params params { goods, warehouse, fromDate };
    if (leaveOutDjh)
        params.push_back(*leaveOutDjh);
    // The rows come in replay order: each is replayed as it is read, and
    // only the figures that change are kept for the writing.
    const StockKindRule* rules = ledgerRuleTable();
    struct Changed {
        qint64 id;
        double f[5];
    };
    std::vector<Changed> changed;
    bool first = true;
    db.each(sql, params, [&](const RowView& v) {
        const ReplayRow r = replayRow(v, rules);
        Changed c;
        if (replayStep(s, first, r, ps, c.f)) {
            c.id = r.id;
            changed.push_back(c);
        }
    });
    // Handed to the writer in id order and at its size, so that it neither
    // sorts them nor grows.
    std::sort(changed.begin(), changed.end(), [](const Changed& a, const Changed& b) { return a.id < b.id; });
    BulkUpdate writer = runningFigureWriter(db);
    writer.reserve(qsizetype(changed.size()));
    for (const Changed& c : changed)
        writer.addStored(c.id, c.f);
    writer.write();
    writeStockRow(db, goods, warehouse, s);
    if (own)
        own->commit();
}

std::vector<CardEnd> replayStockCardsTogether(
    Session& session, const QString& warehouse, const QStringList& goods, const QString& fromDate)
{
    std::vector<CardEnd> ends(size_t(goods.size()));
    if (goods.isEmpty())
        return ends;
    Db& db = session.db();
    const PostingSettings ps = PostingSettings::from(session);
    // One transaction (see replayStockCard): half rewritten cards would
    // no longer follow their earlier rows.
    Transaction tx(db);
    QHash<QString, int> cardOf;
    for (int i = 0; i < goods.size(); ++i)
        cardOf.insert(asciiLower(goods[i]), i);
    const QString in = QStringLiteral("?") + QStringLiteral(",?").repeated(goods.size() - 1);
    Params params { warehouse, fromDate };
    for (const QString& g : goods)
        params.push_back(g);
    // Where each card starts (as cardStart finds it) and the cards' rows from
    // the date, in one go.
    const std::vector<Rows> read = db.rowsTogether({
        { QStringLiteral("select g.g_sn,g.g_pjjj,p.gl_kc,p.gl_pjjj,p.gl_kczje,p.id from qmv_goods g "
                         "left join qmv_goodslist p on p.id=(select l.id from qmv_goodslist l where l.g_sn=g.g_sn "
                         "and l.ck_sn=? and l.gl_kdrq<? order by l.gl_kdrq desc,l.id desc limit 1) "
                         "where g.g_sn in (%1) order by g.id")
                .arg(in),
            params },
        { QStringLiteral("select %1,g_sn from qmv_goodslist where ck_sn=? and gl_kdrq>=? and g_sn in (%2) "
                         "order by gl_kdrq,id")
                .arg(kReplayColumns, in),
            params },
    });
    std::vector<CardState> start(ends.size());
    std::vector<bool> started(ends.size(), false);
    const Rows& s = read[0];
    for (int r = 0; r < s.size(); ++r) {
        const int i = cardOf.value(asciiLower(s.text(r, 0)), -1);
        if (i < 0 || started[size_t(i)])
            continue;
        started[size_t(i)] = true;
        CardState& c = start[size_t(i)];
        if (s.raw(r, 5).isNull()) {
            c.c = s.number(r, QStringLiteral("g_pjjj"));
        } else {
            c.q = s.number(r, QStringLiteral("gl_kc"));
            c.c = s.number(r, QStringLiteral("gl_pjjj"));
            c.v = s.number(r, QStringLiteral("gl_kczje"));
        }
    }
    // A card whose goods has no row of its own starts as cardStart says.
    for (size_t i = 0; i < ends.size(); ++i)
        if (!started[i])
            start[i] = cardStart(db, goods[qsizetype(i)], warehouse, fromDate);
    const StockKindRule* rules = ledgerRuleTable();
    std::vector<std::vector<ReplayRow>> cards(ends.size());
    const Rows& rows = read[1];
    for (int r = 0; r < rows.size(); ++r) {
        const RowView v(&rows, r);
        const int i = cardOf.value(asciiLower(v.text(12)), -1);
        if (i >= 0)
            cards[size_t(i)].push_back(replayRow(v, rules));
    }
    BulkUpdate writer = runningFigureWriter(db);
    for (size_t i = 0; i < ends.size(); ++i) {
        CardState& c = start[i];
        bool first = true;
        for (const ReplayRow& r : cards[i]) {
            double f[5];
            if (replayStep(c, first, r, ps, f))
                writer.addStored(r.id, f);
        }
        ends[i] = { generalNumber(c.c), generalNumber(c.v) };
    }
    writer.write();
    tx.commit();
    return ends;
}

int replayStockCardsFrom(Session& session, const QString& fromDate, const QString& warehouse, Progress* progress)
{
    Db& db = session.db();
    const PostingSettings ps = PostingSettings::from(session);
    // No savepoint of its own within the caller's transaction (see
    // replayStockCard): a recomputation rewrites the whole ledger. Alone it
    // runs in one transaction, for a failure part way would leave some cards
    // recomputed and others not.
    std::optional<Transaction> own;
    if (!db.inTransaction())
        own.emplace(db);
    // On a large ledger this works out figures for a long time between two
    // statements of its transaction. The server's idle timeout stays on, so
    // that a PC frozen in the middle of it keeps the others' writes waiting no
    // longer than behind any other frozen action (turned off, a frozen PC's
    // kernel still answers the keepalives and the lock stays held until it
    // thaws); the work itself tells the server now and then that it goes on.
    StillWorking alive(db);

    // When no row lies before the date (a recomputation from the start), the
    // cards start with nothing in stock, and every dated row is read: a walk
    // over the table in storage order (the unary plus keeps the date index
    // out of it), cheaper than any index when the whole ledger is read.
    const bool fromTheStart
        = db.value(QStringLiteral("select 1 from qmv_goodslist where gl_kdrq<? limit 1"), { fromDate }).isEmpty();
    const bool local = db.handle() != nullptr;
    QString where = fromTheStart && local ? QStringLiteral(" where +gl_kdrq>=?") : QStringLiteral(" where gl_kdrq>=?");
    Params params { fromDate };
    if (!warehouse.isEmpty()) {
        where += QStringLiteral(" and ck_sn=?");
        params.push_back(warehouse);
    }
    // The cards: those of the stock rows, with the average and value they
    // hold (codes compare without case).
    QHash<QString, std::pair<double, double>> cards;
    {
        QString sql = QStringLiteral("select g_sn,ck_sn,kc_cbj,kc_zcb,kc_cbj is null or kc_zcb is null from qmv_kcsp "
                                     "where g_sn<>'00000000'");
        Params p;
        if (!warehouse.isEmpty()) {
            sql += QStringLiteral(" and ck_sn=?");
            p.push_back(warehouse);
        }
        db.each(sql, p, [&cards](const RowView& v) {
            const double nan = std::nan("");
            cards.insert(v.text(0).toLower() + QChar(0x1f) + v.text(1).toLower(),
                v.integer(4) ? std::pair(nan, nan) : std::pair(v.number(2), v.number(3)));
        });
    }
    QHash<QString, double> goodsAverages;
    db.each(QStringLiteral("select g_sn,g_pjjj from qmv_goods order by id desc"), {},
        [&goodsAverages](const RowView& v) { goodsAverages.insert(v.text(0).toLower(), v.number(1)); });
    // The rows, read once. A card's start is known at its first row when the
    // replay starts before every row: nothing in stock, at the goods' average.
    LedgerPass ledger;
    // Each bound alone, so that both are read from the ends of the key
    // (together they would be a walk over an index).
    const qint64 idSpan
        = db.value(QStringLiteral("select (select max(id) from qmv_goodslist)-(select min(id) from qmv_goodslist)+1"))
              .toLongLong();
    ledger.read(db, QStringLiteral("select %1,g_sn,ck_sn,gl_kdrq from qmv_goodslist%2").arg(kReplayColumns, where),
        params, idSpan, ps, [&](const QString& goods, const QString& wh) {
            LedgerPass::Start st;
            const auto held = cards.constFind(goods.toLower() + QChar(0x1f) + wh.toLower());
            st.replayed = held != cards.constEnd();
            if (st.replayed)
                st.held = *held;
            st.known = fromTheStart;
            if (fromTheStart)
                st.s.c = goodsAverages.value(goods.toLower());
            return st;
        });

    int replayed = 0;
    if (progress)
        progress->begin(QStringLiteral("正在重新计算..."), int(ledger.cards().size()));
    int step = 0;
    ledger.groupLateCards();
    for (size_t c = 0; c < ledger.cards().size(); ++c) {
        if (progress && ++step % 64 == 0) {
            progress->advance(step);
            checkCancelled(progress);
        }
        alive.say();
        const LedgerPass::Card& g = ledger.cards()[c];
        if (!g.replayed)
            continue;
        ++replayed;
        const LedgerPass::Names& n = ledger.names(c);
        if (!g.live) {
            // No row of the card lies between the date and its first row, so
            // the card starts where it stood before the date.
            CardState s;
            if (fromTheStart)
                s.c = goodsAverages.value(n.goods.toLower());
            else
                s = cardStart(db, n.goods, n.warehouse, fromDate, &goodsAverages);
            ledger.replayAfter(quint32(c), s, ps);
        }
        // Compared as the columns hold them, so a consistent card writes nothing.
        if (numeric8(generalNumber(g.s.c)) != n.held.first || numeric8(generalNumber(g.s.v)) != n.held.second)
            writeStockRow(db, n.goods, n.warehouse, g.s);
    }
    BulkUpdate writer = runningFigureWriter(db);
    ledger.writeChanged(writer);
    writer.write();
    checkCancelled(progress);
    if (own)
        own->commit();
    return replayed;
}

void recalcGoodsList(Session& session, qint64 ledgerId, ReplayMode mode)
{
    const LedgerRowRef r = ledgerRow(session.db(), ledgerId);
    if (!r.found)
        return;
    replayStockCard(session, r.goods, r.warehouse, r.date,
        mode == ReplayMode::LeaveOutDocument ? std::optional<QString>(r.djh) : std::nullopt);
}

void recalcGoodsListCbj(Session& session, qint64 ledgerId, bool rewriteDocuments)
{
    Db& db = session.db();
    const LedgerRowRef r = ledgerRow(db, ledgerId);
    if (!r.found)
        return;
    const PostingSettings ps = PostingSettings::from(session);
    // One transaction: a failure part way would leave the row's cost changed
    // while the rows after it and the documents keep the old one.
    Transaction tx(db);
    const bool fixedCost = goodsHasFixedCost(db, r.goods);
    CardState s = cardStart(db, r.goods, r.warehouse, r.date);
    double a0 = s.c; // the average in force before the current row

    const Rows rows = db.rows(QStringLiteral("select id,gl_flag,gl_djh,gl_sl,gl_je,gl_zcb from qmv_goodslist "
                                             "where g_sn=? and ck_sn=? and gl_kdrq>=? order by gl_kdrq,id"),
        { r.goods, r.warehouse, r.date });
    for (int i = 0; i < rows.size(); ++i) {
        const qint64 id = rows.raw(i, QStringLiteral("id")).toLongLong();
        const LedgerRowKind* kind = findLedgerRowKind(rows.text(i, QStringLiteral("gl_flag")));
        const double S = rows.number(i, QStringLiteral("gl_sl"));
        const double J = rows.number(i, QStringLiteral("gl_je"));
        const double Z = rows.number(i, QStringLiteral("gl_zcb"));
        const CardState before = s;
        // A fixed-cost goods leaves stock at its stored cost, and nothing of
        // such a row is rewritten.
        const bool keepsCost = kind && fixedCost && kind->fixedCostKeepsStoredCost;

        double Qp = s.q, Sp = S, Vp = s.v, Jp = J;
        const double Sm = kind && kind->revalueNegatesQty ? -S : S;
        double M = J;
        if (kind && kind->revalueAtAverage)
            M = Sm * a0;
        if (keepsCost)
            M = -Z;
        s.q += Sm;
        s.v += M;
        if ((Sm > 0 && s.q < 0) || (Sm < 0 && s.q > 0)) {
            Qp = std::fabs(s.q);
            Sp = std::fabs(Sm);
            Jp = std::fabs(M);
            Vp = std::fabs(s.v);
        }
        s.q = roundTo(s.q, ps.qtyDecimals);
        // Revalued rows and averages are computed figures, rounded as they stand.
        const bool computed = averageAfterRow(s, Qp, Sp, Vp, Jp) || (kind && kind->revalueAtAverage && !keepsCost);
        s.c = roundComputed(s.c, ps.amountDecimals);
        const double K = roundComputed(S * a0, ps.totalDecimals);
        s.v = s.q == 0 ? 0.0 : computed ? roundComputed(s.v, ps.totalDecimals) : roundTo(s.v, ps.totalDecimals);
        writeRunning(db, id, before, s);

        using Cost = LedgerRowKind::CostColumns;
        const Cost rewrites = kind && !keepsCost ? kind->rewrites : Cost::None;
        if (rewrites == Cost::SalesCost) {
            db.exec(QStringLiteral("update qmv_goodslist set gl_cbj=?,gl_zcb=?,gl_lr=numeric8(gl_je-?) where id=?"),
                { generalNumber(a0), K, K, id });
        } else if (rewrites == Cost::LineValue) {
            db.exec(QStringLiteral("update qmv_goodslist set gl_dj=?,gl_je=?,gl_zje=? where id=?"),
                { generalNumber(a0), K, K, id });
        }
        // The source document's lines, then the header figure they carry.
        if (rewriteDocuments && kind && !keepsCost && kind->rewriteLineCost) {
            const QString djh = rows.text(i, QStringLiteral("gl_djh"));
            kind->rewriteLineCost(db, ps, { r.goods, djh, generalNumber(a0), generalNumber(K), S });
            if (kind->refreshTotals)
                kind->refreshTotals(db, djh);
        }
        a0 = s.c;
    }
    writeStockRow(db, r.goods, r.warehouse, s);
    tx.commit();
}

void refreshDocumentTotals(Db& db, const QString& flag, const QString& djh)
{
    const LedgerRowKind* kind = findLedgerRowKind(flag);
    if (kind && kind->refreshTotals)
        kind->refreshTotals(db, djh);
}

void updateGoodsAverage(Session& session, const QString& goods, double linePrice)
{
    Db& db = session.db();
    const PostingSettings ps = PostingSettings::from(session);
    Transaction tx(db);
    const QString avg
        = db.value(QStringLiteral("select iif(round(sum(kc_zsl),8)<>0,abs(roundcomputed(sum(kc_cbj*kc_zsl)/sum(kc_zsl),"
                                  "?)),-1) as cbj from qmv_kcsp where g_sn=?"),
            { ps.amountDecimals, goods });
    const double price = generalNumber(linePrice);
    if (avg == QLatin1String("-1") || avg.isEmpty())
        db.exec(QStringLiteral("update qmv_goods set g_pjjj=? where g_sn=?"), { price, goods });
    else
        db.exec(QStringLiteral("update qmv_goods set g_pjjj=? where g_sn=?"), { avg.toDouble(), goods });
    db.exec(QStringLiteral("update qmv_goods set g_pjjj=? where g_pjjj<0 and g_sn=?"), { price, goods });
    tx.commit();
}

} // namespace kav
