// Which search boxes refuse the characters ! " % & ' , = ? @ [ \ ] ^ as they
// are typed: every search and note box of the accounts, reports and front
// desk windows does, their values still reaching the database bound.
#include "forms_test.h"
#include "accounts/account_docs.h"
#include "accounts/forms/account_doc_list.h"
#include "frontdesk/forms/pjxz_forms.h"
#include "stock/forms/djcx.h"
#include "stock/forms/reminders_form.h"

#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace {

class TypedKeysBoxesTest : public kavtest::FormsTest { };

// One row of the table below. The window is built through a function rather than stored, so a
// dialog exists only while its own row is being checked.
struct Box {
    const char* name;
    // Makes the window and returns the box to type in.
    std::function<QLineEdit*(kav::Session&, kav::Prompt*, std::unique_ptr<QDialog>&)> open;
    // Picks the expected text: true for the typed keys without the refused characters, false for
    // all of them unchanged.
    bool refuses;
};

// Hands the new window to `keep` and returns it with its own type, since `keep` knows it only as a
// QDialog and the rows need its box members. The returned pointer, and a box taken from it, stay
// valid only as long as `keep` holds the window.
template <class W, class... A> W* make(std::unique_ptr<QDialog>& keep, A&&... a)
{
    auto* w = new W(std::forward<A>(a)...);
    keep.reset(w);
    return w;
}

TEST_F(TypedKeysBoxesTest, SearchBoxesTakeWhatTheirWindowsLetThemTake)
{
    using S = kav::Session;
    using P = kav::Prompt;
    using K = std::unique_ptr<QDialog>;
    set.db().exec("insert into qmv_pzzctmp (gl_djh,gc_sn,g_sn,g_name,pz_dj,pz_sl,pz_zje,pz_order,bx_mc,a_name) "
                  "values ('XS9001','1001100','','',0,0,0,0,'','admin')");
    // The part picker is opened on an existing sheet line, so its row needs the id of the one just
    // inserted.
    const qint64 line = set.db().value("select max(id) from qmv_pzzctmp").toLongLong();
    const Box boxes[] = {
        { "receivable party",
            [](S& s, P* p, K& k) {
                return make<kav::AccountDocList>(k, s, kav::receivableKind(), nullptr, p)
                    ->tParty;
            },
            true },
        { "receivable key",
            [](S& s, P* p, K& k) {
                return make<kav::AccountDocList>(k, s, kav::receivableKind(), nullptr, p)->tKey;
            },
            true },
        { "payment party",
            [](S& s, P* p, K& k) {
                return make<kav::AccountDocList>(k, s, kav::paymentKind(), nullptr, p)->tParty;
            },
            true },
        { "reminders customer",
            [](S& s, P* p, K& k) { return make<kav::TF_Kcbj>(k, s, nullptr, p)->tKhName; }, true },
        { "reminders stock alarm key",
            [](S& s, P* p, K& k) { return make<kav::TF_Kcbj>(k, s, nullptr, p)->tkey; }, true },
        { "serial query serial",
            [](S& s, P* p, K& k) { return make<kav::TF_Djcx>(k, s, nullptr, p)->txlh; }, true },
        { "serial query party",
            [](S& s, P* p, K& k) { return make<kav::TF_Djcx>(k, s, nullptr, p)->tkey2; }, true },
        { "part picker",
            [line](S& s, P* p, K& k) { return make<kav::TF_Pjxz>(k, s, line, nullptr, p)->tkey; },
            true },
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        std::unique_ptr<QDialog> window;
        QLineEdit* box = b.open(set.session(), &prompt, window);
        ASSERT_NE(box, nullptr);
        window->show();
        box->setFocus();
        // The comparison below covers the whole text, so anything the window put in the box
        // beforehand has to go.
        box->clear();
        // Of these five keys the quote, comma and percent sign are refused, leaving "A1"; the 1
        // between them shows that a refused key does not stop the next one.
        QTest::keyClicks(box, QStringLiteral("A'1,%"));
        EXPECT_EQ(box->text(), b.refuses ? QStringLiteral("A1") : QStringLiteral("A'1,%"));
        window->hide();
    }
}

} // namespace
