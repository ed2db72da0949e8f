#pragma once

// Makers of the dialogs the sweeps of the boxes open on a document or a
// goods line: the payment or collection of a document, the header change of
// a pending document and a kind's line editor staging goods A.
#include "core/prompt.h"
#include "core/session.h"
#include "docui/docframe_line_editor.h"
#include "docui/modi_date_jh.h"
#include "docui/yfkgl_fk.h"

#include <QDialog>
#include <QString>

#include <functional>

namespace kavtest {

struct DialogMakers {
    using Make = std::function<QDialog*()>;
    kav::Session& session;
    kav::Prompt* prompt;
    QString today;

    Make payment(const QString& number) const
    {
        return [s = &session, p = prompt, number] {
            s->dlg.seleSn = number;
            return new kav::TF_Yfkgl_Fk(*s, nullptr, p);
        };
    }
    Make change(const QString& number) const
    {
        return [s = &session, p = prompt, number] {
            s->dlg.dateChgDjh = number;
            s->dlg.dateChgMode = kav::date_change_opener::pending;
            return new kav::TF_ModiDateJh(*s, nullptr, p);
        };
    }
    Make editor(const kav::DocKind& (*kind)()) const
    {
        return [s = &session, p = prompt, day = today, kind] {
            const kav::LineEditorTarget t { kav::LineEditMode::StageAdd, "A", 0, QString(), day, "100001",
                "100001" };
            return new kav::DocLineEditorDialog(*s, kind(), t, kind().code, nullptr, p);
        };
    }
};

} // namespace kavtest
