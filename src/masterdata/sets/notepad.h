#pragma once

#include <QString>

namespace kav {

class Session;

// The shared notepad TF_Bqjl: one rich-text memo, the first row of qmv_bqjl.
// The memo is kept as the editor's HTML.
class Notepad {
public:
    explicit Notepad(Session& session)
        : session_(session)
    { }

    // The stored memo ("" when the table is empty).
    QString load();
    // Closing after a change: an empty memo (no character at all, blanks
    // being characters) is stored as "无内容"; the first
    // save into an empty table adds the row.
    void save(const QString& text);

    // Where the find command finds `word` in `plain`: from the second
    // character on, Latin letters without case, -1 when it does not occur
    // there.
    static int find(const QString& plain, const QString& word);

private:
    Session& session_;
};

inline const QString kNotepadEmpty = QStringLiteral("无内容");

} // namespace kav
