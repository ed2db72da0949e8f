#pragma once

#include "core/lookups.h"

#include <QString>

namespace kav {

class Prompt;
class Session;

// Remark presets of the document forms (qmv_djbz) and the recent remarks the
// remark dialog offers besides them.
class RemarkPresets {
public:
    RemarkPresets(Session& session, Prompt& prompt)
        : s_(session)
        , prompt_(prompt)
    { }

    // The presets by id (dj_sn, dj_name).
    static SqlQuery presetsQuery();
    // The first ten non-empty purchase-receipt remarks (j_note) by row.
    static SqlQuery historyQuery();
    // Document forms whose note field takes the chosen text (by the opener's
    // kind, DocKind::remarkToNote).
    static bool writesNote(const QString& callerForm);

    // Adds a preset (currentId 0) or changes the preset with row id `currentId`. The
    // text is trimmed and stored cleaned; an empty text or one that another
    // preset already holds is refused with its message. True when saved.
    bool save(const QString& text, qint64 currentId = 0);
    // Asks, then deletes the preset with row id `id`. True when deleted.
    bool remove(qint64 id);

    // The longest text a preset takes.
    static constexpr int kMaxLength = 64;

private:
    Session& s_;
    Prompt& prompt_;
};

} // namespace kav
